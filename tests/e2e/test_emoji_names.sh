#!/usr/bin/env bash
# End to end in tmux: Test2 over names that begin with characters whose width terminals
# disagree about (emoji presentation, a family joined by joiners, a Unicode 15 emoji, a circled
# number on a black square). Every row of the list shows without a stray cell and with its
# dividers and frame where the others have them, also after the focus has moved over them.
# Usage: test_emoji_names.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "$1")
require_tmux
require_program "$PROGRAM"
start_server

FIXTURE=$E2E_WORK/files
mkdir "$FIXTURE"
cd "$FIXTURE"
NAMES=($'\u2764\ufe0flove.txt' $'\u263a\ufe0fsmile.txt'
    $'\U0001F468\u200d\U0001F469\u200d\U0001F467family.txt' $'\U0001FAE8shaking.txt'
    $'\u3248box.txt' $'\U0001F44D\U0001F3FDthumb.txt' README.TXT)
touch "${NAMES[@]}"

# Test2's dialog is centred at (10, 3); its list box fills rows 4 to 17.
LIST_TOP=4
LIST_BOTTOM=17
REFERENCE=README.TXT

# What row Y shows from its first divider on: the columns, the scroll bar (each of its glyphs
# as ▒), the frame, the desktop. A row drawn off by a column has its divider and everything
# after it moved.
after_divider() { local line; line=$(row emoji "$1"); line=${line#*│}; echo "${line//[▲▼■]/▒}"; }
# What row Y shows between the dialog's left frame and its first divider.
first_column() { local line; line=$(row emoji "$1"); line=${line#*║}; echo "${line%%│*}"; }

rows_line_up() {
    local y reference=
    for ((y = LIST_TOP; y <= LIST_BOTTOM; y++)); do
        if [[ $(row emoji "$y") == *"$REFERENCE"* ]]; then reference=$(after_divider "$y"); fi
    done
    [ -n "$reference" ] || return 1
    for ((y = LIST_TOP; y <= LIST_BOTTOM; y++)); do
        [ "$(after_divider "$y")" = "$reference" ] || return 1
        [[ $(first_column "$y") != *"░"* ]] || return 1
    done
}

# Waits until the rows line up; fails with what is wrong when they do not.
check_rows() {
    local y deadline=$((SECONDS + E2E_TIMEOUT))
    until rows_line_up || ((SECONDS >= deadline)); do sleep 0.05; done
    if ! rows_line_up; then
        for ((y = LIST_TOP; y <= LIST_BOTTOM; y++)); do
            [[ $(first_column "$y") != *"░"* ]] ||
                fail "row $y shows a stray cell of the desktop: '$(first_column "$y")'"
        done
        fail "the rows' dividers and frame do not line up with the row of $REFERENCE"
    fi
}

start_app emoji 80 25 "$PROGRAM"
wait_for_text emoji " Tests "
send_keys emoji F4
wait_for_text emoji "family.txt"
wait_for_text emoji "$REFERENCE"
for name in love.txt smile.txt family.txt shaking.txt box.txt thumb.txt; do
    wait_for_text emoji "$name"
done
check_rows
screen_has emoji $'\u2764\ufe0f' || fail "❤️ should reach the terminal with its emoji selector"
screen_has emoji $'\U0001F468\u200d\U0001F469\u200d\U0001F467' ||
    fail "the family should reach the terminal whole"
echo "ok: every row without a stray cell, the dividers straight"

# The focus bar passes over each row: each is drawn again in other colours. The cursor stands
# on the focused row.
cursor_row() { [ "$(pane emoji '#{cursor_y}')" = "$1" ]; }
for ((i = 1; i < ${#NAMES[@]}; i++)); do send_keys emoji Down; done
wait_until "the focus should reach the last row" cursor_row $((LIST_TOP + ${#NAMES[@]} - 1))
check_rows
for ((i = 1; i < ${#NAMES[@]}; i++)); do send_keys emoji Up; done
wait_until "the focus should come back to the first row" cursor_row $LIST_TOP
check_rows
echo "ok: still so after the focus has moved over every row"
send_keys emoji Escape
send_keys emoji M-x
wait_for_exit emoji
