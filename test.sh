#!/usr/bin/env bash
# Builds the project with its tests and runs every test (unit, screen and end-to-end).
# Usage: ./test.sh [--sanitize]   (--sanitize: AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")"

source tools/require.sh
require cmake g++ tmux /usr/include/utf8proc.h:libutf8proc-dev /usr/include/gtest/gtest.h:libgtest-dev \
    /usr/include/gmock/gmock.h:libgmock-dev /usr/include/benchmark/benchmark.h:libbenchmark-dev

dir=build
options=(-DTUI_BUILD_TESTS=ON -DTUI_BUILD_BENCH=ON -DTUI_BUILD_FUZZ=ON -DTUI_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    options+=(-DTUI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
    options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

cmake -S . -B "$dir" "$(generator)" "${options[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
