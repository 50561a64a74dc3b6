#!/usr/bin/env bash
# End to end in tmux: picklist --height draws in the bottom rows of the terminal, under the
# shell's earlier output, which stays on screen while it runs and after it; the prompt comes
# back on the line after the command.
# Usage: test_picklist_inline.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PICKLIST=$(realpath "$2/../picker/picklist")
require_tmux
require_program "$PICKLIST"
start_server

earlier_shown() {
    local i
    for i in 1 2 3 4 5 6 7 8 9 10; do screen_has "$1" "earlier $i" || return 1; done
}

t new-session -d -s shell -x 80 -y 24 "env PS1='$ ' bash --norc --noprofile"
E2E_LAST=shell
send_keys shell "clear; for i in 1 2 3 4 5 6 7 8 9 10; do echo earlier \$i; done" Enter
wait_until "the earlier output should show" earlier_shown shell
send_keys shell "seq 100 | $PICKLIST --height 10 >$E2E_WORK/inline.out; echo status \$?" Enter
wait_for_text shell "100/100"
earlier_shown shell || fail "the earlier output should stay above the band"
[ "$(pane shell '#{alternate_on}')" = 0 ] || fail "the band should be on the normal screen"
rows=$(capture shell | grep -n "picklist ═" | cut -d: -f1)
[ "$rows" = 15 ] || fail "the band's frame should start 10 rows from the bottom, not at row $rows"
send_keys shell Down Enter
wait_for_text shell "status 0"
earlier_shown shell || fail "the earlier output should stay after the run"
screen_has shell "picklist ═" && fail "the band should be cleared"
[ "$(cat "$E2E_WORK/inline.out")" = 10 ] || fail "picklist wrote '$(cat "$E2E_WORK/inline.out")'"
# The command's last line (grep counts from 1, row from 0), then the status right below it.
line=$(capture shell | grep -n "echo status" | cut -d: -f1)
[ "$(row shell "$line")" = "status 0" ] || fail "the status should follow the command line"
echo "ok: --height 10 under ten lines of earlier output keeps them, clears the band"
