#!/usr/bin/env bash
# The key flood under load against the same flood undisturbed, end to end in tmux.
#
# Test2 on 100 thousand files (TUI_BENCH_MAX_FILES caps the count); 10,000 Downs and Enter
# are sent at once, the program pinned to one processor. Undisturbed: nothing else runs there.
# Under load: four busy processes share the processor, and the program is stopped after the
# first half of the flood went out and continued a while after the second. Each time is taken
# from the first Down to the line that OK writes, which also shows that every Down arrived;
# the time the program stayed stopped after the whole flood was sent is left out. Prints the
# best of three runs of each and their ratio (target: at most 1.5).
#
# Usage: bench/key_flood.sh <picklist-demo>
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/../tests/e2e/lib.sh"
# shellcheck source=tests/e2e/key_flood.sh
. "$(dirname "$0")/../tests/e2e/key_flood.sh"

PROGRAM=$(realpath "${1:?usage: bench/key_flood.sh <picklist-demo>}")
require_tmux
require_program "$PROGRAM"
start_server

DOWNS=10000
FILES=100000
if [ -n "${TUI_BENCH_MAX_FILES:-}" ] && ((TUI_BENCH_MAX_FILES < FILES)); then
    FILES=$TUI_BENCH_MAX_FILES
fi
((FILES > DOWNS)) || { echo "FAIL: the flood needs more than $DOWNS files"; exit 1; }
ROUNDS=3
TARGET=1.5
E2E_TIMEOUT=300

make_numbered_files "$E2E_WORK/files" "$FILES"
cd "$E2E_WORK/files"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# run NAME LOADED: one flood; sets TOOK to its time in ms without the stopped time. (Not in a
# subshell: the busy processes' cleanup belongs to this shell.)
TOOK=0
run() {
    local name=$1 loaded=$2 start stopped
    start_app "$name" 80 25 taskset -c "$FLOOD_CPU" "$PROGRAM"
    wait_for_text "$name" " Tests "
    open_test2 "$name"
    if [ "$loaded" = 1 ]; then start_busy 4; fi
    start=$(now_ms)
    stopped=$(flood "$name" $DOWNS "$loaded")
    until output_has "$E2E_WORK/$name.out" "$(focus_line $DOWNS)"; do
        (($(now_ms) - start < E2E_TIMEOUT * 1000)) || fail "not all $DOWNS Downs arrived"
        sleep 0.01
    done
    TOOK=$(($(now_ms) - start - stopped))
    stop_busy
    send_keys "$name" M-x
    wait_for_exit "$name" >/dev/null
}

best_quiet=
best_loaded=
for ((round = 0; round < ROUNDS; round++)); do  # interleaved, so drift hits both
    run "quiet$round" 0
    quiet=$TOOK
    run "loaded$round" 1
    loaded=$TOOK
    echo "round $round: undisturbed ${quiet} ms, under load ${loaded} ms" >&2
    if [ -z "$best_quiet" ] || ((quiet < best_quiet)); then best_quiet=$quiet; fi
    if [ -z "$best_loaded" ] || ((loaded < best_loaded)); then best_loaded=$loaded; fi
done

ratio=$(awk -v a="$best_loaded" -v b="$best_quiet" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')
met=$(awk -v r="$ratio" -v t="$TARGET" 'BEGIN { print (r <= t) ? "met" : "MISSED" }')
printf '%8s %6s %15s %15s %7s %8s\n' files downs "undisturbed ms" "under load ms" ratio target
printf '%8d %6d %15d %15d %7s %8s\n' "$FILES" "$DOWNS" "$best_quiet" "$best_loaded" "$ratio" "$met"
