#!/usr/bin/env bash
# End to end in tmux: picklist's dialog follows resizes of the terminal. Grown and shrunk, it is
# sized again for the new screen and centred on it, on the full screen, while the input is
# still being read and in a --height band; the focused item stays in sight, the marks stay, and
# Enter takes the focused line.
# Usage: test_picklist_resize.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PICKLIST="$2/../picker/picklist"
require_tmux
require_program "$PICKLIST"
start_server

# framed NAME WIDTH HEIGHT DESK_TOP: the one dialog frame on screen is WIDTH x HEIGHT and
# centred on the desktop, the rows from DESK_TOP (0-based) to the one above the key hints.
framed() {
    local name=$1 width=$2 height=$3 desk_top=$4 screen cols rows top line prefix left bottom
    screen=$(capture "$name")
    [ "$(grep -c '╔' <<<"$screen")" = 1 ] || return 1
    cols=$(pane "$name" '#{pane_width}')
    rows=$(pane "$name" '#{pane_height}')
    top=$(($(grep -n '╔' <<<"$screen" | cut -d: -f1) - 1))
    line=$(sed -n "$((top + 1))p" <<<"$screen")
    prefix=${line%%╔*}
    left=${#prefix}
    bottom=$(sed -n "$((top + height))p" <<<"$screen")
    [ "${line:left+width-1:1}" = ╗ ] && [ "${bottom:left:1}" = ╚ ] &&
        [ "${bottom:left+width-1:1}" = ╝ ] &&
        [ "$left" = $(((cols - width) / 2)) ] &&
        [ "$top" = $((desk_top + (rows - 1 - desk_top - height) / 2)) ]
}

# resized NAME COLS ROWS WIDTH HEIGHT [DESK_TOP] [TEXT]: the terminal becomes COLS x ROWS, and
# then the dialog is WIDTH x HEIGHT, centred, with TEXT on screen.
resized() {
    local name=$1 cols=$2 rows=$3 width=$4 height=$5 desk_top=${6:-0} text=${7:-}
    t resize-window -t "$name" -x "$cols" -y "$rows"
    wait_until "at ${cols}x$rows the dialog should be ${width}x$height, centred" \
        framed "$name" "$width" "$height" "$desk_top"
    [ -z "$text" ] || wait_for_text "$name" "$text"
    echo "ok: at ${cols}x$rows the dialog is ${width}x$height, centred"
}

# Four columns of the numbers in text order (1, 10, 100, 11, ...); Ctrl+PgDn focuses the last,
# 99, which stays in sight as the list loses rows.
start_app full 80 24 sh -c 'seq 100 | "$0"' "$PICKLIST"
wait_for_text full "100/100"
framed full 39 18 0 || fail "at 80x24 the dialog should be 39x18, centred"
send_keys full C-NPage
resized full 140 40 39 18 0 " 99 "
resized full 60 15 39 14 0 " 99 "
resized full 80 24 39 18 0 " 99 "
send_keys full Enter
expect_result full 99

# While the input is still being read, with the reading mark kept.
start_app reading 80 24 bash -c '"$0" < <(seq 100; sleep 30)' "$PICKLIST"
wait_for_text reading "(reading)"
wait_for_text reading "100/100"
framed reading 39 18 0 || fail "at 80x24 the reading dialog should be 39x18, centred"
send_keys reading Down Down
resized reading 140 40 39 18 0
resized reading 60 15 39 14 0 "(reading)"
send_keys reading Enter
expect_result reading 100

# In a band of half the rows: the band follows the terminal and the dialog the band; the
# mark stays on 1.
start_app band 80 24 sh -c 'seq 100 | "$0" --multi --height 50%' "$PICKLIST"
wait_for_text band "100/100"
framed band 39 11 12 || fail "in the band of 12 rows the dialog should be 39x11, centred"
send_keys band Tab
wait_for_text band "1 marked"
resized band 140 40 39 18 20 "1 marked"
send_keys band Enter
expect_result band 1
