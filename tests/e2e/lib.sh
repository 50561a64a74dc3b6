# Shared helpers of the end-to-end tests: a private tmux server, sessions that run a program,
# keys and clicks, the screen as text, and polling for what should appear.
# Source it from a test script that runs under "set -euo pipefail".

export LC_ALL=C.UTF-8  # tmux prints UTF-8; ${line:x:n} counts characters

E2E_TIMEOUT=${E2E_TIMEOUT:-20}  # seconds to wait for each expectation
E2E_WORK=
E2E_SERVER="e2e-$$"
E2E_LAST=  # the session that fail() shows

# Exits with success when tmux is not installed, so machines without it skip the test.
require_tmux() {
    command -v tmux >/dev/null || { echo "SKIP: tmux not installed"; exit 0; }
}

t() { tmux -u -L "$E2E_SERVER" -f /dev/null "$@"; }

# A private server without user configuration: short escape time, extended keys, and panes
# that stay after their program ends so that its exit status can be read.
start_server() {
    E2E_WORK=$(mktemp -d)
    trap 'stop_server' EXIT
    trap 'exit 130' INT TERM HUP
    t start-server \; set -s exit-empty off \; set -s escape-time 10 \
        \; set -s extended-keys on \; set -g remain-on-exit on
}

stop_server() {
    t kill-server 2>/dev/null || true
    [ -z "$E2E_WORK" ] || rm -rf "$E2E_WORK"
}

# start_app NAME COLS ROWS PROGRAM [ARGS...]: a session running the program on a COLS x ROWS
# terminal; its standard output and error go to $E2E_WORK/NAME.out and NAME.err.
start_app() {
    local name=$1 cols=$2 rows=$3
    shift 3
    E2E_LAST=$name
    t new-session -d -s "$name" -x "$cols" -y "$rows" \
        "$(printf 'TERM=tmux-256color exec' && printf ' %q' "$@" &&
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

capture() { t capture-pane -p -N -t "$1"; }  # -N keeps trailing blanks

# row NAME Y: one row of the screen (0-based).
row() { capture "$1" | sed -n "$(($2 + 1))p"; }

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
# and left the alternate screen.
wait_for_exit() {
    local name=$1
    E2E_LAST=$name
    wait_until "the program should end" pane_ended "$name"
    local status
    status=$(pane "$name" '#{pane_dead_status}#{pane_dead_signal}')
    [ "$status" = 0 ] || fail "the program ended with status '$status'"
    [ "$(pane "$name" '#{alternate_on}')" = 0 ] || fail "the alternate screen is still on"
}
