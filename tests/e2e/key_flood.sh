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
        taskset -c "$FLOOD_CPU" sh -c 'while :; do :; done' &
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

# send_downs NAME N: N presses of Down, a few hundred to a send-keys (tmux limits the length
# of a command).
send_downs() {
    local keys=() i left=$2
    for ((i = 0; i < 500; i++)); do keys+=(Down); done
    while ((left > 0)); do
        t send-keys -t "$1" "${keys[@]:0:$((left < 500 ? left : 500))}"
        left=$((left - 500))
    done
}

# open_test2 NAME: F4, then the dialog with the first file focused.
open_test2() {
    send_keys "$1" F4
    wait_for_text "$1" " F000000 "
}

# flood NAME N STOP: N Downs and Enter, in two halves, the second led by F5 (which Test2 does
# not use: its five bytes make the reads of the three-byte Downs end inside a sequence); with
# STOP=1 the program is stopped (SIGSTOP) once the first half is on its way and continued
# (SIGCONT) after the second half was sent, STOPPED_MS ms later. Prints the stopped time in ms.
STOPPED_MS=${STOPPED_MS:-300}
flood() {
    local name=$1 n=$2 stop=$3 pid stopped=0 start
    pid=$(pane "$name" '#{pane_pid}')
    send_downs "$name" $((n / 2))
    if [ "$stop" = 1 ]; then
        kill -STOP "$pid"
        start=$(date +%s%N)
    fi
    send_keys "$name" F5
    send_downs "$name" $((n - n / 2))
    send_keys "$name" Enter
    if [ "$stop" = 1 ]; then
        sleep "$(printf '0.%03d' "$STOPPED_MS")"
        kill -CONT "$pid"
        stopped=$((($(date +%s%N) - start) / 1000000))
    fi
    echo "$stopped"
}

# output_has FILE LINE: the first line of FILE is LINE.
output_has() { [ -f "$1" ] && [ "$(head -n 1 "$1")" = "$2" ]; }
