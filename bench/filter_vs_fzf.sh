#!/usr/bin/env bash
# picklist's filter line against fzf --exact (the same substring words, smart case) on the same
# lists, each on a tmux terminal of 100 x 30, from one run: for every keystroke of a query the
# time from the key to the settled frame (the counter showing the final number of matches), the
# peak memory once the query has settled, and the idle processor time with the list open. Then
# the time to the first frame with a slow producer: the first thousand lines, then a pause
# (the median of FIRST_RUNS runs of each, default 5, in turn).
# Prints the figures and the ratios picklist / fzf, with the load. Not run in CI. CORES=4-7
# BUSY=4 runs both tools on cores 4 to 7 beside four busy loops (see bench/lib.sh).
# Usage: bench/filter_vs_fzf.sh <picklist program> [sizes...]   (default 1000000 10000000)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"

bench_args "1000000 10000000" "$@"
QUERY=4711     # typed one key at a time; each prefix has its own count of matches
IDLE_S=10      # seconds of idle processor time measured
FIRST_RUNS=${FIRST_RUNS:-5}
VERDICT_WIDTH=44
require_tool tmux
require_tool fzf "apt-get install fzf"
start_tmux

# Nanoseconds on a processor of every thread of the process so far.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }'; }

# run_filter NAME COMMAND LIST N: starts COMMAND, waits for the whole list (the counter N/N),
# types QUERY a key at a time, each waited for until its count shows. Sets KEYS_MS (the times,
# blank-separated), TOTAL_MS, PEAK_KB and IDLE_PCT.
run_filter() {
    local name=$1 command=$2 list=$3 n=$4 pid i prefix count start before after
    KEYS_MS= TOTAL_MS=0 PEAK_KB= IDLE_PCT=
    open_terminal "$name" "exec $command"
    wait_for "$name" "$n/$n" || { t kill-session -t "$name"; return; }
    pid=$(pane_pid "$name")
    sleep 1
    for ((i = 1; i <= ${#QUERY}; i++)); do
        prefix=${QUERY:0:i}
        count=$(grep -c -F -- "$prefix" "$list" || true)
        start=$(now_ms)
        t send-keys -t "$name" -l "${QUERY:i-1:1}"
        wait_for "$name" "$count/$n" || { t kill-session -t "$name"; KEYS_MS=; return; }
        KEYS_MS+="$(($(now_ms) - start)) "
        TOTAL_MS=$((TOTAL_MS + $(now_ms) - start))
    done
    PEAK_KB=$(peak_kb "$pid")
    sleep 1
    before=$(cpu_ns "$pid")
    sleep "$IDLE_S"
    after=$(cpu_ns "$pid")
    IDLE_PCT=$(awk -v d=$((after - before)) -v s="$IDLE_S" 'BEGIN { printf "%.3f", d / s / 1e7 }')
    t kill-session -t "$name"
}

echo "machine: $(nproc) cores; $(fzf --version | head -1 | sed 's/^/fzf /'); query '$QUERY'"
for n in "${SIZES[@]}"; do
    list="$WORK/list-$n.txt"
    make_list "$n" "$list"
    echo
    echo "== $n lines ($(wc -c <"$list") bytes; $(load_note))"
    printf '%-9s %-28s %9s %15s %12s\n' tool "ms per key (${QUERY})" "total ms" \
        "peak memory KB" "idle CPU %"
    run_filter picklist "$(printf '%q < %q' "$PICKLIST" "$list")" "$list" "$n"
    pl_total=$TOTAL_MS pl_peak=$PEAK_KB pl_idle=$IDLE_PCT
    printf '%-9s %-28s %9s %15s %12s\n' picklist "${KEYS_MS:-timeout}" "$pl_total" \
        "${pl_peak:--}" "${pl_idle:--}"
    run_filter fzf "$(printf 'fzf --exact < %q' "$list")" "$list" "$n"
    fzf_total=$TOTAL_MS fzf_peak=$PEAK_KB
    printf '%-9s %-28s %9s %15s %12s\n' fzf "${KEYS_MS:-timeout}" "$fzf_total" \
        "${fzf_peak:--}" "${IDLE_PCT:--}"
    echo "ratios:"
    verdict "keystroke to settled frame, picklist / fzf" "$(ratio "$pl_total" "$fzf_total")" 1.0
    verdict "peak memory, picklist / fzf" "$(ratio "$pl_peak" "$fzf_peak")" 1.0
    idle_verdict=MISSED
    if [ -n "$pl_idle" ] && awk -v r="$pl_idle" 'BEGIN { exit !(r < 0.1) }'; then idle_verdict=met; fi
    printf '  %-44s %6s  target < 0.1: %s\n' "idle CPU of picklist, % of a core" "${pl_idle:--}" \
        "$idle_verdict"
done

list="$WORK/list-${SIZES[0]}.txt"
slow="{ head -n 1000 $(printf '%q' "$list"); sleep 10; cat $(printf '%q' "$list"); }"
echo
echo "== first frame with a slow producer (1000 lines, then a pause; $(load_note))"
pl_firsts=() fzf_firsts=()
for ((run = 0; run < FIRST_RUNS; run++)); do
    pl_firsts+=("$(first_frame picklist 1000/1000 "$slow | $(printf '%q' "$PICKLIST")")")
    fzf_firsts+=("$(first_frame fzf 1000/1000 "$slow | fzf --exact")")
done
pl_spread=$(spread "${pl_firsts[@]}") fzf_spread=$(spread "${fzf_firsts[@]}")
printf '  ms, median (min-max) of %s runs in turn: picklist %s, fzf %s\n' "$FIRST_RUNS" \
    "${pl_spread:-timeout}" "${fzf_spread:-timeout}"
verdict "first frame, picklist / fzf" "$(ratio "${pl_spread%% *}" "${fzf_spread%% *}")" 1.0
