#!/usr/bin/env bash
# End to end in tmux: picklist-demo --filter gives Test2 a filter line; typing narrows the
# files, Tab marks, Enter writes the mark; an unknown option is refused.
# Usage: test_demo_filter.sh <picklist-demo> [folder of the probe programs, unused]
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROGRAM=$(realpath "$1")
require_tmux
require_program "$PROGRAM"
start_server

FIXTURE=$E2E_WORK/files
mkdir "$FIXTURE"
touch "$FIXTURE/README.TXT" "$FIXTURE/MAKEFILE" "$FIXTURE/NOTES.TXT"
cd "$FIXTURE"

no_counter() { ! screen_has demo "marked"; }

start_app demo 80 25 "$PROGRAM" --filter
wait_for_text demo "Tests"
send_keys demo F4
wait_for_text demo "3/3 · 0 marked"
send_keys demo T X T
wait_for_text demo "2/3 · 0 marked"
send_keys demo Down Tab
wait_for_text demo "2/3 · 1 marked"
send_keys demo Enter
wait_until "the dialog should close" no_counter
send_keys demo M-x
wait_for_exit demo
grep -qx " README.TXT" "$E2E_WORK/demo.out" || fail "the marked file should be written"
echo "ok: Test2 with a filter line narrows, marks and writes"

if "$PROGRAM" --bogus 2>"$E2E_WORK/bogus.err"; then fail "--bogus should be refused"; fi
grep -q "usage" "$E2E_WORK/bogus.err" || fail "--bogus should show the usage"
echo "ok: an unknown option is refused"
