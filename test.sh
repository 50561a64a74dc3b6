#!/usr/bin/env bash
# Builds the project with its tests and runs every test (unit, screen and end-to-end), or runs
# one of the other checks that CI makes. Every leg of CI is this script with other options.
#
# Usage: ./test.sh [LEG] [--jobs N]
#   (none)       the tests, built with g++ (RelWithDebInfo)
#   --clang      the tests, built with clang++ (without the fuzz targets: fuzz/run.sh has them)
#   --shared     the tests, built with g++ (Release) against the module libraries built as
#                shared ones
#   --sanitize   the tests under AddressSanitizer and UndefinedBehaviorSanitizer (g++, Debug)
#   --format     every tracked C++ file formatted with clang-format, then git diff --exit-code
#   --tidy       clang-tidy (.clang-tidy) over the sources of the libraries, program and examples
#   --consumer   install into a temporary prefix; build and run consumers of the installed
#                package (CMake and pkg-config) and of the source tree; the Debian package
#   --docs       the API reference with Doxygen, failing on any warning
#   --warnings   the build that no test leg makes, clang++ Debug, failing on any warning
# Every build fails on any warning of the compiler, the linker or CMake, so that the legs
# together check g++ at -O2, -O3 and -O0 and clang++ with and without NDEBUG.
# --jobs N (or JOBS=N in the environment) limits the parallel build and test jobs; default:
# every core.
set -euo pipefail
cd "$(dirname "$0")"
source tools/require.sh

leg=tests
compiler=g++
compiler_package=g++
dir=build
options=(-DTUI_BUILD_TESTS=ON -DTUI_BUILD_BENCH=ON -DTUI_BUILD_FUZZ=ON -DTUI_WERROR=ON)
build_type=RelWithDebInfo
while [ $# -gt 0 ]; do
    case $1 in
    # The fuzz targets are left to fuzz/run.sh: under clang they would build everything with
    # libFuzzer's instrumentation and the sanitizers.
    --clang) compiler=clang++ compiler_package=clang dir=build-clang options+=(-DTUI_BUILD_FUZZ=OFF) ;;
    --shared) dir=build-shared build_type=Release options+=(-DBUILD_SHARED_LIBS=ON) ;;
    --sanitize) dir=build-sanitize build_type=Debug options+=(-DTUI_SANITIZE=ON) ;;
    --format | --tidy | --consumer | --docs | --warnings) leg=${1#--} ;;
    --jobs) [ $# -ge 2 ] || { echo "--jobs needs a number" >&2; exit 2; }; JOBS=$2; shift ;;
    --jobs=*) JOBS=${1#--jobs=} ;;
    *) usage="usage: ./test.sh [--clang|--shared|--sanitize|--format|--tidy|--consumer|--docs"
       echo "$usage|--warnings] [--jobs N]" >&2
       exit 2 ;;
    esac
    shift
done
JOBS=$(jobs)
export JOBS

case $leg in
format) exec tools/format.sh --check ;;
tidy) exec tools/tidy.sh ;;
consumer) exec tools/consumer_test.sh ;;
warnings) exec tools/warnings.sh ;;
docs)
    require cmake "$(build_tool)" g++ doxygen pkg-config:pkgconf /usr/include/utf8proc.h:libutf8proc-dev
    cmake -S . -B build-docs "$(generator)" -DTUI_BUILD_TESTS=OFF -DTUI_BUILD_EXAMPLES=OFF >/dev/null
    exec cmake --build build-docs --target docs ;;
esac

require cmake "$(build_tool)" "$compiler:$compiler_package" tmux screen pkg-config:pkgconf \
    /usr/include/utf8proc.h:libutf8proc-dev \
    /usr/include/gtest/gtest.h:libgtest-dev \
    /usr/include/gmock/gmock.h:libgmock-dev /usr/include/benchmark/benchmark.h:libbenchmark-dev \
    /usr/include/vterm.h:libvterm-dev /usr/share/unicode/auxiliary/GraphemeBreakTest.txt:unicode-data

without_warnings cmake -S . -B "$dir" "$(generator)" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_BUILD_TYPE="$build_type" "${options[@]}"
without_warnings --shown cmake --build "$dir" --parallel "$JOBS"
ctest --test-dir "$dir" --output-on-failure -j "$JOBS" --timeout 600
