#!/usr/bin/env bash
# The README's pictures of the pick command, each made from a real run in tmux:
#   remove   picklist on an 80 x 18 terminal over a fixed list of files, two of them marked;
#   filter   seq 100000 999999 | picklist --multi --query '99999 !^9' on 80 x 20, then Tab
#            twice (lines of one width, so the layout is the same however they come);
#   reading  three lines and then a producer that waits, on 80 x 20;
#   inline   a shell on 80 x 18: ls -1, then picklist --height 10 under it, with c typed.
# Prints the picture; with --update puts it into the README's text block after the picture's
# marker line; with --check fails when that block differs from the run (exit 77 when tmux is
# not installed). The picture "all" updates or checks every one in turn.
# Usage: tools/readme_picture.sh <picklist program> <picture> [--check|--update README.md]
set -euo pipefail

USAGE="usage: $0 <picklist program> remove|filter|reading|inline|all [--check|--update README.md]"
PICKLIST=$(realpath "${1:?$USAGE}")
PICTURE=${2:?$USAGE}
MODE=${3:-}
README=${4:-}
if [ "$PICTURE" = all ]; then
    for PICTURE in remove filter reading inline; do "$0" "$PICKLIST" "$PICTURE" "$MODE" "$README"; done
    exit 0
fi
MARKER="<!-- The picture below is made by tools/readme_picture.sh $PICTURE; do not edit it by hand. -->"
command -v tmux >/dev/null || { echo "SKIP: tmux not installed"; exit 77; }

WORK=$(mktemp -d)
t() { tmux -u -S "$WORK/tmux.sock" -f /dev/null "$@"; }
trap 't kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8
t start-server \; set -s exit-empty off \; set -s escape-time 10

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

# run COLS ROWS COMMAND: the session "readme" running the shell command with picklist as $P.
run() {
    t new-session -d -s readme -x "$1" -y "$2" \
        "$(printf 'export TERM=tmux-256color COLORTERM= P=%q' "$PICKLIST"); $3"
}

remove_picture() {
    printf '%s\n' .ci/run .clang-format .gitignore CMakeLists.txt README.md app/CMakeLists.txt \
        app/console_screen.cpp app/console_screen.h app/data_sources.cpp app/data_sources.h \
        app/demo_app.cpp app/demo_app.h app/main.cpp >"$WORK/files"
    run 80 18 "exec \"\$P\" --multi --title 'Remove files' --footer 'Tab marks, Enter removes' \
        <$(printf '%q' "$WORK/files") >/dev/null"
    settled "Remove files"
    t send-keys -t readme Tab Tab
    settled "√.clang-format"
}

filter_picture() {
    run 80 20 "seq 100000 999999 | \"\$P\" --multi --query '99999 !^9' >/dev/null"
    settled " picklist ═"  # the title without the reading mark: all lines are in
    t send-keys -t readme Tab Tab
    settled "8/900000 · 2 marked"
}

# The README's producer waits 60 seconds; this one longer, so that a slow machine still takes
# the picture while it reads.
reading_picture() {
    run 80 20 "{ printf 'make: compiling parser.c\nmake: compiling lexer.c\nmake: linking\n'; \
        sleep 600; } | \"\$P\" --title Build >/dev/null"
    settled "3/3"
}

# A shell in a folder of five files, with picklist on its PATH and a vi that does nothing.
inline_picture() {
    mkdir "$WORK/project" "$WORK/bin"
    touch "$WORK/project/"{README,lexer.c,main.c,parser.c,util.c}
    ln -s "$PICKLIST" "$WORK/bin/picklist"
    printf '%s\n' "PS1='$ '" "HISTFILE=/dev/null" "PATH=$(printf %q "$WORK/bin"):\$PATH" \
        'vi() { :; }' "cd $(printf %q "$WORK/project")" >"$WORK/rc"
    run 80 18 "exec bash --noprofile --rcfile $(printf %q "$WORK/rc") -i"
    settled "$"
    t send-keys -t readme -l 'ls -1'
    t send-keys -t readme Enter
    settled "util.c"
    t send-keys -t readme -l 'vi "$(ls | picklist --height 10 --title Edit)"'
    t send-keys -t readme Enter
    settled "5/5"
    t send-keys -t readme c
    settled "4/5"
}

case $PICTURE in
    remove | filter | reading | inline) "${PICTURE}_picture" ;;
    *) echo "$USAGE"; exit 2 ;;
esac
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
        grep -qxF -- "$MARKER" "$README" || { echo "FAIL: no $PICTURE picture marker in $README"; exit 1; }
        if ! diff -u <(readme_block) "$WORK/picture"; then
            echo "FAIL: the $PICTURE picture in $README differs from the run" \
                "(tools/readme_picture.sh <picklist> $PICTURE --update $README)"
            exit 1
        fi
        echo "ok: the $PICTURE picture in $README is the run's" ;;
    --update)
        grep -qxF -- "$MARKER" "$README" || { echo "FAIL: no $PICTURE picture marker in $README"; exit 1; }
        awk -v marker="$MARKER" -v picture="$WORK/picture" '
            $0 == marker { print; found = 1; next }
            found == 1 && /^```/ { print; while ((getline line < picture) > 0) print line; found = 2; next }
            found == 2 && /^```$/ { found = 3 }
            found != 2 { print }' "$README" >"$WORK/readme"
        cp "$WORK/readme" "$README" ;;
    *) echo "$USAGE"; exit 2 ;;
esac
