#!/usr/bin/env bash
# End to end in tmux: picklist as a shell user meets it in the first minute. Marks beside the
# text, type-ahead that reaches lower-case items, the three orders, a small dialog with whole
# buttons and the key hints, -0, --select-1 and --exit-0, a closed standard output (also for
# the demonstration program), a reader that is gone, Ctrl+Z and fg, and the progress line
# gone after Ctrl+C.
# Usage: test_picklist_shell.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

DEMO=$1
PICKLIST="$2/../picker/picklist"
require_tmux
require_program "$PICKLIST"
require_program "$DEMO"
start_server


# Nothing but blanks on the screen. A dead pane shows nothing in tmux, so the shell around
# the program stays: the script ends in "exec sleep 60".
screen_blank() { [ -z "$(capture "$1" | tr -d ' \n')" ]; }

# status_is NAME STATUS: the status that the script wrote as "status N" on standard error.
status_is() {
    E2E_LAST=$1
    wait_until "$1 should end" grep -q "^status" "$E2E_WORK/$1.err"
    grep -qx "status $2" "$E2E_WORK/$1.err" || fail "$1: $(cat "$E2E_WORK/$1.err")"
}
STATUS='; echo "status $?" >&2; exec sleep 60'

# Marked items show every letter: the check mark stands in the blank before the text.
start_app marks 80 25 "$PICKLIST" --no-filter --multi README.md banana bat cat
wait_for_text marks "README.md"
send_keys marks Space Space Space Space
for text in "√banana" "√bat" "√cat" "√README.md"; do
    wait_for_text marks "$text"
done
screen_has marks "Enter Take  Space Mark  Ctrl+Space All  Alt+Space None  Esc Cancel" ||
    fail "the multi-select key hints should show"
send_keys marks Enter
ended_with marks 0
output_is marks 'banana\nbat\ncat\nREADME.md\n'
echo "ok: marks beside every letter, the key hints"

# Type-ahead finds lower-case items in a list sorted without regard to case.
start_app branches 80 25 "$PICKLIST" --no-filter feature/login fix/crash main release wip
wait_for_text branches "release"
send_keys branches r e Enter
ended_with branches 0
output_is branches 'release\n'
start_pipeline fruit 'printf "apple\nbanana\ncherry\nDelta\n" | "$0" --no-filter'
wait_for_text fruit "Delta"
send_keys fruit c Enter
ended_with fruit 0
output_is fruit 'cherry\n'
echo "ok: type-ahead takes release and cherry"

# --sort=none keeps the input's order; --sort=natural puts file2 before file10.
start_app none 80 25 "$PICKLIST" --sort=none c a b
wait_for_text none "b"
send_keys none Enter
ended_with none 0
output_is none 'c\n'
start_app natural 80 25 "$PICKLIST" --sort=natural file10 file2 file1
wait_for_text natural "file10"
send_keys natural Down Enter
ended_with natural 0
output_is natural 'file2\n'
echo "ok: --sort=none and --sort=natural"

# Three short items: a small dialog with both buttons whole, the single-mode hints.
start_app small 80 25 "$PICKLIST" bat cat dog
wait_for_text small "dog"
for text in "Select" "Cancel" "Enter Take  Esc"; do
    screen_has small "$text" || fail "'$text' should show whole"
done
dialog_rows=$(capture small | grep -c '║')
((dialog_rows < 15)) || fail "three items should give a small dialog, not $dialog_rows rows"
send_keys small Escape
ended_with small 1
echo "ok: three short items show both buttons whole in a small dialog"

# A closed standard output is an error before anything reaches the terminal.
start_pipeline closed '"$0" a >&-'"$STATUS"
status_is closed 2
grep -q "standard output is closed" "$E2E_WORK/closed.err" || fail "no message for >&-"
screen_blank closed || fail ">&- should leave the screen blank"
start_app demo_closed 80 25 sh -c '"$0" >&-'"$STATUS" "$DEMO"
status_is demo_closed 2
grep -q "standard output is closed" "$E2E_WORK/demo_closed.err" || fail "the demo: no message"
screen_blank demo_closed || fail "the demo with >&- should leave the screen blank"
echo "ok: >&- gives status 2 and nothing on the screen, for the demo too"

# A closed standard input, with no items as arguments, says so; so does help that cannot be
# written.
start_pipeline closed_in '"$0" <&-'"$STATUS"
status_is closed_in 2
grep -q "standard input is closed" "$E2E_WORK/closed_in.err" || fail "no message for <&-"
screen_blank closed_in || fail "<&- should leave the screen blank"
start_pipeline full_help '"$0" --help >/dev/full'"$STATUS"
status_is full_help 2
echo "ok: <&- and help into a full disk give status 2"

# -0 reads NUL-ended items from a pipe: "b c" is one item.
start_pipeline read0 'printf "a\0b c\0" | "$0" -0'
wait_for_text read0 "b c"
send_keys read0 Down Enter
ended_with read0 0
output_is read0 'b c\n'
echo "ok: -0 from a pipe gives two items"

# --select-1 takes the only item without a dialog; --exit-0 says nothing about no items.
start_pipeline select1 '"$0" --select-1 only'"$STATUS"
status_is select1 0
output_is select1 'only\n'
screen_blank select1 || fail "--select-1 should show no dialog"
start_pipeline exit0 'printf "" | "$0" --exit-0'
ended_with exit0 1
[ ! -s "$E2E_WORK/exit0.err" ] || fail "--exit-0 should write no message"
echo "ok: --select-1 and --exit-0"

# A reader that is gone: SIGPIPE ends it, status 141 for the shell, no message; also when the
# shell had it ignore SIGPIPE.
for trap in "" "trap '' PIPE;"; do
    start_app pipe 80 25 bash -c "$trap"' "$0" one | true; echo "status ${PIPESTATUS[0]}" >&2' \
        "$PICKLIST"
    wait_for_text pipe "one"
    send_keys pipe Enter
    wait_until "the pipeline should end" grep -q "status" "$E2E_WORK/pipe.err"
    grep -qx "status 141" "$E2E_WORK/pipe.err" || fail "$trap a gone reader: $(cat "$E2E_WORK/pipe.err")"
    t kill-session -t pipe
done
echo "ok: a gone reader ends it with status 141 and no message"

# Ctrl+Z suspends to the shell; fg brings the dialog back.
# An interactive shell on the pane itself, so that it has job control.
E2E_LAST=job
t new-session -d -s job -x 80 -y 25 \
    "TERM=tmux-256color PS1='$ ' exec bash --norc --noprofile -i"
wait_for_text job '$'
send_keys job "\"$PICKLIST\" one two > \"$E2E_WORK/job.result\"" Enter
wait_for_text job "two"
send_keys job C-z
wait_for_text job "Stopped"
[ "$(pane job '#{alternate_on}')" = 0 ] || fail "Ctrl+Z should give the terminal back"
send_keys job fg Enter
wait_for_text job "Enter Take"
[ "$(pane job '#{alternate_on}')" = 1 ] || fail "fg should bring the dialog back"
send_keys job Down Enter
wait_until "picklist should write after fg" grep -qx two "$E2E_WORK/job.result"
send_keys job 'echo "status $?"' Enter
wait_for_text job "status 0"
echo "ok: Ctrl+Z and fg come back to the dialog"

# SIGINT while the input is read: the progress line goes with the program. --select-1 reads
# all the input before the dialog (without it the dialog shows the lines as they come).
# The shell waits for the writer, so the pane stays alive.
start_pipeline progress '{ printf "a\n"; exec sleep 60; } | "$0" --select-1'
wait_for_text progress "picklist: reading standard input... 1 item"
shell=$(pane progress '#{pane_pid}')
kill -INT "$(pgrep -x -P "$shell" picklist)"
wait_until "SIGINT should end picklist" eval '! pgrep -x -P "$shell" picklist >/dev/null'
# tmux may show the last bytes a moment later.
wait_until "the progress line should be erased" screen_blank progress
echo "ok: the progress line is erased by SIGINT"
