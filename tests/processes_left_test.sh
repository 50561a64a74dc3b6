#!/usr/bin/env bash
# The last test of a run: fails when a process that a test of this run started is still there
# (a tmux server, a GNU screen session, a sleep), then ends those processes. Every test of the
# run has TUI_TEST_RUN, a mark of its own run, in its environment; processes of other runs and
# of the machine have another mark or none.
set -euo pipefail

[ -n "${TUI_TEST_RUN:-}" ] || { echo "FAIL: TUI_TEST_RUN is not set: not run by ctest"; exit 1; }
mark="TUI_TEST_RUN=$TUI_TEST_RUN"

# Whether PID runs under ctest, this script's parent (this script's own commands, a test still
# running), or is gone. What a test leaves behind has left ctest's tree (a detached session,
# a daemon).
under_ctest() {
    local pid=$1 stat
    while [ "$pid" -gt 1 ]; do
        [ "$pid" = "$PPID" ] && return 0
        { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || return 0
        stat=${stat##*) }  # after the command name, which may hold blanks and parentheses
        stat=${stat#* }
        pid=${stat%% *}
    done
    return 1
}

# The marked processes, one pid a line.
marked() {
    local file pid
    # One grep reads every environment; those of processes gone meanwhile or out of reach fail.
    for file in $(grep -lzxF "$mark" /proc/[0-9]*/environ 2>/dev/null); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        under_ctest "$pid" || echo "$pid"
    done
}

# A process that a test ended may take a moment to go (a GNU screen session quitting).
left=$(marked)
for ((tries = 0; tries < 50 && ${#left} > 0; tries++)); do
    sleep 0.1
    left=$(marked)
done
[ -z "$left" ] && { echo "ok: no process of this test run is left"; exit 0; }

echo "FAIL: processes started by the tests are still there:"
for pid in $left; do
    echo "  $pid: $({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null || echo gone)"
done
# shellcheck disable=SC2086  # one pid a word
kill $left 2>/dev/null || true
sleep 1
# shellcheck disable=SC2086
kill -KILL $left 2>/dev/null || true
exit 1
