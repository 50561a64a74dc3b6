#!/usr/bin/env bash
# The build that no test leg makes: clang++ in Debug, so with the assertions compiled in,
# with the tests, benchmarks and examples; fails on any warning of the compiler, the linker or
# CMake. The test legs fail on warnings too, and between them build g++ in RelWithDebInfo,
# Release and Debug and clang++ in RelWithDebInfo: a warning of one optimisation level, one
# compiler or one side of NDEBUG shows in one leg or another.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require.sh
require cmake "$(build_tool)" clang++:clang pkg-config:pkgconf /usr/include/utf8proc.h:libutf8proc-dev \
    /usr/include/gtest/gtest.h:libgtest-dev /usr/include/gmock/gmock.h:libgmock-dev \
    /usr/include/benchmark/benchmark.h:libbenchmark-dev
JOBS=$(jobs)

dir=build-warnings/clang++-Debug
echo "== warnings: clang++ Debug"
# Under clang the fuzz targets are libFuzzer's (fuzz/run.sh builds them).
without_warnings cmake -S . -B "$dir" "$(generator)" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DTUI_BUILD_TESTS=ON -DTUI_BUILD_BENCH=ON \
    -DTUI_BUILD_FUZZ=OFF -DTUI_BUILD_EXAMPLES=ON -DTUI_WERROR=OFF
without_warnings cmake --build "$dir" --parallel "$JOBS"
echo "ok: no warnings"
