# The desktop portal's colour picker for the real program: a session bus of
# the test's own (dbus-daemon with a configuration written here, which
# starts nothing by itself) and our stand-in portal on it
# (test_portal.py), which logs every request in portal.log and answers as
# portal.control says.
# shellcheck source=app_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/app_lib.sh"

TEST_PORTAL="$(dirname "${BASH_SOURCE[0]}")/test_portal.py"
# Debian's own Python, whose packages (python3-dbus, python3-gi) the portal
# uses, whatever python3 comes first on the PATH.
: >"$OUT/portal.log"
: >"$OUT/portal.control"

# start_bus: the private session bus; BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS
# name it.
start_bus() {
    cat >"$OUT/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$OUT/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$OUT/bus.conf" --nofork --nopidfile --print-address=1 \
        >"$OUT/bus.address" 2>"$OUT/bus.log" &
    PIDS+=($!)
    wait_until 10 "the session bus to start" test -s "$OUT/bus.address"
    BUS_ADDRESS=$(head -n 1 "$OUT/bus.address")
    export DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
}

# start_portal [--no-pick]: the stand-in portal; PORTAL_PID is its pid.
start_portal() {
    : >"$OUT/portal.out"
    DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS /usr/bin/python3 "$TEST_PORTAL" --control "$OUT/portal.control" --log "$OUT/portal.log" "$@" \
        >"$OUT/portal.out" 2>>"$OUT/portal.err" &
    PORTAL_PID=$!
    PIDS+=("$PORTAL_PID")
    wait_until 10 "the portal to own its name" grep -q '^ready' "$OUT/portal.out"
}

stop_portal() {
    kill -TERM "$PORTAL_PID"
    wait "$PORTAL_PID" 2>/dev/null || true
}

# logged REGEX N: the portal's log has at least N lines matching REGEX.
logged() { (($(grep -c -- "$1" "$OUT/portal.log" || true) >= $2)); }

# The object of the last request that the portal took.
last_request() { grep '^PickColor' "$OUT/portal.log" | tail -n 1 | sed 's/.* handle=//'; }

above() { [[ "$(prop "$(main_window)" _NET_WM_STATE)" == *_NET_WM_STATE_ABOVE* ]]; }
not_above() { ! above; }

# copied TEXT: Copy puts TEXT on the clipboard (which held something else).
copied() {
    printf 'none' | xclip -selection clipboard
    focus_main
    xdotool key alt+c
    wait_until 5 "'$1' on the clipboard" clipboard_is "$1"
}
