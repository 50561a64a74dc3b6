#!/usr/bin/env bash
# Compares picklist with the pick tools that are installed on the same lists of 10 thousand,
# 100 thousand and 1 million lines, each run on a tmux terminal of 100 x 30: the time from the
# start to the first full frame, the peak memory, and the bytes written per Down key. Prints
# the figures and the ratios against the targets from this one run. Then the time from Enter
# to the process gone, against fzf, on path-like and on random lines of EXIT_SIZES (default 1
# and 10 million), the best of EXIT_RUNS (default 5) runs, with the load. Not run in CI.
# LINES=random (default: paths) gives lines of random printable characters instead of paths.
# The first frames of picklist and fzf are taken FRAME_RUNS times (default 5), in turn: their
# medians make the ratio, and their spread and the load are printed with them.
# Usage: bench/picklist_vs_peers.sh <picklist program> [sizes...]   (default 10000 100000 1000000)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/lib.sh"

bench_args "10000 100000 1000000" "$@"
DOWNS=20          # Down keys whose output is counted
FRAME_RUNS=${FRAME_RUNS:-5}
require_tool tmux
start_tmux

# run_tool NAME MARKER COMMAND: starts COMMAND (a shell line run with exec) on its own terminal,
# waits until MARKER shows, then sends Down keys one at a time and counts the bytes written
# while they are drawn. Sets FRAME_MS, PEAK_KB and DOWN_BYTES (empty on a timeout).
run_tool() {
    local name=$1 marker=$2 command=$3 start pid before after
    FRAME_MS= PEAK_KB= DOWN_BYTES=
    start=$(now_ms)
    open_terminal "$name" "exec $command"
    wait_for "$name" "$marker" || { t kill-session -t "$name"; return; }
    FRAME_MS=$(($(now_ms) - start))
    pid=$(pane_pid "$name")
    settle "$pid"
    before=$(written "$pid")
    for ((i = 0; i < DOWNS; i++)); do
        t send-keys -t "$name" Down
        settle "$pid"
    done
    after=$(written "$pid")
    DOWN_BYTES=$(((after - before) / DOWNS))
    PEAK_KB=$(peak_kb "$pid")
    t kill-session -t "$name"
}

written() { awk '/^wchar/ { print $2 }' "/proc/$1/io"; }

# Waits until the program has written nothing for 150 ms.
settle() {
    local last now quiet=0
    last=$(written "$1")
    while ((quiet < 3)); do
        sleep 0.05
        now=$(written "$1")
        if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0; fi
        last=$now
    done
}

# One row of the table; a missing figure prints as "-".
report() {
    printf '%-10s %9s %15s %11s\n' "$1" "$2" "${3:--}" "${4:--}"
}

echo "machine: $(nproc) cores; locale of sort: ${LC_ALL:-${LANG:-POSIX}}"
have() { command -v "$1" >/dev/null; }
for tool in fzf gum dialog whiptail; do
    have "$tool" || echo "skipped: $tool is not installed"
done
ARG_LIMIT=$(($(getconf ARG_MAX) / 2))

for n in "${SIZES[@]}"; do
    list="$WORK/list-$n.txt"
    make_list "$n" "$list"
    first_input=$(head -1 "$list")
    echo
    echo "== $n lines ($(wc -c <"$list") bytes)"
    report tool "frame ms" "peak memory KB" "bytes/Down"
    start=$(now_ms)
    sort "$list" >/dev/null
    sort_ms=$(($(now_ms) - start))
    report sort "$sort_ms"

    # Both show their lines as they read them: the frame that counts is the one with all of
    # them ("N/N"), which for picklist is the whole list in order.
    run_tool picklist "$n/$n" "$(printf '%q --multi < %q' "$PICKLIST" "$list")"
    pl_frame=$FRAME_MS pl_peak=$PEAK_KB pl_down=$DOWN_BYTES
    report picklist "${pl_frame:-timeout}" "$pl_peak" "$pl_down"

    fzf_frame= fzf_peak=
    if have fzf; then
        run_tool fzf "$n/$n" "$(printf 'fzf --multi < %q' "$list")"
        fzf_frame=$FRAME_MS fzf_peak=$PEAK_KB
        report fzf "${FRAME_MS:-timeout}" "$PEAK_KB" "$DOWN_BYTES"
    fi
    pl_frames=("$pl_frame") fzf_frames=("$fzf_frame")
    for ((run = 1; run < FRAME_RUNS; run++)); do
        pl_frames+=("$(first_frame picklist "$n/$n" "$(printf 'exec %q --multi < %q' "$PICKLIST" "$list")")")
        have fzf && fzf_frames+=("$(first_frame fzf "$n/$n" "$(printf 'exec fzf --multi < %q' "$list")")")
    done
    pl_spread=$(spread "${pl_frames[@]}") fzf_spread=$(spread "${fzf_frames[@]}")
    pl_frame=${pl_spread%% *} fzf_frame=${fzf_spread%% *}
    echo "first frame ms over $FRAME_RUNS runs in turn, median (min-max): picklist ${pl_spread:--}," \
        "fzf ${fzf_spread:--}; load $(cut -d' ' -f1-3 /proc/loadavg)"
    if have gum; then
        run_tool gum "${first_input:0:20}" "$(printf 'gum choose --no-limit < %q' "$list")"
        report gum "${FRAME_MS:-timeout}" "$PEAK_KB" "$DOWN_BYTES"
    fi
    # The checklists take their items as arguments: tag, item and state for each line.
    awk '{ printf "%s \"\" off\n", $0 }' "$list" >"$WORK/args-$n.txt"
    if have dialog; then
        run_tool dialog "${first_input:0:20}" \
            "$(printf 'dialog --checklist Pick 0 0 0 --file %q' "$WORK/args-$n.txt")"
        report dialog "${FRAME_MS:-timeout}" "$PEAK_KB" "$DOWN_BYTES"
    fi
    if have whiptail; then
        if (($(wc -c <"$WORK/args-$n.txt") + 4 * n > ARG_LIMIT)); then
            echo "skipped: whiptail takes its items as arguments, and $n do not fit"
        else
            printf '%s\n' "exec whiptail --checklist Pick 28 90 20 \\" >"$WORK/whiptail-$n.sh"
            awk '{ printf "%s \"\" off \\\n", $0 }' "$list" >>"$WORK/whiptail-$n.sh"
            echo >>"$WORK/whiptail-$n.sh"
            run_tool whiptail "${first_input:0:20}" "bash $(printf '%q' "$WORK/whiptail-$n.sh")"
            report whiptail "${FRAME_MS:-timeout}" "$PEAK_KB" "$DOWN_BYTES"
        fi
    fi

    # The targets are set for a million lines; smaller lists show the ratios alone.
    echo "ratios:"
    # At 10 million lines only the first frame against fzf has a target.
    limits=(1.5 1.0 1.2 120)
    [ "$n" = 10000000 ] && limits=(- 1.0 - -)
    [ "$n" = 1000000 ] || [ "$n" = 10000000 ] || limits=(- - - -)
    verdict "first frame, picklist / sort" "$(ratio "$pl_frame" "$sort_ms")" "${limits[0]}"
    verdict "first frame, picklist / fzf" "$(ratio "$pl_frame" "$fzf_frame")" "${limits[1]}"
    verdict "peak memory, picklist / fzf" "$(ratio "$pl_peak" "$fzf_peak")" "${limits[2]}"
    verdict "bytes per Down, picklist" "${pl_down:--}" "${limits[3]}"
done

# gone PID: every thread of the process has ended: it is reaped, or a zombie without another
# thread (tmux may leave a pane's process unreaped for seconds; a leader that ends first shows
# as a zombie while the others still tear down).
gone() {
    local stat line
    for stat in /proc/"$1"/task/*/stat; do
        read -r line 2>/dev/null <"$stat" || continue
        line=${line##*) }  # the state follows the name
        [ "${line:0:1}" = Z ] || return 1
    done
}

# exit_time NAME MARKER COMMAND: starts COMMAND on its own terminal, waits until MARKER (the
# count of all the items, so that reading is over) shows and the program has settled, then
# sends Enter and sets EXIT_MS to the time until the process is gone (empty on a timeout).
exit_time() {
    local name=$1 marker=$2 command=$3 pid start deadline
    EXIT_MS=
    open_terminal "$name" "exec $command"
    wait_for "$name" "$marker" || { t kill-session -t "$name"; return; }
    pid=$(pane_pid "$name")
    settle "$pid"
    start=$(now_ms)
    t send-keys -t "$name" Enter
    deadline=$((SECONDS + TIMEOUT))
    until gone "$pid"; do
        if ((SECONDS > deadline)); then t kill-session -t "$name"; return; fi
    done
    EXIT_MS=$(($(now_ms) - start))
    t kill-session -t "$name"
}

# The smaller of two figures, either of which may be missing.
best() {
    if [ -z "$1" ] || { [ -n "$2" ] && (($2 < $1)); }; then echo "$2"; else echo "$1"; fi
}

# Enter to the process gone, on path-like and on random lines; the best of EXIT_RUNS each.
EXIT_SIZES=(${EXIT_SIZES:-1000000 10000000})
EXIT_RUNS=${EXIT_RUNS:-5}
echo
echo "== Enter to the process gone (best of $EXIT_RUNS; load before: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-8s %10s %12s %9s %7s\n' kind lines "picklist ms" "fzf ms" ratio
for n in "${EXIT_SIZES[@]}"; do
    for kind in path random; do
        list="$WORK/exit-$kind-$n.txt"
        if [ "$kind" = path ]; then make_list "$n" "$list"; else LINES=random make_list "$n" "$list"; fi
        best_pl= best_fzf=
        for ((run = 0; run < EXIT_RUNS; run++)); do
            exit_time picklist "$n/$n" "$(printf '%q < %q > /dev/null' "$PICKLIST" "$list")"
            best_pl=$(best "$best_pl" "$EXIT_MS")
            if have fzf; then
                exit_time fzf "$n/$n" "$(printf 'fzf < %q > /dev/null' "$list")"
                best_fzf=$(best "$best_fzf" "$EXIT_MS")
            fi
        done
        r=$(ratio "$best_pl" "$best_fzf")
        printf '%-8s %10s %12s %9s %7s\n' "$kind" "$n" "${best_pl:-timeout}" "${best_fzf:--}" "$r"
        verdict "Enter to gone, picklist / fzf, $kind $n" "$r" 1.5
        rm -f "$list"
    done
done
