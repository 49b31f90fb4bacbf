# What the trials share: their X servers, the program in directories of its
# own, and waiting with a deadline. Sourced by run.
: "${DW_DYEWELL:?the program}" "${DW_XTRIAL:?the trial tool}" "${DW_TEST_FONTS:?the fonts of the tests}"
# The program renders with the tests' own fonts, whatever the host has.
export FONTCONFIG_FILE="$DW_TEST_FONTS/fonts.conf"
unset FONTCONFIG_SYSROOT WAYLAND_DISPLAY XDG_SESSION_TYPE DYEWELL_PICKER DBUS_SESSION_BUS_ADDRESS
unset DISPLAY XAUTHORITY

SERVERS=()
stop_servers() {
    local status=$? pid
    set +e
    for pid in $(jobs -p); do kill -KILL "$pid" 2>/dev/null; done
    for pid in "${SERVERS[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    wait 2>/dev/null
    ((status == 0)) || echo "reliability: FAILED (logs in $OUT)" >&2
    exit $status
}
trap stop_servers EXIT
trap 'exit 130' INT TERM
# A command that fails ends the run (set -e) and is named.
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND" >&2' ERR

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_until SECONDS DESCRIPTION COMMAND...: polls until the command succeeds.
wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS <= deadline)) || fail "timed out after ${seconds}s waiting for: $what"
        sleep 0.02
    done
}

# start_x NAME [openbox]: an X server on a free display (with openbox when
# asked); sets X_DISPLAY to it.
start_x() {
    local name=$1 wm=${2:-}
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3>"$OUT/$name.displayfd" 2>"$OUT/$name.xvfb.log" &
    SERVERS+=($!)
    wait_until 20 "Xvfb to start" grep -q '^[0-9]\+$' "$OUT/$name.displayfd"
    local display=":$(head -n 1 "$OUT/$name.displayfd")"
    if [ "$wm" = openbox ]; then
        mkdir -p "$OUT/$name.wm-home"
        DISPLAY=$display HOME="$OUT/$name.wm-home" XDG_CONFIG_HOME="$OUT/$name.wm-home/.config" \
            openbox --sm-disable >"$OUT/$name.openbox.log" 2>&1 &
        SERVERS+=($!)
        wm_ready() { DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
        wait_until 20 "openbox to start" wm_ready
    fi
    X_DISPLAY=$display
}

# in_session DIR COMMAND...: runs a command as a login of its own: home,
# configuration and session directories under DIR.
in_session() {
    local dir=$1
    shift
    mkdir -p "$dir/home" "$dir/config" "$dir/runtime"
    chmod 700 "$dir/runtime"
    HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime" "$@"
}

hive_of() { echo "$1/config/dyewell/registry/HKEY_CURRENT_USER.reg"; }
