#!/usr/bin/env bash
# End to end in tmux: the controls probe's input line, three-column list and buttons on a real
# terminal, driven by keys and an SGR mouse click, checked on the screen and on standard output.
# Usage: test_controls.sh <demo program> <folder of the probe programs>
set -euo pipefail
export LC_ALL=C.UTF-8  # tmux output as UTF-8; ${#s} counts characters

PROBE="$2/controls_probe"
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 0; }
[ -x "$PROBE" ] || { echo "FAIL: no probe at $PROBE"; exit 1; }

WORK=$(mktemp -d)
# A private server; its configuration file counts when the server starts.
t() { tmux -u -S "$WORK/tmux.sock" -f "$WORK/tmux.conf" "$@"; }
trap 't kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM HUP
cat >"$WORK/tmux.conf" <<'EOF'
set -s escape-time 10
set -s extended-keys on
set -g remain-on-exit on
EOF

# The list as the probe fills it, in order, and where it stands on the 80 x 25 screen: the
# dialog is centred at (10, 3), the list's first row is screen row 8 and it has 6 rows.
NAMES=(alpha bravo charlie delta echo foxtrot golf hotel india juliett
       kilo lima mike november oscar papa quebec romeo sierra tango)
LIST_Y=8
LIST_ROWS=6

SESSION=
screen() { t capture-pane -p -t "$SESSION"; }
row() { screen | sed -n "$(($1 + 1))p"; }
cursor() { t display -p -t "$SESSION" '#{cursor_x},#{cursor_y}'; }
status() { cat "$WORK/$SESSION.status"; }

fail() {
    echo "FAIL: $1; the screen:"
    screen || true
    echo "focused list item: '$(focused_item || true)'; standard error:"
    cat "$WORK/$SESSION.err" 2>/dev/null || true
    exit 1
}

# Polls until the command succeeds, for at most 20 seconds.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what"
        sleep 0.05
    done
}

# The text drawn white on green (the focused item of a focused list) in the list's rows, with
# the padding trimmed; empty when the list does not have the focus.
focused_item() {
    t capture-pane -p -e -t "$SESSION" | awk -v first="$((LIST_Y + 1))" \
        -v last="$((LIST_Y + LIST_ROWS))" '
        {
            n = split($0, parts, "\033\\[")
            text = ""
            for (i = 1; i <= n; i++) {
                piece = parts[i]
                if (i > 1) {
                    end = index(piece, "m")
                    count = split(substr(piece, 1, end - 1), codes, ";")
                    if (count == 0) fg = bg = 0
                    for (j = 1; j <= count; j++) {
                        c = codes[j] + 0
                        if (c == 0) fg = bg = 0
                        else if ((c >= 30 && c <= 39) || (c >= 90 && c <= 97)) fg = c
                        else if ((c >= 40 && c <= 49) || (c >= 100 && c <= 107)) bg = c
                    }
                    piece = substr(piece, end + 1)
                }
                if (fg == 97 && bg == 42) text = text piece
            }
            gsub(/^ +| +$/, "", text)
            if (NR >= first && NR <= last && text != "") print text
        }'
}

shows() { grep -qF -- "$1" <<<"$(screen)"; }
row_shows() { grep -qF -- "$2" <<<"$(row "$1")"; }
focus_is() { [ "$(focused_item)" = "$1" ]; }
cursor_at() { [ "$(cursor)" = "$1,$2" ]; }
ended() { [ -s "$WORK/$SESSION.status" ]; }
normal_screen() { [ "$(t display -p -t "$SESSION" '#{alternate_on}')" = 0 ]; }

# One row of the list while Top is the first item shown: the columns hold Top + Row,
# Top + Row + 6 and Top + Row + 12, each a blank, 16 cells of text and a divider (the last
# column's divider is cut off by the right edge).
list_row() {
    local top=$1 r=$2 line="" c i
    for c in 0 1 2; do
        i=$((top + r + c * LIST_ROWS))
        line+=$(printf ' %-16s' "${NAMES[i]:-}")
        ((c == 2)) || line+="│"
    done
    printf '%s' "$line"
}

expect_list_from() {
    local top=$1 r
    for ((r = 0; r < LIST_ROWS; r++)); do
        wait_until "list row $r should read '$(list_row "$top" "$r")'" \
            row_shows $((LIST_Y + r)) "$(list_row "$top" "$r")"
    done
}

# Sends a key and waits until the list's focused item is Item.
press() {
    local key=$1 item=$2
    t send-keys -t "$SESSION" "$key"
    wait_until "$key should focus '$item'" focus_is "$item"
    echo "ok: $key focuses $item"
}

# A press and a release of the left button at screen cell (X, Y), 0-based, as SGR reports.
click() {
    local x=$(($1 + 1)) y=$(($2 + 1)) final
    for final in M m; do
        # shellcheck disable=SC2046  # one argument per byte
        t send-keys -t "$SESSION" -H $(printf '\033[<0;%d;%d%s' "$x" "$y" "$final" | od -An -tx1)
    done
}

# Prints "X Y" of the first cell of Text on the screen; fails when it is not there.
locate() {
    local y=0 line
    while IFS= read -r line; do
        if [[ $line == *"$1"* ]]; then
            local before=${line%%"$1"*}
            echo "${#before} $y"
            return 0
        fi
        y=$((y + 1))
    done <<<"$(screen)"
    return 1
}

# The shell records the exit status: tmux does not always reap a pane's process in time.
start_probe() {
    SESSION=$1
    local base="$WORK/$SESSION"
    t new-session -d -s "$SESSION" -x 80 -y 25 \
        "$(printf 'TERM=tmux-256color %q >%q 2>%q; echo $? >%q' "$PROBE" "$base.out" \
            "$base.err" "$base.status")"
    wait_until "the dialog should appear" shows "═ Probe ═"
}

# The probe's output line and exit status once it ended; the terminal left the alternate
# screen.
expect_result() {
    wait_until "the probe should end" ended
    [ "$(status)" = 0 ] || fail "the probe ended with status $(status)"
    wait_until "the probe should leave the alternate screen" normal_screen
    local out
    out=$(cat "$WORK/$SESSION.out")
    [ "$out" = "$1" ] || fail "the probe printed '$out', not '$1'"
    echo "ok: the probe printed '$1'"
}

# What the dialog shows at the start: frame, list, buttons and the scroll bar.
start_probe main
wait_until "the close icon should show" row_shows 3 "╔═[■]═"
expect_list_from 0
wait_until "the button faces should show" row_shows 16 "OK     ▄    Cancel   ▄"
wait_until "the button shadows should show" row_shows 17 " ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀"
wait_until "the scroll bar should show" row_shows 20 "╚═◄■▒"
shows "<empty>" && fail "a filled list should not show <empty>"
shows "sierra" && fail "sierra should start out of sight"
[ -z "$(focused_item)" ] || fail "the list should not start with the focus"
echo "ok: the dialog, its list in three columns and the buttons show"

# The input line has the focus first: typing shows the text and moves the cursor.
t send-keys -t main -l "hello world"
wait_until "the input line should show the typed text" row_shows 5 "║   hello world   "
wait_until "the cursor should follow the text" cursor_at 25 5
echo "ok: typing into the input line"

# Tab moves to the list; keys move its focus; moving past the last visible item scrolls by a
# column; a letter jumps to the first item that begins with it and scrolls back.
press Tab alpha
press Down bravo
press Right hotel
press End romeo
press Down sierra
expect_list_from 6
press c charlie
expect_list_from 0
wait_until "the cursor should stand after the matched letter" cursor_at 15 10
echo "ok: the list scrolls and the type-ahead cursor shows"

# Shift+Tab goes back to the input line; a click on an item focuses the list and that item.
t send-keys -t main BTab
wait_until "Shift+Tab should leave the list" focus_is ""
wait_until "the cursor should be back in the input line" cursor_at 25 5
where=$(locate " kilo ") || fail "kilo should be on the screen"
click $((${where% *} + 1)) "${where#* }"
wait_until "the click should focus kilo" focus_is kilo
echo "ok: a click focuses the list and the item under the mouse"

# Enter presses the default button.
t send-keys -t main Enter
expect_result "ok|hello world|kilo"

# Esc alone (told from Alt+key by its timeout) cancels.
start_probe cancel
t send-keys -t cancel Escape
expect_result "cancel||alpha"
