# Helpers of the key-flood test and its measurement: a folder of numbered files, busy
# processes that share one processor with the program, a flood of Downs into Test2,
# optionally with the program stopped and continued in the middle, and the focused item that
# OK writes out. Source it after lib.sh, in a script that started a server.

# The first processor this shell may run on: the program and the busy processes share it.
FLOOD_CPU=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
BUSY_PIDS=()

# start_busy N: N processes that spin on FLOOD_CPU until stop_busy (or the script's end).
start_busy() {
    local i
    for ((i = 0; i < $1; i++)); do
        taskset -c "$FLOOD_CPU" sh -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
        BUSY_PIDS+=($!)
    done
    trap 'stop_busy; stop_server' EXIT
}
stop_busy() {
    ((${#BUSY_PIDS[@]} == 0)) || kill "${BUSY_PIDS[@]}" 2>/dev/null || true
    BUSY_PIDS=()
}

# make_numbered_files FOLDER N: empty files F000000 .. F(N-1), in this order by name.
make_numbered_files() {
    mkdir -p "$1"
    (cd "$1" && seq -f 'F%06g' 0 $(($2 - 1)) | xargs touch)
}

# The focused item's line that OK writes out after N Downs from the first item.
focus_line() { printf ' F%06d pos in col %d' "$1" "$1"; }

# paste NAME BYTES: the bytes as typed, in one write of the terminal (a tmux buffer pasted
# unchanged).
paste() {
    printf '%s' "$2" >"$E2E_WORK/paste"
    t load-buffer -b flood "$E2E_WORK/paste" \; paste-buffer -d -r -b flood -t "$1"
}

# downs N: the bytes of N presses of Down.
downs() { printf '\e[B%.0s' $(seq "$1"); }

# open_test2 NAME: F4, then the dialog with the first file focused.
open_test2() {
    send_keys "$1" F4
    wait_for_text "$1" " F000000 "
}

# flood NAME N STOP: N Downs and Enter, pasted in two halves, the second led by F5 (which
# Test2 does not use: its five bytes make the reads of the three-byte Downs end inside a
# sequence); with STOP=1 the program is stopped (SIGSTOP) once the first half is on its way
# and continued (SIGCONT) STOPPED_MS ms after the second half was sent. Prints the time in ms
# that it stayed stopped after the whole flood was sent.
STOPPED_MS=${STOPPED_MS:-300}
flood() {
    local name=$1 n=$2 stop=$3 pid stopped=0 start
    pid=$(pane "$name" '#{pane_pid}')
    paste "$name" "$(downs $((n / 2)))"
    if [ "$stop" = 1 ]; then kill -STOP "$pid"; fi
    paste "$name" $'\e[15~'"$(downs $((n - n / 2)))"$'\r'  # F5, the Downs, Enter
    if [ "$stop" = 1 ]; then
        start=$(date +%s%N)
        sleep "$(printf '0.%03d' "$STOPPED_MS")"
        kill -CONT "$pid"
        stopped=$((($(date +%s%N) - start) / 1000000))
    fi
    echo "$stopped"
}

# output_has FILE LINE: the first line of FILE is LINE.
output_has() { [ -f "$1" ] && [ "$(head -n 1 "$1")" = "$2" ]; }
