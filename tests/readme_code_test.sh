#!/usr/bin/env bash
# The README's program is the code of the example: each given file stands whole in one of the
# README's cpp blocks.
# Usage: readme_code_test.sh <README> <source file>...
set -euo pipefail
readme=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v dir="$work" '/^```cpp$/ { n++; inside = 1; next } /^```$/ { inside = 0; next }
    inside { print > (dir "/block" n) }' "$readme"
for source in "$@"; do
    found=0
    for block in "$work"/block*; do
        if [ -f "$block" ] && cmp -s "$block" "$source"; then found=1; fi
    done
    [ "$found" = 1 ] || { echo "FAIL: no cpp block of $readme is $source"; exit 1; }
    echo "ok: $(basename "$source") is in $readme"
done
