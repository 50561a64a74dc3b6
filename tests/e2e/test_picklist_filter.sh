#!/usr/bin/env bash
# End to end in tmux: picklist's filter line. A query narrows a million lines to those that
# hold it and Enter takes the first in text order; marks on items that the filter then hides
# are still written.
# Usage: test_picklist_filter.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PICKLIST="$2/../picker/picklist"
E2E_TIMEOUT=${E2E_TIMEOUT:-120}
require_tmux
require_program "$PICKLIST"
start_server

# Tall enough that the 19 lines fit in one column too, whatever layout the reading gave.
start_app query 80 30 sh -c 'seq 1000000 | "$0" --query 99999' "$PICKLIST"
wait_for_text query "19/1000000"
for n in 99999 199999 299999 399999 499999 599999 699999 799999 899999 \
    999990 999991 999992 999993 999994 999995 999996 999997 999998 999999; do
    wait_for_text query " $n "
done
# The 19 items and the filter line.
[ "$(count_on_screen query 9999)" = 20 ] || fail "only the 19 lines with 99999 should show"
send_keys query Enter
expect_result query 199999

start_app marks 60 20 sh -c 'printf "apple\nbanana\ncherry\n" | "$0" --multi' "$PICKLIST"
wait_for_text marks "3/3 · 0 marked"
send_keys marks a
wait_for_text marks "2/3 · 0 marked"
send_keys marks Tab Tab
wait_for_text marks "2/3 · 2 marked"
send_keys marks zzz
wait_for_text marks "0/3 · 2 marked"
send_keys marks Enter
expect_result marks "apple
banana"
