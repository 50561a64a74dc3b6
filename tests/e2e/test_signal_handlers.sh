#!/usr/bin/env bash
# End to end in tmux: a program with a SIGTERM handler of its own runs the toolkit on the
# terminal and gets SIGTERM; its handler runs after the terminal was restored, and the program
# goes on to end well, with the alternate screen left.
# Usage: test_signal_handlers.sh <demo program> <folder of the probe programs>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

PROBE="$2/sigterm_probe"
require_tmux
require_program "$PROBE"
start_server

start_app term 80 25 "$PROBE"
wait_for_text term "░░░░"
kill -TERM "$(pane term '#{pane_pid}')"
expect_result term "handler ran after the restore"
