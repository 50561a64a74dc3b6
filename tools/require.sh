# Sourced by the build scripts: require COMMAND[:PACKAGE] or /FILE:PACKAGE ... stops with the
# command that installs the missing Debian packages when any of them is missing.
require() {
    local missing=() item what package
    for item in "$@"; do
        what=${item%%:*}
        package=${item#*:}
        if [[ $what == /* ]]; then
            [ -e "$what" ] || missing+=("$package")
        else
            command -v "$what" >/dev/null || missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local install="apt-get install ${missing[*]}"
        # root needs no sudo (a fresh machine may not have it); others do.
        [ "$(id -u)" = 0 ] || install="sudo $install"
        echo "missing packages; install them with: $install" >&2
        exit 1
    fi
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
