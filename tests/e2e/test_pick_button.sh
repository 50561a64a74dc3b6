#!/usr/bin/env bash
# End to end in tmux: a pick button opens its pick dialog by the Up key and by a mouse click,
# just below its input line; the chosen value lands in the input line and comes out on
# standard output.
# Usage: test_pick_button.sh <demo program> <folder of the probe programs>
set -euo pipefail
export LC_ALL=C.UTF-8

PROBE="$2/pick_button_probe"
[ -x "$PROBE" ] || { echo "FAIL: no probe at $PROBE"; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

WORK=$(mktemp -d)
SOCKET="pick-button-$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

cat >"$WORK/tmux.conf" <<'EOF'
set -s escape-time 10
set -g remain-on-exit on
EOF

t() { tmux -u -L "$SOCKET" "$@"; }
screen() { t capture-pane -p -t probe; }
fail() {
    echo "FAIL: $1; the screen:"
    screen || true
    exit 1
}

# Polls until the command succeeds, for at most 20 seconds.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what"
        sleep 0.1
    done
}

# Row Y (from 0) of the screen.
row() { screen | sed -n "$(($1 + 1))p"; }
# The column (from 0) where TEXT starts on row Y, or nothing.
column_of() {
    local line
    line=$(row "$1")
    [[ "$line" == *"$2"* ]] || return 0
    local before=${line%%"$2"*}
    echo "${#before}"
}
shows() { screen | grep -qF -- "$1"; }
ended() { [ -s "$WORK/status" ]; }

t -f "$WORK/tmux.conf" new-session -d -s probe -x 80 -y 25 \
    "$(printf '%q >%q; echo $? >%q' "$PROBE" "$WORK/out" "$WORK/status")"
wait_until "the input line should appear" shows "start"

# The input line: its text starts one cell in from its first column.
line_y=$(screen | grep -nF "start" | head -1 | cut -d: -f1)
line_y=$((line_y - 1))
line_x=$(($(column_of "$line_y" "start") - 1))
button_x=$(column_of "$line_y" "▌↑▐")
[ -n "$button_x" ] || fail "no pick button face on row $line_y"
echo "ok: input line at ($line_x, $line_y), button at column $button_x"

# The pick dialog's frame starts on the row below the input line, in its first column.
corner_below() {
    local below
    below=$(row $((line_y + 1)))
    [ "${below:line_x:1}" = "╔" ]
}
dialog_gone() { ! corner_below; }
line_shows() { row "$line_y" | grep -qF -- "$1"; }

# Opens the dialog with the given way, moves Down times, accepts; the line must show Value.
pick() {
    local how=$1 down=$2 value=$3
    wait_until "$how should open the pick dialog below the input line" corner_below
    shows "Item 1" || fail "$how: the pick dialog should list the items"
    echo "ok: $how opened the pick dialog at ($line_x, $((line_y + 1)))"
    for ((i = 0; i < down; i++)); do t send-keys -t probe Down; done
    t send-keys -t probe Enter
    wait_until "$how: the pick dialog should close" dialog_gone
    wait_until "$how: the input line should show $value" line_shows "$value"
    echo "ok: $how wrote $value back"
}

t send-keys -t probe Up
pick "Up" 1 "value-2"

# A left click (SGR report, 1-based) on the button's middle cell: press, then release.
x=$((button_x + 2)) y=$((line_y + 1))
sgr() { printf '\033[<0;%d;%d%s' "$x" "$y" "$1" | od -An -tx1 | tr -s ' \n' ' '; }
# shellcheck disable=SC2046
t send-keys -t probe -H $(sgr M) $(sgr m)
pick "a click" 3 "value-4"

t send-keys -t probe Enter
wait_until "the probe should end after Enter" ended
status=$(cat "$WORK/status")
[ "$status" = 0 ] || fail "the probe ended with status $status"
[ "$(cat "$WORK/out")" = "value-4|Item 4" ] || fail "printed: '$(cat "$WORK/out")'"
echo "ok: the probe printed the value and the picked item"
