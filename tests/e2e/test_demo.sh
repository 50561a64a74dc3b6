#!/usr/bin/env bash
# End to end in tmux: the whole program in a directory of its own, with standard output to a
# file: Test1 closed at once, picks of a file and a drive, a button used twice, Test2 with
# marks, cancelled dialogs, then Alt-X; the whole output and the exit status are checked.
# Then once with standard output on a full disk, which the program reports, and once on the
# terminal, where the lines are painted and stay.
# Usage: test_demo.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "$1")
require_tmux
require_program "$PROGRAM"
start_server

# The directory the program lists: three ordinary files (one read-only) and what it leaves out.
FIXTURE=$E2E_WORK/files
mkdir "$FIXTURE" "$FIXTURE/SUBDIR"
touch "$FIXTURE/README.TXT" "$FIXTURE/MAKEFILE" "$FIXTURE/NOTES.TXT" "$FIXTURE/.hidden" \
    "$FIXTURE/SUBDIR/INNER.TXT"
chmod a-w "$FIXTURE/NOTES.TXT"
cd "$FIXTURE"  # the sessions start here

OUT=$E2E_WORK/demo.out

# On the 80 x 25 screen the test dialog of Test1 is centred at (22, 5), its input lines on
# rows 7 and 9 from column 24.
FILE_ROW=7
DRIVE_ROW=9
LINE_X=24

row_has() { grep -qF -- "$3" <<<"$(row "$1" "$2")"; }
marks_are() { [ "$(count_on_screen demo '√')" -eq "$1" ]; }
no_dialog() { ! screen_has demo " Test "; }
not() { ! "$@"; }
alternate_off() { [ "$(pane "$1" '#{alternate_on}')" = 0 ]; }
output_lines() { [ -f "$OUT" ] && [ "$(wc -l <"$OUT")" -eq "$1" ]; }
# The pick dialog's top edge stands just below the input line on row Y, from its first column.
pick_below() {
    local line
    line=$(row demo $(($1 + 1)))
    [ "${line:$LINE_X:5}" = "╔═[■]" ]
}

key() {
    send_keys demo "$1"
    echo "  key $1"
}
# Esc gets a send-keys of its own, then the dialog it closed must be gone.
escape_closes() {
    send_keys demo Escape
    wait_until "$1 should close on Esc" "${@:2}"
}
# Opens the pick dialog of the input line on row Y, moves down N items and chooses one; the
# dialog closes and the input line shows Value (MAKEFILE has none and leaves the line alone).
pick() {
    local y=$1 n=$2 value=$3 i
    key Up
    wait_until "the pick dialog should open below row $y" pick_below "$y"
    for ((i = 0; i < n; i++)); do key Down; done
    key Enter
    wait_until "the pick dialog should close" not pick_below "$y"
    wait_until "the input line should show '$value'" row_has demo "$y" "$value"
}
open_test1() {
    key F3
    wait_until "Test1 should open" row_has demo 5 "═ Test ═"
}
# Enter presses OK; the output then holds N lines.
ok_writes() {
    key Enter
    wait_until "the output should reach $1 lines" output_lines "$1"
}

# Like start_app, but a shell around the program records its exit status in NAME.status and
# then keeps the pane open: tmux 3.3 now and then leaves an ended program unreaped (then
# #{pane_dead_status} stays empty), and it may blank a dead pane, with what the program left
# on the terminal. start_demo NAME [OUTPUT]: standard output to the file OUTPUT, else the
# terminal.
start_demo() {
    local name=$1 output=${2:-}
    E2E_LAST=$name
    t new-session -d -s "$name" -x 80 -y 25 \
        "$(printf 'TERM=tmux-256color COLORTERM= %q' "$PROGRAM" &&
        { [ -z "$output" ] || printf ' >%q' "$output"; } &&
        printf ' 2>%q; echo $? >%q; exec sleep 600' "$E2E_WORK/$name.err" \
            "$E2E_WORK/$name.status")"
}
# The exit status once the program ended, and the terminal off the alternate screen.
expect_exit_0() {
    local status=$E2E_WORK/$1.status
    wait_until "the program should end" test -s "$status"
    [ "$(cat "$status")" = 0 ] || fail "the program ended with status $(cat "$status")"
    wait_until "the alternate screen should be off" alternate_off "$1"
}

start_demo demo "$OUT"
wait_for_text demo " Tests "

echo "Test1 closed with OK at once"
open_test1
ok_writes 1

echo "Test1 with a file and a drive"
open_test1
pick $FILE_ROW 2 README
key Tab
pick $DRIVE_ROW 2 'C:\'
ok_writes 3

echo "Test1 with the file button used twice"
open_test1
pick $FILE_ROW 0 ""
pick $FILE_ROW 1 NOTES
ok_writes 4

echo "Test2 with marks by Space and Ctrl+Space"
key F4
wait_for_text demo " README.TXT"
key Space
wait_until "Space should mark one file" marks_are 1
key C-Space
wait_until "Ctrl+Space should mark all files" marks_are 3
key Space
wait_until "Space should clear the mark of the focused file" marks_are 2
ok_writes 7

echo "cancelled dialogs"
open_test1
pick $FILE_ROW 1 NOTES
escape_closes "Test1" no_dialog
key F4
wait_for_text demo " README.TXT"
key Space
wait_until "Space should mark one file" marks_are 1
escape_closes "Test2" no_dialog
open_test1
key Up
wait_until "the pick dialog should open" pick_below $FILE_ROW
escape_closes "the pick dialog" row_has demo 5 "═ Test ═"
ok_writes 8

key M-x
expect_exit_0 demo

printf '%s\n' "" " README.TXT  README 32" 'C:\  C:\' " NOTES.TXT  NOTES 33" \
    " README.TXT pos in col 2" " MAKEFILE" " README.TXT" "" >"$E2E_WORK/expected"
if ! diff "$E2E_WORK/expected" "$OUT"; then
    fail "the output differs from the expected lines (< expected, > written)"
fi
echo "ok: the whole output and exit status 0"

# With standard output on a full disk the result is lost: the program says so and fails.
start_demo full /dev/full
wait_for_text full " Tests "
send_keys full F3
wait_until "Test1 should open" row_has full 5 "═ Test ═"
send_keys full Enter
wait_until "Test1 should close" not screen_has full " Test "
send_keys full M-x
wait_until "the program should end" test -s "$E2E_WORK/full.status"
[ "$(cat "$E2E_WORK/full.status")" = 1 ] ||
    fail "with the result lost the program ended with status $(cat "$E2E_WORK/full.status")"
grep -qF "picklist-demo: cannot write the results: No space left on device" "$E2E_WORK/full.err" ||
    fail "the lost result should be reported on standard error"
echo "ok: a result lost on a full disk is reported and the status is 1"

# With standard output on the terminal the lines are painted at the top of the screen, over
# the menu bar, and stay on the terminal once the program has left the screen.
start_demo tty
wait_for_text tty " Tests "
send_keys tty F3
wait_until "Test1 should open" row_has tty 5 "═ Test ═"
send_keys tty Up
wait_until "the pick dialog should open" row_has tty 8 "╔═[■]"
send_keys tty Down Down Enter
wait_until "README should be taken" row_has tty $FILE_ROW README
send_keys tty Enter
wait_until "the line should be painted on row 0" row_has tty 0 " README.TXT  README 32 "
send_keys tty M-x
expect_exit_0 tty
[ "$(row tty 0 | sed 's/ *$//')" = " README.TXT  README 32" ] || fail "the line should stay on the terminal"
echo "ok: on the terminal the line is painted and stays after the end"
