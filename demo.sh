#!/usr/bin/env bash
# Builds the demonstration program and starts it in this terminal.
set -euo pipefail
cd "$(dirname "$0")"

source tools/require.sh
require cmake g++ /usr/include/utf8proc.h:libutf8proc-dev

cmake -S . -B build-demo "$(generator)" -DCMAKE_BUILD_TYPE=Release -DTUI_BUILD_TESTS=OFF >/dev/null
cmake --build build-demo --target picklist-demo --parallel "$(nproc)"
exec ./build-demo/app/picklist-demo "$@"
