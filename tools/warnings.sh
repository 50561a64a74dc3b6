#!/usr/bin/env bash
# Builds the configurations that users and CI make, Release and Debug under g++ and clang++,
# each with the tests, benchmarks and examples (and under g++ the fuzz replay programs), and
# fails on any warning of the compiler, the linker or CMake: a warning of one optimisation
# level or one compiler shows in none of the -Werror legs.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require.sh
require cmake "$(build_tool)" g++ clang++:clang pkg-config:pkgconf /usr/include/utf8proc.h:libutf8proc-dev \
    /usr/include/gtest/gtest.h:libgtest-dev /usr/include/gmock/gmock.h:libgmock-dev \
    /usr/include/benchmark/benchmark.h:libbenchmark-dev
JOBS=$(jobs)

for compiler in g++ clang++; do
    fuzz=ON
    # Under clang the fuzz targets are libFuzzer's (fuzz/run.sh builds them).
    [ "$compiler" = g++ ] || fuzz=OFF
    for type in Release Debug; do
        dir=build-warnings/$compiler-$type
        echo "== warnings: $compiler $type"
        without_warnings cmake -S . -B "$dir" "$(generator)" -DCMAKE_CXX_COMPILER="$compiler" \
            -DCMAKE_BUILD_TYPE="$type" -DTUI_BUILD_TESTS=ON -DTUI_BUILD_BENCH=ON \
            -DTUI_BUILD_FUZZ="$fuzz" -DTUI_BUILD_EXAMPLES=ON -DTUI_WERROR=OFF
        without_warnings cmake --build "$dir" --parallel "$JOBS"
    done
done
echo "ok: no warnings"
