#!/usr/bin/env bash
# End to end in tmux: a pick button opens its pick dialog by the Up key and by a mouse click,
# just below its input line; the chosen value lands in the input line and comes out on
# standard output.
# Usage: test_pick_button.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROBE="$2/pick_button_probe"
require_tmux
require_program "$PROBE"
start_server

start_app probe 80 25 "$PROBE"
wait_for_text probe "start"

# The input line: its text starts one cell in from its first column; the button's face stands
# on the same row.
read -r text_x line_y <<<"$(locate probe "start")"
line_x=$((text_x - 1))
read -r button_x button_y <<<"$(locate probe "▌↑▐")"
[ "$button_y" = "$line_y" ] || fail "no pick button face on row $line_y"
echo "ok: input line at ($line_x, $line_y), button at column $button_x"

# The pick dialog's frame starts on the row below the input line, in its first column.
corner_below() {
    local below
    below=$(row probe $((line_y + 1)))
    [ "${below:line_x:1}" = "╔" ]
}
dialog_gone() { ! corner_below; }
line_shows() { row probe "$line_y" | grep -qF -- "$1"; }

# Opens the dialog with the given way, moves Down times, accepts; the line must show Value.
pick() {
    local how=$1 down=$2 value=$3 i
    wait_until "$how should open the pick dialog below the input line" corner_below
    screen_has probe "Item 1" || fail "$how: the pick dialog should list the items"
    echo "ok: $how opened the pick dialog at ($line_x, $((line_y + 1)))"
    for ((i = 0; i < down; i++)); do send_keys probe Down; done
    send_keys probe Enter
    wait_until "$how: the pick dialog should close" dialog_gone
    wait_until "$how: the input line should show $value" line_shows "$value"
    echo "ok: $how wrote $value back"
}

send_keys probe Up
pick "Up" 1 "value-2"

click probe $((button_x + 1)) "$line_y"  # the button's middle cell
pick "a click" 3 "value-4"

send_keys probe Enter
expect_result probe "value-4|Item 4"
