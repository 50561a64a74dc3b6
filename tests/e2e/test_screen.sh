#!/usr/bin/env bash
# End to end under GNU screen (TERM=screen): the main screen with its clock and status line,
# the Tests menu opened by F10 and Down and closed by Esc, and Alt-X ending the program with
# status 0 and nothing on standard output.
# Usage: test_screen.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$1
require_screen
require_program "$PROGRAM"
start_screen

# The hardcopy drops trailing blanks: the clock ends row 0 in columns 71-78, before the blank
# of the last column.
clock_ends_row_0() {
    local line
    line=$(row main 0)
    [[ ${#line} -eq 79 && ${line:71} =~ ^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]]
}
row_starts() { [[ $(row main "$1") == "$2"* ]]; }
menu_shown() { screen_has main "Test1      F3" && screen_has main "Exit    Alt-X"; }
# A complete screen without the menu's box.
menu_gone() { row_starts $((E2E_SCREEN_ROWS - 1)) " Alt-X Exit" && ! screen_has main "Test1"; }

start_screen_app main "$PROGRAM"
wait_until "row 0 should start with ' Tests '" row_starts 0 " Tests "
wait_until "the clock should end row 0" clock_ends_row_0
wait_until "the status line should start the last row" \
    row_starts $((E2E_SCREEN_ROWS - 1)) " Alt-X Exit"
echo "ok: menu bar, clock and status line"

stuff main $'\e[21~\e[B'
wait_until "F10 and Down should open the Tests menu" menu_shown
stuff main $'\e'
wait_until "Esc should close the menu" menu_gone
echo "ok: F10 and Down open the menu, Esc closes it"

stuff main $'\ex'
expect_result main ""
echo "ok: Alt-X ends the program with status 0"
