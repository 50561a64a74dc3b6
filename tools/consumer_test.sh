#!/usr/bin/env bash
# The toolkit as other programs get it: builds the libraries and the programs alone (no test
# framework needed), once static and once shared, installs each into a temporary prefix and
# then checks, for both kinds of library,
#   - the examples as a separate project through find_package: built, and the test example
#     run, which runs the colour dialog of the first example on the headless screen;
#   - a pkg-config consumer: the test example built by hand with the flags of picklist-testkit
#     and run;
#   - the allocation functions: a program with its own operator new and delete runs a dialog
#     on the headless screen, and (static) no toolkit library defines any: they are the opt-in
#     tui::heap_count's alone;
#   - a program constructed without a terminal catches the exception and prints its reason;
# for the shared libraries also
#   - the soname and its links, the programs' RUNPATH and the tree still working when moved;
#   - the exports: only classes marked TUI_API, no inline function;
# and once
#   - every installed header compiled on its own, and compiled as C++17: stopped by the one
#     clear message that C++20 is needed;
#   - an add_subdirectory consumer: configures without tests, demo and install rules;
#   - the Debian package from cpack, made from the shared build: its contents list.
# Every configure and build fails on a warning.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require.sh
require cmake "$(build_tool)" g++ pkg-config:pkgconf dpkg-deb:dpkg readelf:binutils nm:binutils file \
    /usr/include/gtest/gtest.h:libgtest-dev /usr/include/utf8proc.h:libutf8proc-dev
JOBS=$(jobs)
source=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
modules=(platform framework gadgets picklist testkit heap_count)
fail() { echo "consumer: $*" >&2; exit 1; }

# Builds and installs one kind (static or shared) into $work/<kind>.
install_kind() {
    local kind=$1 prefix=$work/$1 shared=OFF file
    [ "$kind" = shared ] && shared=ON
    echo "== consumer ($kind): the libraries alone, installed into a temporary prefix"
    without_warnings cmake -S . -B "build-consumer-$kind" "$(generator)" \
        -DCMAKE_BUILD_TYPE=Release -DTUI_BUILD_TESTS=OFF -DTUI_BUILD_EXAMPLES=OFF \
        -DBUILD_SHARED_LIBS=$shared
    without_warnings cmake --build "build-consumer-$kind" --parallel "$JOBS"
    cmake --install "build-consumer-$kind" --prefix "$prefix" >/dev/null
    for file in include/picklist/framework/dialogs/dialog.h include/picklist/testkit/test_app.h \
        lib/cmake/picklist/picklistConfig.cmake lib/cmake/picklist/picklistConfigVersion.cmake \
        lib/pkgconfig/picklist.pc bin/picklist-demo bin/picklist; do
        [ -e "$prefix/$file" ] || fail "the $kind install lacks $file"
    done
    for module in "${modules[@]}"; do
        if [ "$kind" = static ]; then
            [ -f "$prefix/lib/libpicklist_$module.a" ] || fail "no static library for $module"
        else
            [ -f "$prefix/lib/libpicklist_$module.so.1.0.0" ] || fail "no shared library for $module"
        fi
    done
    if [ "$kind" = static ]; then
        ! ls "$prefix"/lib/*.so* 2>/dev/null || fail "a static install has shared libraries"
    else
        ! ls "$prefix"/lib/*.a 2>/dev/null || fail "a shared install has static libraries"
    fi
    for folder in "$prefix"/include/*; do
        [ "$(basename "$folder")" = picklist ] || fail "a folder other than picklist in include/: $folder"
    done
}

# The examples through find_package, and the test example through pkg-config.
consume() {
    local kind=$1 prefix=$work/$1 flags libs
    echo "== consumer ($kind): the examples as a separate project through find_package"
    without_warnings cmake -S examples -B "$work/examples-$kind" "$(generator)" \
        -DCMAKE_PREFIX_PATH="$prefix"
    without_warnings cmake --build "$work/examples-$kind" --parallel "$JOBS"
    [ -x "$work/examples-$kind/example-tests" ] || fail "the test example was not built"
    ctest --test-dir "$work/examples-$kind" --output-on-failure --no-tests=error

    echo "== consumer ($kind): the test example through pkg-config"
    read -ra flags <<<"$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags picklist-testkit)"
    read -ra libs <<<"$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --libs picklist-testkit)"
    g++ -std=c++20 -Wall -Wextra -Wshadow -Werror "${flags[@]}" -I examples examples/testing/*.cpp \
        examples/colour_picker/colour_dialog.cpp "${libs[@]}" -Wl,-rpath,"$prefix/lib" \
        -lgtest -lgtest_main -pthread -o "$work/pkg-config-tests-$kind"
    "$work/pkg-config-tests-$kind"

    echo "== consumer ($kind): the allocation functions stay the program's"
    g++ -std=c++20 "${flags[@]}" tests/consumer/own_allocator.cpp "${libs[@]}" \
        -Wl,-rpath,"$prefix/lib" -o "$work/own-allocator-$kind"
    [ "$("$work/own-allocator-$kind")" = ok ] || fail "the program with its own operator new failed"
    if [ "$kind" = static ]; then
        local module archive
        for module in "${modules[@]}"; do
            [ "$module" = heap_count ] && continue
            archive=$prefix/lib/libpicklist_$module.a
            if nm -C --defined-only "$archive" | grep -E 'operator (new|delete)'; then
                fail "libpicklist_$module.a defines the allocation functions above"
            fi
        done
        nm -C --defined-only "$prefix/lib/libpicklist_heap_count.a" | grep -q 'operator new' ||
            fail "libpicklist_heap_count.a defines no operator new"
    fi
    echo "ok: the program's own operator new and delete served the toolkit"

    echo "== consumer ($kind): a program without a terminal"
    g++ -std=c++20 "${flags[@]}" tests/consumer/no_terminal.cpp "${libs[@]}" \
        -Wl,-rpath,"$prefix/lib" -o "$work/no-terminal-$kind"
    setsid -w "$work/no-terminal-$kind" </dev/null >"$work/no-terminal.out" ||
        fail "the program without a terminal: $(cat "$work/no-terminal.out")"
    grep -q '^no terminal: cannot open the terminal' "$work/no-terminal.out" ||
        fail "the program without a terminal printed: $(cat "$work/no-terminal.out")"
    echo "ok: $(cat "$work/no-terminal.out")"
}

# Prints the library file that the dynamic loader gives <program> for <soname>.
resolved() { ldd "$1" | awk -v so="$2" '$1 == so { print $3 }'; }

check_shared() {
    local prefix=$work/shared module lib soname marked program
    echo "== consumer (shared): sonames, RUNPATH, exports"
    for module in "${modules[@]}"; do
        lib=$prefix/lib/libpicklist_$module.so.1.0.0
        soname=$(readelf -d "$lib" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
        [ "$soname" = "libpicklist_$module.so.1" ] || fail "$lib: soname '$soname'"
        [ "$(readlink "$prefix/lib/libpicklist_$module.so.1")" = "libpicklist_$module.so.1.0.0" ] ||
            fail "no link libpicklist_$module.so.1"
        [ "$(readlink "$prefix/lib/libpicklist_$module.so")" = "libpicklist_$module.so.1" ] ||
            fail "no link libpicklist_$module.so"
    done
    # Every class whose vtable or type information a library exports carries the mark, and no
    # inline function is exported (each consumer has its own): the symbols are hidden by default.
    grep -rhoE '(class|struct) TUI_API T[A-Za-z0-9_]+' "${modules[@]}" |
        awk '{ print $3 }' | sort -u >"$work/marked"
    [ -s "$work/marked" ] || fail "no class marked TUI_API"
    for lib in "$prefix"/lib/libpicklist_*.so.1.0.0; do
        nm -D --defined-only -C "$lib" >"$work/exports"
        { grep -oE '(vtable|typeinfo) for tui::(test::)?T[A-Za-z0-9_]+' "$work/exports" || true; } |
            sed -E 's/.*:://' | sort -u | comm -23 - "$work/marked" >"$work/unmarked"
        [ ! -s "$work/unmarked" ] || fail "$(basename "$lib") exports unmarked $(tr '\n' ' ' <"$work/unmarked")"
        if grep -E ' W tui::' "$work/exports"; then
            fail "$(basename "$lib") exports the inline functions above"
        fi
    done
    for program in picklist picklist-demo; do
        readelf -d "$prefix/bin/$program" | grep -qF 'RUNPATH' || fail "$program has no RUNPATH"
        readelf -d "$prefix/bin/$program" | grep -qF '[$ORIGIN/../lib]' ||
            fail "$program: $(readelf -d "$prefix/bin/$program" | grep -F 'RUNPATH')"
    done
    # The installed tree works where it is moved to, with nothing in the loader's environment.
    cp -a "$prefix" "$work/moved"
    [ "$(resolved "$work/moved/bin/picklist" libpicklist_picklist.so.1)" = \
        "$work/moved/bin/../lib/libpicklist_picklist.so.1" ] ||
        fail "the moved program loads $(resolved "$work/moved/bin/picklist" libpicklist_picklist.so.1)"
    # Every module, program and example finds every module it needs, directly or through
    # another module (a RUNPATH serves only the object that carries it).
    for program in "$work"/moved/lib/libpicklist_*.so.1.0.0 "$work"/moved/bin/* \
        "$work"/examples-shared/{first-pick,colour-picker,marked-items,example-tests}; do
        if env -u LD_LIBRARY_PATH ldd "$program" | grep -F 'not found'; then
            fail "$(basename "$program") misses the libraries above"
        fi
    done
    env -u LD_LIBRARY_PATH "$work/moved/bin/picklist" --version >/dev/null ||
        fail "the moved program does not run"
    [ "$(resolved "$work/examples-shared/colour-picker" libpicklist_framework.so.1)" = \
        "$prefix/lib/libpicklist_framework.so.1" ] || fail "the example does not load the installed library"
    echo "ok: sonames, links, RUNPATH and exports of $(wc -l <"$work/marked") marked classes"
}

install_kind static
install_kind shared
consume static
consume shared
check_shared

echo "== consumer: every installed header alone, as C++20 and as C++17"
prefix=$work/static
# Each header compiles on its own; under C++17 the first error is the one message. Prints
# "ok" or the fault, for one header.
check_header() {
    local header=${1#"$prefix/include/"} one err first
    one=$(mktemp --suffix=.cpp -p "$work")
    err=$one.err
    echo "#include <$header>" >"$one"
    if ! g++ -std=c++20 -I "$prefix/include" -fsyntax-only "$one" 2>"$err"; then
        echo "$header does not compile on its own: $(head -n 1 "$err")"
    elif g++ -std=c++17 -I "$prefix/include" -fsyntax-only "$one" 2>"$err"; then
        echo "$header compiles as C++17"
    else
        first=$(grep -m1 'error' "$err" || true)
        [[ $first == *"requires C++20"* ]] && echo ok || echo "$header under C++17: $first"
    fi
}
export -f check_header
export prefix work
find "$prefix/include/picklist" -name '*.h' | sort >"$work/headers"
[ -s "$work/headers" ] || fail "no headers installed"
grep '/internal/' "$work/headers" && fail "internal headers installed"
xargs -P "$JOBS" -I{} bash -c 'check_header "$1"' _ {} <"$work/headers" >"$work/header-results"
grep -v '^ok$' "$work/header-results" && fail "headers above"
echo "ok: $(grep -c '^ok$' "$work/header-results") of $(wc -l <"$work/headers") headers"

echo "== consumer: add_subdirectory"
mkdir "$work/sub"
cat >"$work/sub/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(sub LANGUAGES CXX)
add_subdirectory("$source" picklist)
foreach(target test_support picklist-demo tui_demo picklist-cmd)
  if(TARGET \${target})
    message(FATAL_ERROR "a subproject build makes \${target}")
  endif()
endforeach()
add_executable(colour-picker "$source/examples/colour_picker/main.cpp"
                             "$source/examples/colour_picker/colour_dialog.cpp")
target_include_directories(colour-picker PRIVATE "$source/examples")
target_link_libraries(colour-picker PRIVATE tui::toolkit)
CMAKE
without_warnings cmake -S "$work/sub" -B "$work/sub/build" "$(generator)"
without_warnings cmake --build "$work/sub/build" --parallel "$JOBS"
# Without a terminal the program stops with the reason: the application's exception.
if setsid -w "$work/sub/build/colour-picker" </dev/null >"$work/run.out" 2>"$work/run.err"; then
    fail "colour-picker ran without a terminal"
fi
grep -q "cannot open the terminal" "$work/run.err" || fail "no reason given: $(cat "$work/run.err")"
echo "ok: without a terminal: $(tr '\n' ' ' <"$work/run.err")"

echo "== consumer: the Debian package, from the shared build"
(cd build-consumer-shared && cpack -G DEB >/dev/null)
deb=$(ls build-consumer-shared/packages/picklist_*.deb)
dpkg-deb -c "$deb" | sed 's/ -> .*//' | awk '{print $NF}' >"$work/contents"
for module in "${modules[@]}"; do
    for file in "libpicklist_$module.so.1.0.0" "libpicklist_$module.so.1" "libpicklist_$module.so"; do
        grep -qxF "./usr/lib/$file" "$work/contents" || fail "the package lacks $file"
    done
done
for file in ./usr/include/picklist/framework/dialogs/dialog.h \
    ./usr/include/picklist/picklist/pick_button.h ./usr/include/picklist/testkit/test_app.h \
    ./usr/lib/cmake/picklist/picklistConfig.cmake ./usr/lib/cmake/picklist/picklistConfigVersion.cmake \
    ./usr/lib/cmake/picklist/picklistTargets.cmake ./usr/lib/pkgconfig/picklist.pc \
    ./usr/lib/pkgconfig/picklist-testkit.pc ./usr/bin/picklist-demo ./usr/bin/picklist \
    ./usr/share/man/man1/picklist.1; do
    grep -qxF "$file" "$work/contents" || fail "the package lacks $file"
done
if grep -E '^\./usr/include/(framework|platform|picklist|gadgets|testkit)/' "$work/contents" |
    grep -v '^\./usr/include/picklist/' >/dev/null; then
    fail "the package puts a module folder directly in /usr/include"
fi
dpkg-deb -I "$deb" shlibs | grep -q '^libpicklist_framework 1 picklist' ||
    fail "the package has no shlibs entry for its libraries"
dpkg-deb -f "$deb" Depends >"$work/depends"
grep -q 'libutf8proc[0-9]' "$work/depends" || fail "the package does not depend on utf8proc: $(cat "$work/depends")"
echo "ok: $(basename "$deb"): $(grep -c . "$work/contents") entries; depends: $(cat "$work/depends")"
echo "consumer: every consumer built and ran"
