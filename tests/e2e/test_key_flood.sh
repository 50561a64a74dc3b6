#!/usr/bin/env bash
# End to end in tmux: 10,000 Downs sent at once to Test2 on 10,010 files, with the program
# sharing its processor with four busy processes, and stopped after the first half went out
# and continued after the second: every Down arrives (OK then writes the item 10,000 places
# down) and none turns into Esc or text (the dialog stays until the Enter after them).
# Usage: test_key_flood.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
# shellcheck source=tests/e2e/key_flood.sh
. "$(dirname "$0")/key_flood.sh"

PROGRAM=$(realpath "$1")
require_tmux
require_program "$PROGRAM"
start_server

DOWNS=10000
make_numbered_files "$E2E_WORK/files" $((DOWNS + 10))
cd "$E2E_WORK/files"

start_app flood 80 25 taskset -c "$FLOOD_CPU" "$PROGRAM"
wait_for_text flood " Tests "
open_test2 flood
start_busy 4
flood flood $DOWNS 1 >/dev/null
echo "sent $DOWNS Downs with a stop and continue in the middle"
E2E_TIMEOUT=$((E2E_TIMEOUT * 6)) wait_until "OK should write the item $DOWNS places down" \
    output_has "$E2E_WORK/flood.out" "$(focus_line $DOWNS)"
stop_busy
send_keys flood M-x
wait_for_exit flood
echo "ok: all $DOWNS Downs arrived"
