#!/usr/bin/env bash
# What the desktop portal's picker costs, and that X11 does not pay it: the
# program's memory once its window is up (RSS and PSS from
# /proc/PID/smaps_rollup, and whether libsystemd is mapped) on an X11
# session, and in a Wayland session before and after its first pick
# through the portal, with the CPU that each of two portal picks took
# (the scheduler's count, /proc/PID/task/*/schedstat). The portal is the
# tests' stand-in (tests/e2e/test_portal.py) on a session bus of this
# script's own, answering at once. Each session kind runs RUNS starts
# (default 5) on an Xvfb of its own. Not a test: it prints the figures.
#   bench/portal_cost.sh [build directory] [runs]   default: build/release 5
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/release}")
runs=${2:-5}
program="$build/src/dyewell"
[ -x "$program" ] || { echo "portal_cost: build $program first (cmake --build --preset release)" >&2; exit 1; }
# The tests' fonts when the build has them, so that the machine's font set
# does not weigh in.
fonts="$build/tests/fonts/fonts.conf"
[ -f "$fonts" ] && export FONTCONFIG_FILE="$fonts"

work=$(mktemp -d /tmp/dyewell-portal-cost.XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

poll() { # poll TRIES COMMAND...: until the command succeeds, 50 ms apart
    local tries=$1
    shift
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
    return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
poll 200 grep -q '^[0-9]' "$work/display"
export DISPLAY=":$(head -n 1 "$work/display")"

cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --print-address=1 >"$work/address" 2>/dev/null &
pids+=($!)
poll 200 test -s "$work/address"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/address")
echo "answer 0.2353 0.4784 0.7059" >"$work/control"
: >"$work/portal.log"
/usr/bin/python3 tests/e2e/test_portal.py --control "$work/control" --log "$work/portal.log" >"$work/portal.out" &
pids+=($!)
poll 200 grep -q '^ready' "$work/portal.out"

memory() { # memory PID: "RSS kB PSS kB libsystemd yes|no"
    awk '/^Rss:/ { rss = $2 } /^Pss:/ { pss = $2 } END { printf "RSS %6d kB  PSS %6d kB", rss, pss }' \
        /proc/"$1"/smaps_rollup
    if grep -q libsystemd /proc/"$1"/maps; then echo "  libsystemd mapped"; else echo "  libsystemd not mapped"; fi
}
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
picks() { grep -c '^PickColor' "$work/portal.log" || true; }

# start SESSION_TYPE: the program with a fresh home; sets app and id.
start() {
    rm -rf "$work/home" "$work/run"
    mkdir -p "$work/home/.config" "$work/run"
    chmod 700 "$work/run"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
        XDG_SESSION_TYPE="$1" "$program" &
    app=$!
    id=
    find_window() { id=$(xdotool search --onlyvisible --name '^Dyewell$' 2>/dev/null | head -n 1) && [ -n "$id" ]; }
    poll 200 find_window || { echo "portal_cost: the window did not appear" >&2; exit 1; }
    # Settled: the first frame is up and the start's work done.
    sleep 0.5
}
stop() {
    kill "$app"
    wait "$app" 2>/dev/null || true
}
# One pick through the portal: Alt+P, the portal asked, its answer taken.
portal_pick() {
    local before want start
    want=$(($(picks) + 1))
    before=$(cpu_ns "$app")
    xdotool windowfocus --sync "$id" key alt+p
    asked() { (($(picks) >= want)); }
    poll 200 asked
    # The answer is taken at the next tick, and pick mode ends.
    sleep 0.3
    awk -v ns=$(($(cpu_ns "$app") - before)) -v what="$1" 'BEGIN { printf "  %-28s %6.2f ms CPU\n", what, ns / 1e6 }'
}

for run in $(seq "$runs"); do
    start x11
    echo "x11 session, run $run:        $(memory "$app")"
    stop
done
for run in $(seq "$runs"); do
    start wayland
    echo "wayland session, run $run:    $(memory "$app")"
    portal_pick "first portal pick"
    echo "  after the first pick:      $(memory "$app")"
    portal_pick "second portal pick"
    stop
done
