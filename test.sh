#!/usr/bin/env bash
# Builds the project with its tests and runs every test (unit, screen and end-to-end).
# Usage: ./test.sh [--sanitize]   (--sanitize: AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
cd "$(dirname "$0")"

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v tmux >/dev/null || missing+=(tmux)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || missing+=(libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing packages: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

dir=build
options=(-DTUI_BUILD_TESTS=ON -DTUI_BUILD_BENCH=ON -DTUI_BUILD_FUZZ=ON -DTUI_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    options+=(-DTUI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
else
    options+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi

cmake -S . -B "$dir" -G Ninja "${options[@]}" >/dev/null
cmake --build "$dir"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
