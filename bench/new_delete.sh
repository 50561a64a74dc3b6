#!/usr/bin/env bash
# What linking the toolkit costs every new/delete pair of a program: the two builds of
# new_delete_pairs.cpp, run in turn eleven times each on one processor; prints the median of each
# and their ratio (target: at most 1.02).
#
# Usage: bench/new_delete.sh <build folder>   (configured with -DTUI_BUILD_BENCH=ON)
set -euo pipefail
build=${1:?usage: bench/new_delete.sh <build folder>}
plain=$build/bench/bench_new_delete_plain
toolkit=$build/bench/bench_new_delete_toolkit
for program in "$plain" "$toolkit"; do
    [ -x "$program" ] || { echo "no $program: build with -DTUI_BUILD_BENCH=ON" >&2; exit 1; }
done
cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
runs=11
declare -a plain_ns toolkit_ns
for ((i = 0; i < runs; i++)); do
    plain_ns+=("$(taskset -c "$cpu" "$plain" | awk '/per new/ {print $1}')")
    toolkit_ns+=("$(taskset -c "$cpu" "$toolkit" | awk '/per new/ {print $1}')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
p=$(median "${plain_ns[@]}")
t=$(median "${toolkit_ns[@]}")
echo "10 million new/delete pairs, median of $runs runs each on processor $cpu:"
echo "  without the toolkit: $p ns a pair"
echo "  with tui::toolkit:   $t ns a pair"
awk -v t="$t" -v p="$p" 'BEGIN { printf "ratio %.3fx (with the toolkit / without; target at most 1.02)\n", t / p }'
