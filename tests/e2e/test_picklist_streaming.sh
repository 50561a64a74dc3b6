#!/usr/bin/env bash
# End to end in tmux: picklist shows lines while it still reads them. The first line of a slow
# producer shows within a second with the reading mark, the next joins later; Enter before
# the end takes the focused line at once.
# Usage: test_picklist_streaming.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PICKLIST="$2/../picker/picklist"
require_tmux
require_program "$PICKLIST"
start_server

within_a_second() {
    local deadline=$((SECONDS + 1)) what=$2
    until screen_has "$1" "$what"; do
        ((SECONDS <= deadline)) || fail "'$what' should show within a second"
        sleep 0.02
    done
}

not_reading() { ! screen_has "$1" "(reading)"; }

start_app slow 80 25 sh -c '(echo first; sleep 3; echo second) | "$0"' "$PICKLIST"
wait_for_text slow "picklist"
within_a_second slow " first "
screen_has slow "(reading)" || fail "the frame should say that reading goes on"
screen_has slow " second " && fail "second should not show before it is written"
wait_for_text slow " second "
wait_until "the reading mark should go" not_reading slow
send_keys slow Down Enter
expect_result slow second

# Enter while the producer still writes: the focused line, and picklist ends at once (the
# session waits for picklist alone, not for the producer).
start_app early 80 25 bash -c '"$0" < <(echo one; echo two; sleep 30; echo three)' "$PICKLIST"
wait_for_text early " two "
send_keys early Down Enter
expect_result early two
