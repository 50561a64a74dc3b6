#!/usr/bin/env bash
# End to end in tmux: the main screen (menu bar, clock, desktop, status line, free-memory
# figure), the Tests menu by key and mouse, the three ways out, the gadgets at the right edge
# of a larger terminal before and after a resize, and the VGA colours where 24-bit is taken.
# Usage: test_shell.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$1
require_tmux
require_program "$PROGRAM"
start_server

TIME_RE='^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$'

# clock_at NAME COLS: the time HH:MM:SS in the last 9 columns of row 0, a blank after it.
clock_at() {
    local line
    line=$(row "$1" 0)
    [[ ${line:$(($2 - 9)):8} =~ $TIME_RE && ${line:$(($2 - 1)):1} = " " ]]
}
# heap_at NAME COLS ROWS: a number right-aligned in the last 9 columns of the last row, and
# the status key at its left end.
heap_at() {
    local line
    line=$(row "$1" $(($3 - 1)))
    [[ ${line:$(($2 - 9)):9} =~ ^\ *[0-9]+$ && $line == " Alt-X Exit "* ]]
}
row_starts() { [[ $(row "$1" "$2") == "$3"* ]]; }
clock_text() { local line; line=$(row "$1" 0); echo "${line:$(($2 - 9)):8}"; }
clock_moved() { [ "$(clock_text "$1" "$2")" != "$3" ]; }
desktop_row() { [ "$(row "$1" "$2")" = "$(printf '░%.0s' $(seq "$3"))" ]; }
box_shown() {
    screen_has "$1" "│ Test1      F3 │" && screen_has "$1" "│ Test2      F4 │" &&
        screen_has "$1" "├───────────────┤" && screen_has "$1" "│ Exit    Alt-X │"
}
box_gone() { ! screen_has "$1" "Test1" && desktop_row "$1" 2 80; }
# The menu bar with and without a highlighted (green) entry: green is the 256-colour palette's
# entry 34 on tmux-256color.
bar_idle() { [[ $(capture "$1" -e | sed -n 1p) != *$'\e[48;5;34m'* ]]; }
bar_highlighted() { ! bar_idle "$1"; }

# The main screen at 80 x 25: the menu bar with the clock, which changes, the desktop pattern,
# the status line with the free-memory figure.
start_app main 80 25 "$PROGRAM"
wait_until "row 0 should start with ' Tests '" row_starts main 0 " Tests "
wait_until "the clock should show in columns 71-78" clock_at main 80
first=$(clock_text main 80)
wait_until "the clock should change from $first" clock_moved main 80 "$first"
wait_until "the status line and the free-memory figure should show" heap_at main 80 25
for y in 1 12 23; do
    wait_until "row $y should show the desktop pattern" desktop_row main "$y" 80
done
echo "ok: menu bar, clock, desktop, status line and free-memory figure"

# F10 highlights the menu bar; Down, Alt+T and a click open the menu; one Esc closes it all.
send_keys main F10
wait_until "F10 should highlight the menu bar" bar_highlighted main
box_gone main || fail "F10 alone should not open the Tests menu"
for way in Down M-t click; do
    if [ "$way" = click ]; then click main 3 0; else send_keys main "$way"; fi
    wait_until "$way should open the Tests menu" box_shown main
    send_keys main Escape
    wait_until "Esc should close the box opened by $way" box_gone main
    wait_until "the same Esc should leave the menu bar" bar_idle main
    echo "ok: $way opens the menu, Esc closes it"
done

# Alt-X ends the program with status 0 and leaves the alternate screen.
send_keys main M-x
wait_for_exit main
echo "ok: Alt-X ends the program"

# The menu item Exit and a click on the status key end it too.
start_app by_item 80 25 "$PROGRAM"
wait_until "by_item: the clock should show" clock_at by_item 80
send_keys by_item F10
send_keys by_item Down
wait_until "F10 and Down should open the menu" box_shown by_item
send_keys by_item x
wait_for_exit by_item
echo "ok: the menu item Exit ends the program"

start_app by_status 80 25 "$PROGRAM"
wait_until "by_status: the status line should show" heap_at by_status 80 25
click by_status 3 24
wait_for_exit by_status
echo "ok: a click on Alt-X Exit ends the program"

# At 120 x 50 the gadgets stand at the right edge, and again after a resize.
start_app big 120 50 "$PROGRAM"
wait_until "the clock should stand in columns 111-118" clock_at big 120
wait_until "the free-memory figure should end at column 119 of row 49" heap_at big 120 50
t resize-window -t big -x 100 -y 30
wait_until "after the resize the clock should stand in columns 91-98" clock_at big 100
wait_until "after the resize the figure should end at column 99 of row 29" heap_at big 100 30
wait_until "after the resize row 28 should show the desktop" desktop_row big 28 100
echo "ok: the gadgets follow the right edge"
send_keys big M-x
wait_for_exit big

# Where COLORTERM says 24-bit, the classic colours go out as their VGA values: the menu bar
# black (the cube's 16) on light grey #AAAAAA, its shortcut letter red #AA0000.
bar_in_vga_colours() {
    [[ $(capture "$1" -e | sed -n 1p) == *$'\e[48;2;170;170;170m \e[38;2;170;0;0mT\e[38;5;16mests'* ]]
}
start_app vga 80 25 env COLORTERM=truecolor "$PROGRAM"
wait_until "the menu bar should show in the VGA colours" bar_in_vga_colours vga
send_keys vga M-x
wait_for_exit vga
echo "ok: 24-bit colours are the VGA values"
echo "ok: all shell checks passed"
