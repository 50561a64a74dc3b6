#!/usr/bin/env bash
# Builds the demonstration program and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")"

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v ninja >/dev/null || missing+=(ninja-build)
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing packages: sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUI_BUILD_TESTS=OFF >/dev/null
cmake --build build-demo --target picklist-demo
exec ./build-demo/app/picklist-demo "$@"
