#!/usr/bin/env bash
# Formats every tracked C++ file with clang-format (.clang-format).
# Usage: tools/format.sh [--check]   --check: then fails, showing the difference, when the
# formatting changed any file (git diff --exit-code); on a tree with uncommitted changes that
# counts them too.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/require.sh
require clang-format git

mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "format: no C++ files found" >&2; exit 1; }
clang-format -i --style=file "${files[@]}"
if [ "${1:-}" = "--check" ]; then
    if ! git diff --exit-code --stat -- "${files[@]}"; then
        git diff -- "${files[@]}" | head -n 200 || true
        echo "format: the files above differ from .clang-format (tools/format.sh formats them)" >&2
        exit 1
    fi
    echo "format: ${#files[@]} files match .clang-format"
fi
