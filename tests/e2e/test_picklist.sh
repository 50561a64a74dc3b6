#!/usr/bin/env bash
# End to end in tmux: the picklist command in a pipeline on a real terminal. A single pick from
# arguments, a multi pick from a slow pipe (the progress line, --delimiter, --print0, escaped
# bytes), Esc, empty input, Ctrl+C and SIGINT, each with its exit status and its output.
# Usage: test_picklist.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PICKLIST="$2/../picker/picklist"
require_tmux
require_program "$PICKLIST"
start_server


# Single pick from the arguments, sorted: cherry apple banana shows apple first.
start_app single 80 25 "$PICKLIST" --title Fruit cherry apple banana
wait_for_text single "Fruit"
wait_for_text single "apple"
send_keys single Down Enter
ended_with single 0
output_is single 'banana\n'
echo "ok: a single pick from the arguments"

# A multi pick from a pipe that pauses: the list shows while it is read, the frame saying so,
# with the Text before ":" and the bad byte escaped; the last item joins when it comes; the
# Values come out NUL-terminated. Without the filter line Space marks.
start_pipeline multi \
    '{ printf "b:two\nbad\377:raw\001\na:one\n"; sleep 2; printf "c:three\n"; } |
     "$0" --no-filter --multi -d : --print0 --header Name --footer "Space marks"'
wait_for_text multi "(reading)"
wait_for_text multi 'bad\xFF'
not_reading() { ! screen_has multi "(reading)"; }
wait_until "the reading should end" not_reading
screen_has multi " c " || fail "the last item should show"
# List order a, b, bad, c: mark a, skip b, mark bad; keys arrive in order.
send_keys multi Space Down Space Enter
ended_with multi 0
output_is multi 'one\0raw\001\0'
echo "ok: a multi pick from a pipe with --delimiter and --print0"

# NUL-separated items from a pipe (find -print0 | picklist -0): a newline is part of an item.
start_pipeline nul 'printf "one two\0three\nfour\0five" | "$0" --no-filter -0'
wait_for_text nul 'three\x0Afour'
screen_has nul "five" || fail "the last item needs no NUL"
send_keys nul Down Down Enter
ended_with nul 0
output_is nul 'three\nfour\n'
echo "ok: -0 reads NUL-separated items from a pipe"

# Esc cancels: status 1, nothing on standard output.
start_app esc 80 25 "$PICKLIST" one two
wait_for_text esc "one"
send_keys esc Escape
ended_with esc 1
[ ! -s "$E2E_WORK/esc.out" ] || fail "Esc should write nothing"
echo "ok: Esc cancels with status 1"

# Empty input: a message, status 1, no dialog.
start_pipeline empty 'printf "\n\n" | "$0"'
ended_with empty 1
[ ! -s "$E2E_WORK/empty.out" ] || fail "empty input should write nothing"
grep -q "no items" "$E2E_WORK/empty.err" || fail "empty input should say so"
echo "ok: empty input says so with status 1"

# Ctrl+C and SIGINT end it as an interrupt: the shell around it sees 130.
start_pipeline ctrlc '"$0" one two; echo "status $?" >&2'
wait_for_text ctrlc "one"
send_keys ctrlc C-c
wait_until "Ctrl+C should end picklist" grep -q "status" "$E2E_WORK/ctrlc.err"
grep -q "status 130" "$E2E_WORK/ctrlc.err" || fail "Ctrl+C: $(cat "$E2E_WORK/ctrlc.err")"
[ "$(pane ctrlc '#{alternate_on}')" = 0 ] || fail "Ctrl+C left the alternate screen on"
echo "ok: Ctrl+C ends with status 130"

start_pipeline sigint '"$0" one two; echo "status $?" >&2'
wait_for_text sigint "one"
program=$(pgrep -P "$(pane sigint '#{pane_pid}')")
kill -INT "$program"
wait_until "SIGINT should end picklist" grep -q "status" "$E2E_WORK/sigint.err"
grep -q "status 130" "$E2E_WORK/sigint.err" || fail "SIGINT: $(cat "$E2E_WORK/sigint.err")"
[ "$(pane sigint '#{alternate_on}')" = 0 ] || fail "SIGINT left the alternate screen on"
[ ! -s "$E2E_WORK/sigint.out" ] || fail "SIGINT should write nothing"
echo "ok: SIGINT ends with status 130 and the terminal restored"
