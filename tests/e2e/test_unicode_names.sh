#!/usr/bin/env bash
# End to end in tmux: a directory of names in several scripts, an emoji, a combining accent, a
# bidirectional override and a byte that is not UTF-8. Test2's three columns line up on the
# screen; a CJK file picked in Test1 comes out as itself; the override and the invalid byte
# show and come out as escapes; neither the terminal nor standard output get a control code.
# Usage: test_unicode_names.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "$1")
require_tmux
require_program "$PROGRAM"
start_server

# Twenty ASCII names fill the first column and push the others into the second and third. In
# Text order (byte order): the ASCII names and the escaped ones, then Greek, Cyrillic, CJK and
# the emoji, as Test2 writes them.
FIXTURE=$E2E_WORK/files
mkdir "$FIXTURE"
cd "$FIXTURE"
FILLERS=()
for ((i = 1; i <= 20; i++)); do FILLERS+=("$(printf 'FILE%02d' $i)"); done
touch "${FILLERS[@]}" "Ελληνικά.md" "Ωμέγα.dat" "Отчёт.txt" "Привет.doc" "日本語.txt" "東京.jpg" \
    "😀.png" $'cafe\u0301.txt' $'a\u202Egpj.exe' $'bad\xff.txt'
TEXTS=("${FILLERS[@]/#/ }" ' a\u{202E}gpj.exe' ' bad\xFF.txt' $' cafe\u0301.txt' " Ελληνικά.md"
    " Ωμέγα.dat" " Отчёт.txt" " Привет.doc" " 日本語.txt" " 東京.jpg" " 😀.png")
CJK_INDEX=27  # of 日本語.txt
OUT=$E2E_WORK/names.out

# Test2's dialog is centred at (10, 3); its list box fills rows 4 to 17.
LIST_TOP=4
LIST_BOTTOM=17
# Test1's dialog is centred at (22, 5); its file row's input line is on row 7.
FILE_ROW=7

# The display columns of some text: wide characters count two, combining marks none.
columns_of() { printf '%s' "$1" | wc -L; }

# The screen columns of the dividers on row Y, as one line.
divider_columns() {
    local line rest columns=() prefix
    line=$(row names "$1")
    rest=$line
    while [[ $rest == *"│"* ]]; do
        prefix=${line:0:$((${#line} - ${#rest}))}${rest%%"│"*}
        columns+=("$(columns_of "$prefix")")
        rest=${rest#*"│"}
    done
    echo "${columns[*]}"
}

row_has() { grep -qF -- "$2" <<<"$(row names "$1")"; }
output_lines() { [ -f "$OUT" ] && [ "$(wc -l <"$OUT")" -eq "$1" ]; }
no_dialog() { ! screen_has names " Test "; }

start_app names 80 25 "$PROGRAM"
wait_for_text names " Tests "

echo "Test2: the columns line up"
send_keys names F4
wait_for_text names " 😀.png"
first=$(divider_columns $LIST_TOP)
[ "$(wc -w <<<"$first")" -eq 2 ] || fail "row $LIST_TOP should have two dividers, not '$first'"
for ((y = LIST_TOP; y <= LIST_BOTTOM; y++)); do
    [ "$(divider_columns $y)" = "$first" ] ||
        fail "the dividers of row $y stand at '$(divider_columns $y)', not at '$first'"
done
echo "ok: dividers at columns $first on rows $LIST_TOP to $LIST_BOTTOM"
for text in "${TEXTS[@]}"; do screen_has names "$text" || fail "'$text' should show"; done
! screen_has names $'\u202E' || fail "the override itself should never reach the terminal"
echo "ok: names as themselves, the override and the invalid byte as escapes"
send_keys names C-Space Enter
wait_until "Test2 should write the focused file and all files marked" output_lines 31
wait_until "Test2 should close" no_dialog

echo "Test1: a CJK file picked"
send_keys names F3
wait_until "Test1 should open" row_has 5 "═ Test ═"
send_keys names Up
wait_until "the pick dialog should open" row_has $((FILE_ROW + 1)) "╔═[■]"
for ((i = 0; i < CJK_INDEX; i++)); do send_keys names Down; done
send_keys names Enter
wait_until "the input line should show 日本語" row_has $FILE_ROW "日本語"
send_keys names Enter
wait_until "Test1 should write its line" output_lines 32
send_keys names M-x
wait_for_exit names

printf '%s\n' "${TEXTS[0]} pos in col 0" "${TEXTS[@]}" " 日本語.txt  日本語 32" >"$E2E_WORK/expected"
diff "$E2E_WORK/expected" "$OUT" || fail "the output differs from the expected lines (< expected)"
iconv -f UTF-8 -t UTF-8 "$OUT" >/dev/null || fail "the output is not valid UTF-8"
LC_ALL=C tr -d '\000-\011\013-\037\177' <"$OUT" | cmp -s - "$OUT" ||
    fail "the output holds a control byte"
echo "ok: the output as on the screen, valid UTF-8 without a control byte"
