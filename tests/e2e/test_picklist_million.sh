#!/usr/bin/env bash
# End to end in tmux: picklist with a million lines from a pipe. The first frame appears,
# once all have come Ctrl+PgDn reaches the last line, and Enter writes that line.
# Usage: test_picklist_million.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PICKLIST="$2/../picker/picklist"
E2E_TIMEOUT=${E2E_TIMEOUT:-120}
require_tmux
require_program "$PICKLIST"
start_server

start_app million 80 25 sh -c 'seq -w 1000000 | sed "s/^/line /" | "$0" --title Million' \
    "$PICKLIST"
wait_for_text million "line 0000001"
wait_for_text million "Million"
# The list shows while the lines come; the last one is last once they have all come.
not_reading() { ! screen_has million "(reading)"; }
wait_until "the reading should end" not_reading
send_keys million C-PgDn
wait_for_text million "line 1000000"
send_keys million Enter
wait_for_exit million
out=$(cat "$E2E_WORK/million.out")
[ "$out" = "line 1000000" ] || fail "picklist wrote '$out', not 'line 1000000'"
echo "ok: a million lines, the last one reached and written"
