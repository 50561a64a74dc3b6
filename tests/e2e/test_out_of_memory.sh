#!/usr/bin/env bash
# Out of memory under a low ulimit -v, without a terminal: eight threads of a probe running out
# at once, and the pick command reading more input than it may hold. Each says "out of memory"
# once on standard error and exits with status 2. Then the pick command on a terminal in tmux,
# running out while its progress line shows: the line goes, the error's line takes its place.
# Usage: test_out_of_memory.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROBE="$2/out_of_memory_probe"
PICKLIST="$2/../picker/picklist"
require_program "$PROBE"
require_program "$PICKLIST"
require_tmux
if [ "$("$PROBE" --sanitized)" = yes ]; then
    echo "SKIP: the address sanitizer cannot start under a low ulimit -v"
    exit "$E2E_SKIP"
fi
start_server
LIMIT_KB=400000  # room for the eight threads' stacks, little for their blocks

# runs_out NAME EXPECTED-LINE COMMAND...: the command under the limit, without a terminal.
runs_out() {
    local name=$1 line=$2 status=0
    shift 2
    (ulimit -v "$LIMIT_KB" && exec setsid "$@") </dev/null >"$E2E_WORK/$name.out" \
        2>"$E2E_WORK/$name.err" || status=$?
    [ "$status" = 2 ] || fail "$name ended with status $status: $(head -c 500 "$E2E_WORK/$name.err")"
    [ "$(cat "$E2E_WORK/$name.err")" = "$line" ] ||
        fail "$name wrote '$(head -c 500 "$E2E_WORK/$name.err")' on standard error, not '$line'"
    echo "ok: $name: $line"
}

runs_out probe "out_of_memory_probe: out of memory" "$PROBE"
# Lines of 100 bytes, far more than the limit holds.
runs_out picklist "picklist: out of memory" \
    bash -c 'yes "$(printf "%099d" 0)" | head -c 2000000000 | "$1"' _ "$PICKLIST"

# On a terminal: --exit-0 reads the whole input before the dialog, with the progress line. The
# flood starts once the line shows (the test writes to the fifo), so the end comes while it does.
mkfifo "$E2E_WORK/go"
t new-session -d -s shell -x 80 -y 24 "env PS1='$ ' bash --norc --noprofile"
E2E_LAST=shell
send_keys shell "P=$(printf %q "$PICKLIST") G=$(printf %q "$E2E_WORK/go")" Enter
send_keys shell 'flood() { echo a; read -r _ <"$G"; yes "$(printf %099d 0)" | head -c 2000000000; }' Enter
send_keys shell "clear; flood | (ulimit -v $LIMIT_KB && exec \"\$P\" --exit-0); echo status \$?" Enter
wait_for_text shell "picklist: reading standard input... 1 item"
echo go >"$E2E_WORK/go"
wait_for_text shell "status 2"
# From the top (clear took the command's row): the error's line, the status and the prompt.
after=$(capture shell | sed 's/ *$//' | sed -n '1,3p')
[ "$after" = "$(printf 'picklist: out of memory\nstatus 2\n$')" ] ||
    fail "the progress line should give way to the error's line, not stay: $after"
echo "ok: out of memory on a terminal leaves the error's line where the progress line was"
