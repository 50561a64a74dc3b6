#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer and runs each for a bounded time.
# Usage: fuzz/run.sh [seconds-per-target]   (default 60; CI gives each target 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source tools/require.sh
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTUI_BUILD_FUZZ=ON -DTUI_BUILD_TESTS=OFF -DTUI_BUILD_DEMO=OFF -DTUI_BUILD_EXAMPLES=OFF >/dev/null
cmake --build build-fuzz --parallel "$(jobs)"
for source in fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    name=${target%_fuzz}
    work=$(mktemp -d)
    cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
    echo "fuzzing $target for ${seconds}s"
    "./build-fuzz/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=30 \
        -print_final_stats=1 "$work"
    rm -rf "$work"
done
