#!/usr/bin/env bash
# Builds the demonstration program and starts it in this terminal, in the folder this script
# was called from (so the test dialogs list that folder's files). The build's output goes to
# standard error: ./demo.sh > chosen.txt keeps only what the program writes.
# Usage: ./demo.sh [--jobs N]   (or JOBS=N: the parallel build jobs; default every core)
set -euo pipefail
repo=$(cd "$(dirname "$0")" && pwd)
source "$repo/tools/require.sh"
require cmake "$(build_tool)" g++ pkg-config:pkgconf /usr/include/utf8proc.h:libutf8proc-dev
if [ "${1:-}" = "--jobs" ]; then JOBS=${2:-}; shift 2; fi
JOBS=$(jobs)

{
    cmake -S "$repo" -B "$repo/build-demo" "$(generator)" -DCMAKE_BUILD_TYPE=Release \
        -DTUI_BUILD_TESTS=OFF -DTUI_BUILD_EXAMPLES=OFF >/dev/null
    cmake --build "$repo/build-demo" --target picklist-demo --parallel "$JOBS"
} >&2
exec "$repo/build-demo/app/picklist-demo" "$@"
