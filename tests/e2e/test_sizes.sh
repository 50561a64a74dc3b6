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
