#!/usr/bin/env bash
# End to end in tmux: the example programs on the real terminal. The colour picker prints the
# colour picked with Up, Down and Enter; the marked items example prints the items marked
# with Space, less the one deleted, after Enter; the first program prints the colour taken
# with Down and Enter.
# Usage: examples.sh <colour-picker program> <marked-items program> <first-pick program>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

require_tmux
require_program "$1"
require_program "$2"
require_program "$3"
start_server

start_app colour 80 25 "$1"
wait_for_text colour "Colour"
send_keys colour Up
wait_for_text colour "Green"
send_keys colour Down Enter
wait_until "the input line should hold Green" \
    eval '[ "$(count_on_screen colour Green)" = 1 ] && ! screen_has colour Blue'
send_keys colour Enter
expect_result colour "Green"

start_app marked 80 25 "$2"
wait_for_text marked "Space marks"
send_keys marked Space Space  # the first two in name order: Earth, Jupiter
send_keys marked M-d          # Delete: Mars goes, Mercury takes the focus
wait_until "Mars should leave the list" eval '! screen_has marked Mars'
send_keys marked Space Enter
expect_result marked $'Earth\nJupiter\nMercury'

start_app first 80 25 "$3"
wait_for_text first "Colour"
send_keys first Down Enter
expect_result first "Green"
