#!/usr/bin/env bash
# Out of memory under a low ulimit -v, without a terminal: eight threads of a probe running out
# at once, and the pick command reading more input than it may hold. Each says "out of memory"
# once on standard error and exits with status 2.
# Usage: test_out_of_memory.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROBE="$2/out_of_memory_probe"
PICKLIST="$2/../picker/picklist"
require_program "$PROBE"
require_program "$PICKLIST"
if [ "$("$PROBE" --sanitized)" = yes ]; then
    echo "SKIP: the address sanitizer cannot start under a low ulimit -v"
    exit "$E2E_SKIP"
fi
start_work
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
