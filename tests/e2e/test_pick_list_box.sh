#!/usr/bin/env bash
# End to end in tmux: Space, Ctrl+Space, Shift+Space and Alt+Space change the check marks of a
# multi-select pick list box on a real terminal; the marked items come out on standard output.
# Usage: test_pick_list_box.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROBE="$2/pick_probe"
require_tmux
require_program "$PROBE"
start_server

marks() { count_on_screen probe '√'; }
has_marks() { [ "$(marks)" -eq "$1" ]; }

# One key and the number of marks it must leave on the screen.
press() {
    local key=$1 expected=$2
    send_keys probe "$key"
    wait_until "$key should leave $expected marks" has_marks "$expected"
    echo "ok: $key -> $expected marks"
}

start_app probe 80 25 "$PROBE"
wait_for_text probe "Item 12"
has_marks 0 || fail "no item should be marked at start"

press Space 1      # marks Item 01, focus to Item 02
press C-Space 12   # Ctrl+Space marks all
press S-Space 0    # Shift+Space clears all
press Space 1      # marks Item 02, focus to Item 03
press C-Space 12
press M-Space 0    # Alt+Space clears all
press Space 1      # marks Item 03

send_keys probe Escape
expect_result probe "Item 03"
