#!/bin/sh
# The test suite runs with a configuration folder of its own (CTest sets
# XDG_CONFIG_HOME for every test). This records the user's own folder before
# the suite and, after it, checks that nothing there changed.
# Usage: check_user_config.sh record|compare SNAPSHOT_FILE
set -eu
folder="${HOME}/.config"
snapshot() {
    if [ -d "$folder" ]; then
        find "$folder" -printf '%P %s %T@\n' | sort
    else
        echo "no folder"
    fi
}
case "$1" in
record) snapshot >"$2" ;;
compare)
    if ! snapshot | diff "$2" -; then
        echo "the test suite changed $folder (lines above: < before, > after)" >&2
        exit 1
    fi
    echo "$folder untouched"
    ;;
*) echo "usage: $0 record|compare SNAPSHOT_FILE" >&2; exit 2 ;;
esac
