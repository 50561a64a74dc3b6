#!/usr/bin/env bash
# End to end under GNU screen with a display (screen runs in a tmux pane, so keys come the way
# a user's terminal sends them): a lone Esc closes the menu at once, and after the program
# ends (screen has no alternate screen by default) the screen is clean and the next output
# starts at the top.
# Usage: test_screen_display.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "$1")
require_tmux
require_screen
require_program "$PROGRAM"
start_server
export SCREENDIR=$E2E_WORK/screen
mkdir -m 700 "$SCREENDIR"

row_starts() { [[ $(row gs "$1") == "$2"* ]]; }
box_shown() { screen_has gs "Test1      F3"; }
box_gone() { ! screen_has gs "Test1"; }

# Inside screen the program sees TERM=screen; a shell around it prints a mark when it ends.
# shellcheck disable=SC2016  # expanded by the inner shell
# The session is named and its sockets are in the temporary folder (the pane does not inherit
# this script's environment), so that the exit trap ends it: killing tmux only detaches it.
E2E_SCREENS+=(gs)
start_app gs 80 25 env SCREENDIR="$SCREENDIR" screen -c /dev/null -ln -S gs sh -c '"$0"; echo "ended $?"; exec sleep 600' \
    "$PROGRAM"
wait_until "row 0 should start with ' Tests '" row_starts 0 " Tests "

send_keys gs F10
send_keys gs Down
wait_until "F10 and Down should open the Tests menu" box_shown
send_keys gs Escape
# Without a further key: screen would hold the ESC if mouse reporting were on.
wait_until "a lone Esc should close the menu" box_gone
echo "ok: a lone Esc closes the menu under GNU screen"

send_keys gs M-x
wait_until "the program should end" row_starts 0 "ended 0"
screen_has gs " Tests " && fail "the program's screen should be cleared"
screen_has gs "Alt-X Exit" && fail "the status line should be cleared"
echo "ok: after the end the screen is clean and the next line starts at the top"
