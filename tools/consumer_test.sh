#!/usr/bin/env bash
# The toolkit as other programs get it: builds the libraries and the demonstration program
# alone (no test framework needed), installs them into a temporary prefix and then checks
#   - the examples as a separate project through find_package: built, and the test example
#     run, which runs the colour dialog of the first example on the headless screen;
#   - a pkg-config consumer: the test example built by hand with the flags of picklist-testkit
#     and run;
#   - every installed header compiled on its own, and compiled as C++17: stopped by the one
#     clear message that C++20 is needed;
#   - an add_subdirectory consumer: configures without tests, demo and install rules;
#   - the Debian package from cpack: its contents list.
# Every build fails on a warning.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require.sh
require cmake "$(build_tool)" g++ pkg-config:pkgconf dpkg-deb:dpkg /usr/include/gtest/gtest.h:libgtest-dev \
    /usr/include/utf8proc.h:libutf8proc-dev
JOBS=$(jobs)
source=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "consumer: $*" >&2; exit 1; }

echo "== consumer: the libraries alone, installed into a temporary prefix"
without_warnings cmake -S . -B build-consumer "$(generator)" -DCMAKE_BUILD_TYPE=Release \
    -DTUI_BUILD_TESTS=OFF -DTUI_BUILD_EXAMPLES=OFF
without_warnings cmake --build build-consumer --parallel "$JOBS"
cmake --install build-consumer --prefix "$prefix" >/dev/null
for file in include/picklist/framework/dialogs/dialog.h include/picklist/testkit/test_app.h \
    lib/libpicklist_platform.a lib/libpicklist_testkit.a lib/cmake/picklist/picklistConfig.cmake \
    lib/cmake/picklist/picklistConfigVersion.cmake lib/pkgconfig/picklist.pc bin/picklist-demo \
    bin/picklist; do
    [ -e "$prefix/$file" ] || fail "the install lacks $file"
done
for folder in "$prefix"/include/*; do
    [ "$(basename "$folder")" = picklist ] || fail "a folder other than picklist in include/: $folder"
done

echo "== consumer: the examples as a separate project through find_package"
without_warnings cmake -S examples -B "$work/examples" "$(generator)" -DCMAKE_PREFIX_PATH="$prefix"
without_warnings cmake --build "$work/examples" --parallel "$JOBS"
[ -x "$work/examples/example-tests" ] || fail "the test example was not built"
ctest --test-dir "$work/examples" --output-on-failure --no-tests=error

echo "== consumer: the test example through pkg-config"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
read -ra flags <<<"$(pkg-config --cflags picklist-testkit)"
read -ra libs <<<"$(pkg-config --libs picklist-testkit)"
g++ -std=c++20 -Wall -Wextra -Wshadow -Werror "${flags[@]}" -I examples examples/testing/*.cpp \
    examples/colour_picker/colour_dialog.cpp "${libs[@]}" -lgtest -lgtest_main -pthread \
    -o "$work/pkg-config-tests"
"$work/pkg-config-tests"

echo "== consumer: every installed header alone, as C++20 and as C++17"
# Each header compiles on its own; under C++17 the first error is the one message. Prints
# "ok" or the fault, for one header.
check_header() {
    local header=${1#"$prefix/include/"} one err first
    one=$(mktemp --suffix=.cpp -p "$work")
    err=$one.err
    echo "#include <$header>" >"$one"
    if ! g++ -std=c++20 "${flags[@]}" -fsyntax-only "$one" 2>"$err"; then
        echo "$header does not compile on its own: $(head -n 1 "$err")"
    elif g++ -std=c++17 "${flags[@]}" -fsyntax-only "$one" 2>"$err"; then
        echo "$header compiles as C++17"
    else
        first=$(grep -m1 'error' "$err" || true)
        [[ $first == *"requires C++20"* ]] && echo ok || echo "$header under C++17: $first"
    fi
}
export -f check_header
export prefix work
export FLAGS="${flags[*]}"
find "$prefix/include/picklist" -name '*.h' | sort >"$work/headers"
[ -s "$work/headers" ] || fail "no headers installed"
grep '/internal/' "$work/headers" && fail "internal headers installed"
xargs -P "$JOBS" -I{} bash -c 'read -ra flags <<<"$FLAGS"; check_header "$1"' _ {} \
    <"$work/headers" >"$work/header-results"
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
# Without a terminal the program stops with the reason, through FatalError.
if "$work/sub/build/colour-picker" </dev/null >"$work/run.out" 2>"$work/run.err"; then
    fail "colour-picker ran without a terminal"
fi
grep -q "colour-picker: " "$work/run.err" || fail "no reason given: $(cat "$work/run.err")"
echo "ok: without a terminal: $(cat "$work/run.err")"

echo "== consumer: the Debian package"
(cd build-consumer && cpack -G DEB >/dev/null)
deb=$(ls build-consumer/packages/picklist_*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
for file in ./usr/lib/libpicklist_platform.a ./usr/lib/libpicklist_framework.a \
    ./usr/lib/libpicklist_picklist.a ./usr/lib/libpicklist_gadgets.a \
    ./usr/lib/libpicklist_testkit.a ./usr/include/picklist/framework/dialogs/dialog.h \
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
echo "ok: $(basename "$deb"): $(grep -c . "$work/contents") entries"
echo "consumer: every consumer built and ran"
