# Helpers of the benchmark scripts that run picklist and its peers on tmux terminals: the
# arguments, the tmux server, lists of lines, polling the screen, the process's figures and the
# ratios against targets. Sourced, after `set -euo pipefail`.
# shellcheck shell=bash

TIMEOUT=120                # seconds to wait for a frame
VERDICT_WIDTH=40           # the width of a verdict's name

# bench_args DEFAULT_SIZES "$@": sets PICKLIST (the program, the first argument) and SIZES (the
# other arguments, else DEFAULT_SIZES); exits when the program is missing.
bench_args() {
    local defaults=$1
    shift
    PICKLIST=$(realpath "${1:?usage: $0 <picklist program> [sizes...]}")
    shift
    # shellcheck disable=SC2034,SC2206  # for the caller; the default is one word list
    SIZES=(${*:-$defaults})
    [ -x "$PICKLIST" ] || { echo "no picklist program at $PICKLIST"; exit 1; }
}

# require_tool NAME: a missing tool skips the whole benchmark.
require_tool() {
    command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed${2:+ ($2)}"; exit 0; }
}

# start_tmux: a tmux server of its own in the temporary folder WORK, both gone on exit. With
# CORES (a taskset list) the server, and so every tool run on it, runs on those cores only;
# BUSY=N adds N busy loops on them for the whole run, a steady load that the tools share.
start_tmux() {
    WORK=$(mktemp -d)
    BUSY_PIDS=()
    trap 'stop_busy; t kill-server 2>/dev/null || true; rm -rf "$WORK"' EXIT
    local pin=()
    if [ -n "${CORES:-}" ]; then
        require_tool taskset
        pin=(taskset -c "$CORES")
    fi
    "${pin[@]}" tmux -S "$WORK/tmux.sock" -f /dev/null start-server \; set -s exit-empty off \; \
        set -s escape-time 10 \; set -g remain-on-exit on
    for ((i = 0; i < ${BUSY:-0}; i++)); do
        "${pin[@]}" bash -c 'while :; do :; done' &
        BUSY_PIDS+=($!)
    done
}

stop_busy() {
    local pid
    for pid in "${BUSY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
}

# What the tools run on: the cores (all, or CORES), the busy loops and the load average now.
load_note() {
    local cores=${CORES:-$(taskset -cp $$ | sed 's/.*: //')}
    echo "tools on cores $cores with ${BUSY:-0} busy loops; load $(cut -d' ' -f1-3 /proc/loadavg)"
}

t() { tmux -S "$WORK/tmux.sock" -f /dev/null "$@"; }

# open_terminal NAME LINE: runs the shell line LINE on a terminal of 100 x 30 of its own.
open_terminal() { t new-session -d -s "$1" -x 100 -y 30 "export TERM=tmux-256color; $2"; }

pane_pid() { t display -p -t "$1" '#{pane_pid}'; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# make_list N FILE: N source-file-like paths (with LINES=random: lines of 8 to 71 random
# printable characters), the same on every run.
make_list() {
    if [ "${LINES:-paths}" = random ]; then
        awk -v n="$1" 'BEGIN {
            srand(1)
            for (i = 0; i < n; i++) {
                line = ""; len = 8 + int(rand() * 64)
                for (j = 0; j < len; j++) line = line sprintf("%c", 33 + int(rand() * 94))
                print line
            }
        }' >"$2"
        return
    fi
    awk -v n="$1" 'BEGIN {
        srand(1); split("alpha beta gamma delta src lib test main util core view list", w)
        for (i = 0; i < n; i++)
            printf "%s/%s/%s_%d.cpp\n", w[int(rand() * 12) + 1], w[int(rand() * 12) + 1],
                   w[int(rand() * 12) + 1], int(rand() * 10000000)
    }' >"$2"
}

shows() { t capture-pane -p -t "$1" | grep -qF -- "$2"; }

# wait_for NAME TEXT: polls the screen until TEXT shows; false after TIMEOUT seconds.
wait_for() {
    local deadline=$((SECONDS + TIMEOUT))
    until shows "$1" "$2"; do
        ((SECONDS <= deadline)) || return 1
        sleep 0.002
    done
}

# first_frame NAME MARKER LINE: runs the shell LINE on a terminal of its own and prints the
# milliseconds until MARKER shows, nothing on a timeout; the terminal goes at the end.
first_frame() {
    local start
    start=$(now_ms)
    open_terminal "$1" "$3"
    if wait_for "$1" "$2"; then echo $(($(now_ms) - start)); fi
    t kill-session -t "$1"
}

# spread FIGURES...: "median (min-max)" of the figures that are not empty; nothing if none is.
spread() {
    printf '%s\n' "$@" | awk 'NF { a[++n] = $1 } END {
        if (n == 0) exit
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) {
            t = a[j]; a[j] = a[j - 1]; a[j - 1] = t
        }
        printf "%d (%d-%d)", a[int((n + 1) / 2)], a[1], a[n]
    }'
}

# The peak resident memory of a process in KB.
peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }

ratio() {
    if [ -n "$1" ] && [ -n "$2" ] && [ "$2" != 0 ]; then
        awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'
    else
        echo "-"
    fi
}

# verdict NAME RATIO LIMIT: the ratio against its limit ("-": none).
verdict() {
    if [ "$2" = "-" ]; then
        printf '  %-*s %6s  (not measured)\n' "$VERDICT_WIDTH" "$1" "-"
    elif [ "$3" = "-" ]; then
        printf '  %-*s %6s\n' "$VERDICT_WIDTH" "$1" "$2"
    else
        printf '  %-*s %6s  target <= %s: %s\n' "$VERDICT_WIDTH" "$1" "$2" "$3" \
            "$(awk -v r="$2" -v l="$3" 'BEGIN { print (r <= l) ? "met" : "MISSED" }')"
    fi
}
