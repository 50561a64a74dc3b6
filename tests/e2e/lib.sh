# Shared helpers of the end-to-end tests: private tmux or GNU screen sessions that run a
# program, keys and clicks, the screen as text, and polling for what should appear.
# Source it from a test script that runs under "set -euo pipefail". A script drives one kind of
# terminal: tmux after start_server, GNU screen after start_screen.

export LC_ALL=C.UTF-8  # tmux prints UTF-8; ${line:x:n} counts characters

E2E_TIMEOUT=${E2E_TIMEOUT:-20}  # seconds to wait for each expectation
E2E_WORK=      # the script's temporary folder, removed on exit
E2E_TERMINAL=  # tmux or screen
E2E_LAST=      # the session that fail() shows
E2E_SCREENS=() # the GNU screen sessions to end on exit

# Without tmux or GNU screen the test skips: it exits with E2E_SKIP, which ctest reports as a
# skip, not a pass.
E2E_SKIP=77
require_tmux() {
    command -v tmux >/dev/null || { echo "SKIP: tmux not installed"; exit "$E2E_SKIP"; }
}

require_screen() {
    command -v screen >/dev/null || { echo "SKIP: screen not installed"; exit "$E2E_SKIP"; }
}

require_program() {
    [ -x "$1" ] || { echo "FAIL: no program at $1"; exit 1; }
}

# The temporary folder, and the traps that end the sessions and remove it.
start_work() {
    E2E_WORK=$(mktemp -d)
    trap 'stop_server' EXIT
    trap 'exit 130' INT TERM HUP
}

# The server's socket lives in the temporary folder, so nothing is left behind.
t() { tmux -u -S "$E2E_WORK/tmux.sock" -f /dev/null "$@"; }

# A private server without user configuration: short escape time, extended keys, and panes
# that stay after their program ends so that its exit status can be read.
start_server() {
    start_work
    E2E_TERMINAL=tmux
    t start-server \; set -s exit-empty off \; set -s escape-time 10 \
        \; set -s extended-keys on \; set -g remain-on-exit on
}

# Ends the tmux server or the GNU screen sessions and removes the temporary folder.
stop_server() {
    [ -n "$E2E_WORK" ] || return 0
    if [ "$E2E_TERMINAL" = tmux ]; then t kill-server 2>/dev/null || true; fi
    local name
    for name in "${E2E_SCREENS[@]}"; do gs "$name" -X quit >/dev/null 2>&1 || true; done
    rm -rf "$E2E_WORK"
}

# start_app NAME COLS ROWS PROGRAM [ARGS...]: a session running the program on a COLS x ROWS
# terminal in 16 colours (COLORTERM cleared); its standard output and error go to
# $E2E_WORK/NAME.out and NAME.err.
start_app() {
    local name=$1 cols=$2 rows=$3
    shift 3
    E2E_LAST=$name
    t new-session -d -s "$name" -x "$cols" -y "$rows" \
        "$(printf 'TERM=tmux-256color COLORTERM= exec' && printf ' %q' "$@" &&
            printf ' >%q 2>%q' "$E2E_WORK/$name.out" "$E2E_WORK/$name.err")"
}

# send_keys NAME KEY...: tmux key names (F10, Escape, M-x) or literal text.
send_keys() {
    local name=$1
    shift
    E2E_LAST=$name
    t send-keys -t "$name" "$@"
}

# click NAME X Y: a press and a release of the left button at the 0-based cell, as SGR reports.
click() {
    local name=$1 x=$(($2 + 1)) y=$(($3 + 1)) final
    for final in M m; do
        # shellcheck disable=SC2046  # one argument per byte
        t send-keys -t "$name" -H $(printf '\033[<0;%d;%d%s' "$x" "$y" "$final" | od -An -tx1)
    done
}

# GNU screen keeps its sockets in the temporary folder and reads no user configuration.
start_screen() {
    start_work
    E2E_TERMINAL=screen
    export SCREENDIR=$E2E_WORK/screen
    mkdir -m 700 "$SCREENDIR"
}

# gs NAME ARGS...: a GNU screen command to the first window of session NAME.
gs() { screen -S "$1" -p 0 "${@:2}"; }

# A detached session has no display to take a size from: its window is always 80 x 24.
E2E_SCREEN_ROWS=24

# start_screen_app NAME PROGRAM [ARGS...]: a detached GNU screen session running the program
# with TERM=screen; its standard output, error and exit status go to $E2E_WORK/NAME.out,
# NAME.err and NAME.status. The session ends with the program.
start_screen_app() {
    local name=$1
    shift
    E2E_LAST=$name
    E2E_SCREENS+=("$name")
    # shellcheck disable=SC2016  # expanded by the inner shell
    screen -c /dev/null -ln -dmS "$name" \
        sh -c 'TERM=screen COLORTERM= "$@" >"$0.out" 2>"$0.err"; echo $? >"$0.status"' \
        "$E2E_WORK/$name" "$@"
}

# stuff NAME BYTES: input to the program as if typed, e.g. $'\e[21~' for F10.
stuff() {
    E2E_LAST=$1
    gs "$1" -X stuff "$2"
}

# A hardcopy is written after the command returns: complete once it has all its rows. It keeps
# only the low byte of each cell, so all but printable ASCII comes out as '?'.
hardcopy() {
    local file=$E2E_WORK/$1.hardcopy tries
    rm -f "$file"
    gs "$1" -X hardcopy "$file" >/dev/null || return 1
    for ((tries = 0; tries < 100; tries++)); do
        if [ -f "$file" ] && [ "$(wc -l <"$file")" -eq "$E2E_SCREEN_ROWS" ]; then
            LC_ALL=C tr '\000-\011\013-\037\177-\377' '?' <"$file"
            return 0
        fi
        sleep 0.05
    done
    return 1
}

# capture NAME [OPTIONS]: the screen as text; tmux keeps trailing blanks, options such as -e
# (colours) go to tmux's capture-pane. A GNU screen hardcopy drops trailing blanks.
capture() {
    if [ "$E2E_TERMINAL" = screen ]; then
        hardcopy "$1"
    else
        t capture-pane -p -N -t "$1" "${@:2}"
    fi
}

# row NAME Y: one row of the screen (0-based).
row() { capture "$1" | sed -n "$(($2 + 1))p"; }

# count_on_screen NAME TEXT: how many times TEXT shows on the screen.
count_on_screen() { capture "$1" | grep -oF -- "$2" | wc -l; }

# locate NAME TEXT: prints "X Y" of the first cell of TEXT on the screen; fails when it is not
# there.
locate() {
    local y=0 line
    while IFS= read -r line; do
        if [[ $line == *"$2"* ]]; then
            local before=${line%%"$2"*}
            echo "${#before} $y"
            return 0
        fi
        y=$((y + 1))
    done <<<"$(capture "$1")"
    return 1
}

# pane NAME FORMAT: a tmux format of the pane, e.g. '#{pane_dead_status}'.
pane() { t display -p -t "$1" "$2"; }

fail() {
    echo "FAIL: $1"
    if [ -n "$E2E_LAST" ]; then
        echo "--- screen of $E2E_LAST:"
        capture "$E2E_LAST" 2>/dev/null || true
        echo "--- standard error of $E2E_LAST:"
        cat "$E2E_WORK/$E2E_LAST.err" 2>/dev/null || true
    fi
    exit 1
}

# wait_until DESCRIPTION COMMAND...: polls until the command succeeds; fails after the timeout.
wait_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$@"; do
        ((SECONDS < deadline)) || fail "$what"
        sleep 0.05
    done
}

screen_has() { grep -qF -- "$2" <<<"$(capture "$1")"; }
# The exit status (or signal) appears once the server has reaped the program. tmux 3.3 now
# and then misses the SIGCHLD of a pane whose program ended and leaves it a zombie; another
# SIGCHLD to our private server makes it reap.
pane_ended() {
    [ -n "$(pane "$1" '#{pane_dead_status}#{pane_dead_signal}')" ] && return 0
    [ "$(pane "$1" '#{pane_dead}')" = 1 ] && kill -CHLD "$(t display -p '#{pid}')"
    return 1
}

# wait_for_text NAME TEXT: polls until TEXT shows anywhere on the screen.
wait_for_text() {
    E2E_LAST=$1
    wait_until "'$2' should show" screen_has "$1" "$2"
}

# wait_for_exit NAME: polls until the program ended, then checks that it ended with status 0
# and, in tmux, left the alternate screen and put back the modes it changed: autowrap on,
# mouse reporting off, origin mode off (the cursor's visibility a dead pane does not tell).
wait_for_exit() {
    local name=$1 status
    E2E_LAST=$name
    if [ "$E2E_TERMINAL" = screen ]; then
        wait_until "the program should end" test -s "$E2E_WORK/$name.status"
        status=$(cat "$E2E_WORK/$name.status")
    else
        wait_until "the program should end" pane_ended "$name"
        status=$(pane "$name" '#{pane_dead_status}#{pane_dead_signal}')
    fi
    [ "$status" = 0 ] || fail "the program ended with status '$status'"
    [ "$E2E_TERMINAL" = screen ] || [ "$(pane "$name" '#{alternate_on}')" = 0 ] ||
        fail "the alternate screen is still on"
    [ "$E2E_TERMINAL" = screen ] ||
        [ "$(pane "$name" '#{wrap_flag}#{mouse_any_flag}#{mouse_sgr_flag}#{origin_flag}')" = 1000 ] ||
        fail "the modes are not back: $(pane "$name" 'wrap #{wrap_flag} mouse #{mouse_any_flag} sgr #{mouse_sgr_flag} origin #{origin_flag}')"
}

# expect_result NAME TEXT: the program ended well and printed TEXT on standard output.
expect_result() {
    wait_for_exit "$1"
    local out
    out=$(cat "$E2E_WORK/$1.out")
    [ "$out" = "$2" ] || fail "the program printed '$out', not '$2'"
    echo "ok: the program printed '$2'"
}

# For the scripts that drive the pick command, whose path they keep in PICKLIST.

# ended_with NAME STATUS: the session's program ended with STATUS and restored the terminal.
ended_with() {
    local name=$1 expected=$2 status
    E2E_LAST=$name
    wait_until "$name should end" pane_ended "$name"
    status=$(pane "$name" '#{pane_dead_status}')
    [ "$status" = "$expected" ] || fail "$name ended with status '$status', not $expected"
    [ "$(pane "$name" '#{alternate_on}')" = 0 ] || fail "$name left the alternate screen on"
}

# output_is NAME PRINTF-FORMAT: standard output byte for byte.
output_is() {
    printf "$2" >"$E2E_WORK/$1.expected"
    cmp -s "$E2E_WORK/$1.out" "$E2E_WORK/$1.expected" ||
        fail "$1 wrote $(od -An -c "$E2E_WORK/$1.out"), not $(od -An -c "$E2E_WORK/$1.expected")"
}

# start_pipeline NAME SCRIPT [ARGS...]: a shell around the pick command, so that pipes can feed
# it: sh -c SCRIPT with $0 the program, on an 80 x 25 terminal.
start_pipeline() {
    local name=$1
    shift
    start_app "$name" 80 25 sh -c "$1" "$PICKLIST" "${@:2}"
}
