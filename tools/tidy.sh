#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: the bugprone and performance checks) over every tracked C++
# source of the libraries, the programs, the examples and the benchmarks; fails on any
# finding. A false positive is silenced at its line with NOLINT(check) and the reason. The
# tests are left out: with GoogleTest in every file they would double the time of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require.sh
require cmake "$(build_tool)" clang++:clang clang-tidy git pkg-config:pkgconf \
    /usr/include/utf8proc.h:libutf8proc-dev \
    /usr/include/gtest/gtest.h:libgtest-dev \
    /usr/include/benchmark/benchmark.h:libbenchmark-dev
JOBS=$(jobs)

cmake -S . -B build-tidy "$(generator)" -DCMAKE_CXX_COMPILER=clang++ -DTUI_BUILD_BENCH=ON \
    >/dev/null
# The fuzz targets are left out too: their entry point is libFuzzer's.
mapfile -t sources < <(git ls-files '*.cpp' | grep -v -E '^(fuzz|tests)/')
[ ${#sources[@]} -gt 0 ] || { echo "tidy: no sources found" >&2; exit 1; }
log=build-tidy/tidy.log
if ! printf '%s\n' "${sources[@]}" |
    xargs -P "$JOBS" -n 4 clang-tidy -p build-tidy --quiet >"$log" 2>&1; then
    grep -E -A3 'error:|warning:' "$log" | grep -v ' warnings generated' >&2 || cat "$log" >&2
    echo "tidy: findings above (full output in $log)" >&2
    exit 1
fi
echo "tidy: ${#sources[@]} sources clean"
