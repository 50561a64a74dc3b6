#!/usr/bin/env bash
# End to end in tmux: the controls probe's input line, three-column list and buttons on a real
# terminal, driven by keys and an SGR mouse click, checked on the screen and on standard output.
# Usage: test_controls.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROBE="$2/controls_probe"
require_tmux
require_program "$PROBE"
start_server

# The list as the probe fills it, in order, and where it stands on the 80 x 25 screen: the
# dialog is centred at (10, 3), the list's first row is screen row 8 and it has 6 rows.
NAMES=(alpha bravo charlie delta echo foxtrot golf hotel india juliett
       kilo lima mike november oscar papa quebec romeo sierra tango)
LIST_Y=8
LIST_ROWS=6

# focused_item NAME: the text drawn white on green (the focused item of a focused list) in the
# list's rows, padding trimmed; empty while the list does not have the focus. Colours of the
# 256-colour palette count as the 16 colours they stand for.
focused_item() {
    capture "$1" -e | awk -v first="$((LIST_Y + 1))" \
        -v last="$((LIST_Y + LIST_ROWS))" '
        BEGIN {
            split("16 124 34 130 19 127 37 248 240 203 83 227 63 207 87 231", palette, " ")
            for (k = 1; k <= 16; k++) ansi[palette[k]] = k - 1
        }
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
                        if ((c == 38 || c == 48) && codes[j + 1] == 5) {
                            a = ansi[codes[j + 2] + 0]
                            c = (c == 38 ? 30 : 40) + (a >= 8 ? 60 + a - 8 : a)
                            j += 2
                        }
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

focus_is() { [ "$(focused_item "$1")" = "$2" ]; }
row_shows() { grep -qF -- "$3" <<<"$(row "$1" "$2")"; }
cursor_at() { [ "$(pane "$1" '#{cursor_x},#{cursor_y}')" = "$2,$3" ]; }

# list_row TOP R: row R of the list while TOP is the first item shown. The columns hold
# TOP + R, TOP + R + 6 and TOP + R + 12, each a blank, 16 cells of text and a divider (the last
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

# expect_list_from NAME TOP: the list shows the items from TOP on.
expect_list_from() {
    local r text
    for ((r = 0; r < LIST_ROWS; r++)); do
        text=$(list_row "$2" "$r")
        wait_until "list row $r should read '$text'" row_shows "$1" $((LIST_Y + r)) "$text"
    done
}

# press NAME KEY ITEM: sends the key and waits until the list's focused item is ITEM.
press() {
    send_keys "$1" "$2"
    wait_until "$2 should focus '$3'" focus_is "$1" "$3"
    echo "ok: $2 focuses $3"
}

# What the dialog shows at the start: frame, list, buttons and the scroll bar.
start_app main 80 25 "$PROBE"
wait_for_text main "═ Probe ═"
wait_until "the close icon should show" row_shows main 3 "╔═[■]═"
expect_list_from main 0
wait_until "the button faces should show" row_shows main 16 "OK    ▄     Cancel  ▄"
wait_until "the button shadows should show" row_shows main 17 " ▀▀▀▀▀▀▀▀▀▀▀   ▀▀▀▀▀▀▀▀▀▀▀"
wait_until "the scroll bar should show" row_shows main 20 "╚═◄■▒"
screen_has main "<empty>" && fail "a filled list should not show <empty>"
screen_has main "sierra" && fail "sierra should start out of sight"
[ -z "$(focused_item main)" ] || fail "the list should not start with the focus"
echo "ok: the dialog, its list in three columns and the buttons show"

# The input line has the focus first: typing shows the text and moves the cursor.
send_keys main -l "hello world"
wait_until "the input line should show the typed text" row_shows main 5 "║   hello world   "
wait_until "the cursor should follow the text" cursor_at main 25 5
echo "ok: typing into the input line"

# Tab moves to the list; keys move its focus; moving past the last visible item scrolls by a
# column; a letter jumps to the first item that begins with it and scrolls back.
press main Tab alpha
press main Down bravo
press main Right hotel
press main End romeo
press main Down sierra
expect_list_from main 6
press main c charlie
expect_list_from main 0
wait_until "the cursor should stand after the matched letter" cursor_at main 15 10
echo "ok: the list scrolls and the type-ahead cursor shows"

# Shift+Tab goes back to the input line; a click on an item focuses the list and that item.
send_keys main BTab
wait_until "Shift+Tab should leave the list" focus_is main ""
wait_until "the cursor should be back in the input line" cursor_at main 25 5
where=$(locate main " kilo ") || fail "kilo should be on the screen"
click main $((${where% *} + 1)) "${where#* }"
wait_until "the click should focus kilo" focus_is main kilo
echo "ok: a click focuses the list and the item under the mouse"

# Enter presses the default button.
send_keys main Enter
expect_result main "ok|hello world|kilo"

# Esc alone (told from Alt+key by its timeout) cancels.
start_app cancel 80 25 "$PROBE"
wait_for_text cancel "═ Probe ═"
send_keys cancel Escape
expect_result cancel "cancel||alpha"

# Text of any script: typed characters and a bracketed paste reach the input line as UTF-8;
# Left and Backspace take whole characters, and the cursor stands after the columns before it.
start_app text 80 25 "$PROBE"
wait_for_text text "═ Probe ═"
send_keys text -l "Жук 日本語"
wait_until "the typed text should show" row_shows text 5 "║   Жук 日本語   "
wait_until "the cursor should stand after 10 columns" cursor_at text 24 5
send_keys text Left BSpace
wait_until "Backspace should take 本 whole" row_shows text 5 "║   Жук 日語   "
wait_until "the cursor should stand after 日" cursor_at text 20 5
echo "ok: typing and editing text of any script"
send_keys text End
t set-buffer -- " ✓é"
t paste-buffer -p -t text
wait_until "the pasted text should show" row_shows text 5 "║   Жук 日語 ✓é   "
echo "ok: pasting UTF-8 text"
send_keys text Enter
expect_result text "ok|Жук 日語 ✓é|alpha"
