#!/usr/bin/env bash
# End to end in tmux: Space, Ctrl+Space, Shift+Space and Alt+Space change the check marks of a
# multi-select pick list box on a real terminal; the marked items come out on standard output.
# Usage: test_pick_list_box.sh <demo program> <folder of the probe programs>
set -euo pipefail

PROBE="$2/pick_probe"
[ -x "$PROBE" ] || { echo "FAIL: no probe at $PROBE"; exit 1; }
command -v tmux >/dev/null || { echo "FAIL: tmux is not installed"; exit 1; }

WORK=$(mktemp -d)
SOCKET="pick-list-box-$$"
trap 'tmux -L "$SOCKET" kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT

cat >"$WORK/tmux.conf" <<'EOF'
set -s escape-time 10
set -s extended-keys on
set -g remain-on-exit on
EOF

t() { tmux -u -L "$SOCKET" "$@"; }
screen() { t capture-pane -p -t probe; }
marks() { screen | grep -o '√' | wc -l; }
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

has_marks() { [ "$(marks)" -eq "$1" ]; }
shows() { screen | grep -qF -- "$1"; }
ended() { [ -s "$WORK/status" ]; }

# One key and the number of marks it must leave on the screen.
press() {
    local key=$1 expected=$2
    t send-keys -t probe "$key"
    wait_until "$key should leave $expected marks, not $(marks)" has_marks "$expected"
    echo "ok: $key -> $expected marks"
}

t -f "$WORK/tmux.conf" new-session -d -s probe -x 80 -y 25 \
    "$(printf '%q >%q; echo $? >%q' "$PROBE" "$WORK/out" "$WORK/status")"
wait_until "the list should appear" shows "Item 12"
has_marks 0 || fail "no item should be marked at start"

press Space 1      # marks Item 01, focus to Item 02
press C-Space 12   # Ctrl+Space marks all
press S-Space 0    # Shift+Space clears all
press Space 1      # marks Item 02, focus to Item 03
press C-Space 12
press M-Space 0    # Alt+Space clears all
press Space 1      # marks Item 03

t send-keys -t probe Escape
wait_until "the probe should end after Esc" ended
status=$(cat "$WORK/status")
[ "$status" = 0 ] || fail "the probe ended with status $status"
[ "$(cat "$WORK/out")" = "Item 03" ] || fail "marked items printed: '$(cat "$WORK/out")'"
echo "ok: the marked item was printed"
