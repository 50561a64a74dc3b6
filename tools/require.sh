# Sourced by the build scripts: require COMMAND[:PACKAGE] or /FILE:PACKAGE ... installs the
# missing Debian packages when any is missing (as root with apt-get, otherwise through sudo
# when it is there, saying first what it installs), and stops with the command that installs
# them when it cannot.
require() {
    local missing=()
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -gt 0 ] || return 0
    local sudo=() install="apt-get install ${missing[*]}"
    # root needs no sudo (a fresh machine may not have it); others do.
    [ "$(id -u)" = 0 ] || { sudo=(sudo); install="sudo $install"; }
    if ! command -v apt-get >/dev/null || { [ ${#sudo[@]} -gt 0 ] && ! command -v sudo >/dev/null; }; then
        echo "missing packages; install them with: $install" >&2
        exit 1
    fi
    echo "missing packages; installing them with: $install" >&2
    if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 ||
        ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -q --no-install-recommends "${missing[@]}" >&2; then
        echo "the install failed; install them with: $install" >&2
        exit 1
    fi
    mapfile -t missing < <(missing_packages "$@")
    if [ ${#missing[@]} -gt 0 ]; then
        echo "still missing after the install: ${missing[*]}" >&2
        exit 1
    fi
}

# The packages of the require arguments whose command or file is not there, one a line, each
# once.
missing_packages() {
    local item what package
    for item in "$@"; do
        what=${item%%:*}
        package=${item#*:}
        if [[ $what == /* ]]; then
            [ -e "$what" ] || echo "$package"
        else
            command -v "$what" >/dev/null || echo "$package"
        fi
    done | awk '!seen[$0]++'
}

# The require item of the build program that generator picks: ninja where present, else make.
build_tool() {
    if command -v ninja >/dev/null; then echo "ninja:ninja-build"; else echo "make"; fi
}

# The CMake generator: Ninja where present, else CMake's default (make).
generator() {
    if command -v ninja >/dev/null; then echo "-GNinja"; else echo "-GUnix Makefiles"; fi
}

# The number of parallel build and test jobs: $JOBS when set, else every core.
jobs() {
    if [[ ${JOBS:-} =~ ^[1-9][0-9]*$ ]]; then
        echo "$JOBS"
    elif [ -n "${JOBS:-}" ]; then
        echo "JOBS must be a positive number, not '$JOBS'" >&2
        exit 1
    else
        nproc
    fi
}

# without_warnings [--shown] COMMAND...: runs the command (a configure or a build) and fails
# when it fails or when its output holds a warning of the compiler, the linker or CMake; the
# output shows only then, or as it comes with --shown.
without_warnings() {
    local log status=0 shown=false
    [ "$1" = --shown ] && { shown=true; shift; }
    log=$(mktemp)
    if $shown; then
        "$@" 2>&1 | tee "$log" || status=${PIPESTATUS[0]}
    else
        "$@" >"$log" 2>&1 || status=$?
    fi
    if grep -qiE 'warning:|CMake Warning' "$log"; then
        $shown || cat "$log"
        echo "warnings above, from: $*" >&2
        status=1
    elif [ "$status" != 0 ] && ! $shown; then
        cat "$log"
    fi
    rm -f "$log"
    return "$status"
}
