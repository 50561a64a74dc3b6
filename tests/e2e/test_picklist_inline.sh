#!/usr/bin/env bash
# End to end in tmux, and in GNU screen inside tmux: picklist --height draws in the bottom rows
# of the terminal, under the shell's earlier output, which stays on screen while it runs and
# after it; resizes (taller, shorter than the band, back, narrower so that the terminal wraps
# lines anew) redraw the band at the new bottom and leave nothing of the old one; after the run
# no band row is left and the next line comes right after the command line, wherever the
# terminal has moved it.
# Usage: test_picklist_inline.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PICKLIST=$(realpath "$2/../picker/picklist")
require_tmux
require_screen
require_program "$PICKLIST"
start_server
export SCREENDIR=$E2E_WORK/screen
mkdir -m 700 "$SCREENDIR"

# The earlier output: ten lines, the fifth longer than the narrowest width below.
LONG="earlier 5 $(printf '%060d' 0)"
earlier_line() { if [ "$1" = 5 ]; then echo "$LONG"; else echo "earlier $1"; fi; }

# The screen, and for tmux with its history (ALL=1), with wrapped lines joined: the ones
# tmux knows of, and rows that end in a character in the last column (GNU screen draws the
# rows of a wrapped line apart).
joined() {
    local history=()
    [ "${ALL:-0}" = 1 ] && history=(-S -)
    t capture-pane -p -J "${history[@]}" -t "$1" |
        awk -v cols="$(pane "$1" '#{pane_width}')" \
            'length($0) == cols && $0 !~ / $/ { printf "%s", $0; next } { print }'
}

# earlier_kept NAME FIRST [NEXT]: the earlier lines that show are whole and in order, from
# "earlier FIRST" to the last one, which the line NEXT (the command's start) follows.
earlier_kept() {
    local name=$1 first=$2 next=${3:-'$ seq 100 | $P'} expected="" shown i
    for ((i = first; i <= 10; i++)); do expected+="$(earlier_line "$i")"$'\n'; done
    shown=$(joined "$name" | sed 's/ *$//' | grep -A1 '^earlier' | sed 's/ --height.*//')
    [ "$shown" = "$expected$next" ]
}

# The first earlier line still on screen (0 when none is).
first_earlier() {
    local line
    line=$(joined "$1" | grep -m1 '^earlier' || true)
    [ -n "$line" ] && line=${line#earlier } && echo "${line%% *}" || echo 0
}

# The band's frame starts on row TOP (1-based), once, drawn whole for the width (not the old
# frame cut by a narrower terminal), and the key hints end the screen.
band_at() {
    local name=$1 top=$2 rows frame
    rows=$(capture "$name" | grep -n "picklist ═" | cut -d: -f1 | tr '\n' ' ')
    [ "$rows" = "$top " ] || return 1
    frame=$(row "$name" $((top - 1)))
    [ "${#frame}" = "$(pane "$name" '#{pane_width}')" ] && [[ $frame == *╔*╗* ]] &&
        capture "$name" | tail -n 1 | grep -q "Enter Take"
}

# The prompt on the row after the job that fg shows, on the row after "$ fg".
prompt_after_fg() {
    local line
    line=$(capture "$1" | grep -n '^\$ fg' | cut -d: -f1)
    [ -n "$line" ] && [[ $(row "$1" $((line + 1))) =~ ^\$\ *$ ]]
}

band_chars_left() { capture "$1" | grep -q "picklist ═\|░\|Enter Take"; }

# shell NAME KIND [ROWS]: a shell on an 80 x ROWS (24) terminal, in tmux itself or in GNU
# screen inside it, with the earlier output on a cleared screen.
shell() {
    local name=$1 kind=$2 rows=${3:-24} command
    command="env PS1='$ ' P=$PICKLIST O=$E2E_WORK/$name.out bash --norc --noprofile"
    if [ "$kind" = screen ]; then
        E2E_SCREENS+=("$name")
        command="SCREENDIR=$SCREENDIR screen -c /dev/null -ln -S $name $command"
    fi
    t new-session -d -s "$name" -x 80 -y "$rows" "$command"
    E2E_LAST=$name
    wait_until "the shell should start" screen_has "$name" '$'
    send_keys "$name" "clear; for i in 1 2 3 4 6 7 8 9 10; do echo earlier \$i; [ \$i = 4 ] && echo $LONG; done" Enter
    wait_until "the earlier output should show" earlier_kept "$name" 1 '$'
}

# resize NAME COLS ROWS TOP: the band should be redrawn with its frame on row TOP.
resize() {
    t resize-window -t "$1" -x "$2" -y "$3"
    wait_until "at $2 x $3 the band should start on row $4, once" band_at "$1" "$4"
}

# The run ended with STATUS: no band row left, the status on the line after the command's.
ended() {
    local name=$1 status=$2 line
    wait_for_text "$name" "status $status"
    band_chars_left "$name" && fail "a row of the band is left"
    line=$(capture "$name" | grep -n "echo status" | cut -d: -f1)
    [ "$(row "$name" "$line")" = "status $status" ] ||
        fail "the status should follow the command line"
}

for kind in tmux screen; do
    name=$kind-rows
    shell "$name" "$kind"
    send_keys "$name" 'seq 100 | $P --height 10 >$O; echo status $?' Enter
    wait_for_text "$name" "100/100"
    # GNU screen draws its own display on tmux's alternate screen.
    [ "$kind" = screen ] || [ "$(pane "$name" '#{alternate_on}')" = 0 ] ||
        fail "the band should be on the normal screen"
    band_at "$name" 15 || fail "the band's frame should start 10 rows from the bottom"
    earlier_kept "$name" 1 || fail "the earlier output should stay above the band"
    resize "$name" 80 30 21
    earlier_kept "$name" 1 || fail "the earlier output should stay above the taller band"
    resize "$name" 80 8 1
    resize "$name" 80 24 15
    earlier_kept "$name" 1 || fail "back at 24 rows, the earlier output should show again"
    # Narrower: the terminal wraps the long line and the band's rows anew, and keeps as many
    # of the earlier lines as fit above the old band's wrapped rows.
    resize "$name" 50 24 15
    first=$(first_earlier "$name")
    [ "$first" -gt 0 ] || fail "at 50 columns the last earlier lines should show"
    earlier_kept "$name" "$first" || fail "at 50 columns the earlier output should be whole"
    send_keys "$name" Down Enter
    ended "$name" 0
    [ "$(cat "$E2E_WORK/$name.out")" = 10 ] || fail "picklist wrote '$(cat "$E2E_WORK/$name.out")'"
    earlier_kept "$name" "$first" || fail "the earlier output should stay after the run"
    if [ "$kind" = tmux ]; then
        ALL=1 earlier_kept "$name" 1 || fail "the earlier output should be whole in the history"
        ALL=1 band_chars_left "$name" && fail "a row of the band is left in the history"
    fi
    echo "ok: $kind: --height 10 follows resizes, keeps the earlier output, leaves no band row"

    # A percentage of the rows: 40 % of 14 is 5, of 10 is 4, of 30 is 12. On 14 rows the
    # band starts right after the command; on 10 the earlier lines scroll up to stay above it.
    name=$kind-percent
    shell "$name" "$kind" 14
    send_keys "$name" 'seq 100 | $P --height 40% >$O; echo status $?' Enter
    wait_until "the band's frame should start 5 rows from the bottom" band_at "$name" 10
    earlier_kept "$name" 3 || fail "the earlier output should scroll up right above the band"
    # tmux drops the band's rows below the cursor, GNU screen the top rows: the earlier lines
    # under the new band's place scroll up.
    resize "$name" 80 10 7
    first=$(first_earlier "$name")
    [ "$first" -gt 0 ] && earlier_kept "$name" "$first" ||
        fail "at 10 rows the earlier output should be above the band"
    resize "$name" 80 30 19
    earlier_kept "$name" 1 || fail "the earlier output should stay above the taller band"
    # Stopped, the band goes and the shell goes on below the command (the rest of its line
    # runs); after fg the band comes back under the shell's lines, and after Esc the prompt
    # follows them.
    send_keys "$name" C-z
    wait_for_text "$name" "Stopped"
    band_chars_left "$name" && fail "a row of the band is left after the stop"
    send_keys "$name" fg Enter
    wait_until "after fg the band should be back" band_at "$name" 19
    send_keys "$name" Escape
    wait_until "the prompt should follow the line that fg shows" prompt_after_fg "$name"
    band_chars_left "$name" && fail "a row of the band is left"
    echo "ok: $kind: --height 40% takes 40 % of the rows as they change, also after a stop"

    # Dragged through many sizes on a full screen: the terminals push the earlier lines into
    # their history and bring them back. Afterwards the status is a line of its own, right
    # after the last line of seq 30 where that shows.
    name=$kind-drag
    shell "$name" "$kind"
    send_keys "$name" 'seq 30; seq 100 | $P --height 40% >$O; echo status $?' Enter
    wait_until "the band's frame should start 9 rows from the bottom" band_at "$name" 16
    for size in 79x23:15 77x21:14 70x18:12 60x12:9 50x9:7 55x15:10 70x25:16 90x33:21 80x24:16; do
        cols=${size%x*} rows=${size#*x}
        resize "$name" "$cols" "${rows%:*}" "${size#*:}"
    done
    send_keys "$name" Escape
    wait_for_text "$name" "status 1"
    band_chars_left "$name" && fail "a row of the band is left after the drag"
    line=$(capture "$name" | grep -n "status 1" | cut -d: -f1)
    [ "$(row "$name" $((line - 1)))" = "status 1" ] || fail "the status should be a line of its own"
    ((line == 1)) || [ "$(row "$name" $((line - 2)) | sed 's/ *$//')" = 30 ] ||
        fail "the status should follow the last line of seq 30"
    echo "ok: $kind: dragged through nine sizes, the band leaves nothing and the status its place"
done

# GNU screen quits while tmux still shows it: without its terminal it would stay, detached.
for name in screen-rows screen-percent screen-drag; do
    gs "$name" -X quit
    wait_until "GNU screen should quit" test "$(pane "$name" '#{pane_dead}')" = 1
done
