# Sourced by the build scripts: require COMMAND[:PACKAGE] or /FILE:PACKAGE ... stops with the
# Debian packages to install when any of them is missing.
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
        echo "missing packages: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
}

# The CMake generator: Ninja where present, else CMake's default (make).
generator() {
    if command -v ninja >/dev/null; then echo "-GNinja"; else echo "-GUnix Makefiles"; fi
}
