#!/usr/bin/env bash
# The README's picture of the pick command, made from a real run: picklist on a tmux terminal
# of 80 x 18 over a fixed list of files, two of them marked. Prints the screen; with --update
# puts it into the README's text block after the marker line; with --check fails when that
# block differs from the run (exit 77 when tmux is not installed).
# Usage: tools/readme_picture.sh <picklist program> [--check|--update README.md]
set -euo pipefail

PICKLIST=$(realpath "${1:?usage: $0 <picklist program> [--check|--update README.md]}")
MODE=${2:-}
README=${3:-}
MARKER='<!-- The picture below is made by tools/readme_picture.sh; do not edit it by hand. -->'
command -v tmux >/dev/null || { echo "SKIP: tmux not installed"; exit 77; }

WORK=$(mktemp -d)
t() { tmux -u -S "$WORK/tmux.sock" -f /dev/null "$@"; }
trap 't kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8
t start-server \; set -s exit-empty off \; set -s escape-time 10

printf '%s\n' .ci/run .clang-format .gitignore CMakeLists.txt README.md app/CMakeLists.txt \
    app/console_screen.cpp app/console_screen.h app/data_sources.cpp app/data_sources.h \
    app/demo_app.cpp app/demo_app.h app/main.cpp >"$WORK/files"

screen() { t capture-pane -p -t readme | sed 's/ *$//'; }
# Polls until the screen has shown TEXT and stayed the same for 0.3 seconds.
settled() {
    local before now tries
    for ((tries = 0; tries < 400; tries++)); do
        now=$(screen)
        if [[ $now == *"$1"* && $now == "${before-}" ]]; then return 0; fi
        before=$now
        sleep 0.3
    done
    echo "FAIL: the screen did not settle on '$1'"
    screen
    exit 1
}

t new-session -d -s readme -x 80 -y 18 "$(printf 'TERM=tmux-256color COLORTERM= exec %q' "$PICKLIST") \
    --multi --title 'Remove files' --footer 'Tab marks, Enter removes' <$(printf '%q' "$WORK/files") >/dev/null"
settled "Remove files"
t send-keys -t readme Tab Tab
settled "√.clang-format"
screen >"$WORK/picture"
t send-keys -t readme Escape

# The README's block: the lines between the fence after the marker and the closing fence.
readme_block() {
    awk -v marker="$MARKER" '$0 == marker { found = 1; next }
        found == 1 && /^```/ { found = 2; next } found == 2 && /^```$/ { exit } found == 2' "$README"
}

case $MODE in
    "") cat "$WORK/picture" ;;
    --check)
        grep -qxF -- "$MARKER" "$README" || { echo "FAIL: no picture marker in $README"; exit 1; }
        if ! diff -u <(readme_block) "$WORK/picture"; then
            echo "FAIL: the picture in $README differs from the run (tools/readme_picture.sh --update)"
            exit 1
        fi
        echo "ok: the picture in $README is the run's" ;;
    --update)
        awk -v marker="$MARKER" -v picture="$WORK/picture" '
            $0 == marker { print; found = 1; next }
            found == 1 && /^```/ { print; while ((getline line < picture) > 0) print line; found = 2; next }
            found == 2 && /^```$/ { found = 3 }
            found != 2 { print }' "$README" >"$WORK/readme"
        cp "$WORK/readme" "$README" ;;
    *) echo "usage: $0 <picklist program> [--check|--update README.md]"; exit 2 ;;
esac
