#!/usr/bin/env bash
# End to end in tmux on screens other than 80 x 25: at 160 x 50 the file pick dialog of Test1
# opens at its input line; with Test1 and its pick dialog open the terminal shrinks to 60 x 18
# and 30 x 8 and grows back to 80 x 25, every window staying on the screen and the centred
# Test1 centred again, and Test1 then finishes with the right output.
# Usage: test_sizes.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "$1")
require_tmux
require_program "$PROGRAM"
start_server

FIXTURE=$E2E_WORK/files
mkdir "$FIXTURE"
touch "$FIXTURE/MAKEFILE" "$FIXTURE/NOTES.TXT" "$FIXTURE/README.TXT"
cd "$FIXTURE"

row_has() { grep -qF -- "$3" <<<"$(row "$1" "$2")"; }
# cells_are NAME X Y TEXT: TEXT stands on row Y from column X.
cells_are() {
    local line
    line=$(row "$1" "$3")
    [ "${line:$2:${#4}}" = "$4" ]
}
no_dialog() { ! screen_has "$1" "═ Test ═"; }

# 160 x 50: Test1 (35 x 14) is centred on the desktop of 48 rows at screen (62, 18), its file
# input line at (64, 20); the pick dialog's top edge stands on the next row from column 64.
start_app wide 160 50 "$PROGRAM"
wait_for_text wide " Tests "
send_keys wide F3
wait_until "Test1 should open centred" cells_are wide 62 18 "╔═[■]"
send_keys wide Up
wait_until "the pick dialog should open at the input line" cells_are wide 64 21 "╔═[■]"
send_keys wide Down Enter
wait_until "the input line should show NOTES" row_has wide 20 NOTES
send_keys wide Enter
send_keys wide M-x
expect_result wide " NOTES.TXT  NOTES 32"
echo "ok: at 160 x 50 the pick dialog opens at its input line"

# 80 x 25: Test1 at screen (22, 5), its pick dialog (33 x 8) below the input line at (24, 8).
# The pick dialog is active, so Test1's frame is single-lined.
start_app resized 80 25 "$PROGRAM"
wait_for_text resized " Tests "
send_keys resized F3
wait_until "Test1 should open" cells_are resized 22 5 "╔═[■]"
send_keys resized Up
wait_until "the pick dialog should open" cells_are resized 24 8 "╔═[■]"
# size COLS ROWS TEST1_X TEST1_Y PICK_X PICK_Y: after the resize the pick dialog's top-left
# corner and Test1's top-right corner (35 columns wide) show there; "-" where it is covered.
size() {
    t resize-window -t resized -x "$1" -y "$2"
    wait_until "at $1 x $2 the pick dialog should show at ($5, $6)" \
        cells_are resized "$5" "$6" "╔═[■]"
    if [ "$3" != - ]; then
        wait_until "at $1 x $2 Test1 should be centred at ($3, $4)" \
            cells_are resized $(($3 + 34)) "$4" "┐"
    fi
    echo "ok: at $1 x $2 the dialogs are in view"
}
size 60 18 12 2 24 8
size 30 8 - - 0 1
size 80 25 22 5 0 1
send_keys resized Down Enter
wait_until "the input line should show NOTES" cells_are resized 25 7 "NOTES"
send_keys resized Enter
wait_until "Test1 should close" no_dialog resized
send_keys resized M-x
expect_result resized " NOTES.TXT  NOTES 32"
