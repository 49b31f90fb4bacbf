# The e2e driver, sourced by every test script: starts an X server of its own
# (and a window manager when asked), runs the probe and the other clients,
# and stops all of them when the script ends, however it ends.
#
# Conditions on a real server take real time, so tests wait for them by
# polling with a deadline (wait_until), never by sleeping a fixed time.
set -euo pipefail

MODE=${1:-bare}
OUT=${DW_E2E_OUT:-$(mktemp -d /tmp/dw-e2e.XXXXXX)}
rm -rf "$OUT"
mkdir -p "$OUT"
: "${DW_PROBE:?the probe program}" "${DW_XCLIENT:?the xclient program}"
: "${DW_TEST_FONTS:?the tests' font configuration (the build tree's tests/fonts)}"
# Every program a script starts (the program, the probe, the window manager)
# renders with the tests' own fonts, the files of tests/support/pinned_fonts.txt
# and nothing else, so that sizes and pixels do not depend on the host. (ctest
# has checked that they are all there before it started any test.)
export FONTCONFIG_FILE="$DW_TEST_FONTS/fonts.conf"
# A sysroot would go before every path of the configuration.
unset FONTCONFIG_SYSROOT

PIDS=()
declare -A PROBE_FD PROBE_PID PROBE_MARK

stop_all() {
    local status=$?
    set +e
    local i pid
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        kill -TERM "${PIDS[i]}" 2>/dev/null
    done
    for pid in "${PIDS[@]}"; do
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.02
        done
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if ((status != 0)); then
        echo "--- logs in $OUT" >&2
        for f in "$OUT"/*.out "$OUT"/*.err "$OUT"/*.log; do
            [ -s "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
        done
    fi
    exit $status
}
trap stop_all EXIT
trap 'exit 130' INT TERM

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

# start_x WxH [Xvfb arguments]: a server on a free display; sets DISPLAY.
start_x() {
    local size=$1
    shift
    local extra=()
    [ "$MODE" = noshm ] && extra+=(-extension MIT-SHM)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "${extra[@]}" "$@" \
        3>"$OUT/displayfd" 2>"$OUT/xvfb.log" &
    XVFB_PID=$!
    PIDS+=("$XVFB_PID")
    wait_until 20 "Xvfb to start" grep -q '^[0-9]\+$' "$OUT/displayfd"
    export DISPLAY=":$(head -n 1 "$OUT/displayfd")"
    unset XAUTHORITY
    # A plain grey desktop, so that our pixels stand out.
    xsetroot -solid '#404040'
}

wm_check() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Openbox names itself before it handles map requests (one made in between
# is lost), so it is ready once a fresh window gets managed: framed.
wm_manages() {
    local w pid
    xmessage -title dw-wm-probe probe >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 50); do
        w=$(xdotool search --name '^dw-wm-probe$' 2>/dev/null | head -n 1)
        if [ -n "$w" ] && xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            kill "$pid"
            wait "$pid" 2>/dev/null
            return 0
        fi
        sleep 0.02
    done
    kill "$pid"
    wait "$pid" 2>/dev/null
    return 1
}

# start_wm: openbox with its default configuration, when MODE is openbox.
start_wm() {
    [ "$MODE" = openbox ] || return 0
    mkdir -p "$OUT/home"
    HOME="$OUT/home" XDG_CONFIG_HOME="$OUT/home/.config" openbox --sm-disable \
        >"$OUT/openbox.log" 2>&1 &
    PIDS+=($!)
    wait_until 20 "openbox to start" wm_check
    wait_until 20 "openbox to manage new windows" wm_manages
}

# start_probe NAME: the probe, fed through a FIFO, its output in NAME.out.
start_probe() {
    local name=$1 fd
    mkfifo "$OUT/$name.in"
    "$DW_PROBE" <"$OUT/$name.in" >"$OUT/$name.out" 2>"$OUT/$name.err" &
    PROBE_PID[$name]=$!
    PIDS+=($!)
    exec {fd}>"$OUT/$name.in"
    PROBE_FD[$name]=$fd
    : >"$OUT/$name.sent"
    PROBE_MARK[$name]=0
}

# The probe's complete lines so far (a long line may be half written).
complete_lines() {
    cp "$OUT/$1.out" "$OUT/$1.snap"
    if [ -s "$OUT/$1.snap" ] && [ "$(tail -c 1 "$OUT/$1.snap" | od -An -tx1 | tr -d ' ')" != 0a ]; then
        sed '$d' "$OUT/$1.snap"
    else
        cat "$OUT/$1.snap"
    fi
}

replies_at_least() { (($(complete_lines "$1" | grep -cv '^event ' || true) >= $2)); }

# ask NAME COMMAND...: sends a command and sets REPLY to its answer.
ask() {
    local name=$1
    shift
    # Commands are counted in a file, so that asking from a $(...) subshell
    # keeps the count right.
    echo "$*" >>"$OUT/$name.sent"
    echo "$*" >&"${PROBE_FD[$name]}"
    local n
    n=$(wc -l <"$OUT/$name.sent")
    wait_until 20 "$name to answer '$*'" replies_at_least "$name" "$n"
    REPLY=$(complete_lines "$name" | grep -v '^event ' | sed -n "${n}p")
}

# expect NAME COMMAND... -- ANSWER: the command's answer must be ANSWER.
expect() {
    local name=$1
    shift
    local cmd=()
    while [ "$1" != "--" ]; do
        cmd+=("$1")
        shift
    done
    shift
    ask "$name" "${cmd[@]}"
    [ "$REPLY" = "$*" ] || fail "'${cmd[*]}' answered '$REPLY', expected '$*'"
}

# mark NAME: later wait_event calls look only at events after this point.
mark() { PROBE_MARK[$1]=$(wc -l <"$OUT/$1.out"); }

event_seen() { tail -n +"$((PROBE_MARK[$1] + 1))" "$OUT/$1.out" | grep -qE "^event $2"; }

# wait_event NAME REGEX: an event line matching REGEX appears after the mark.
wait_event() { wait_until "${3:-10}" "event '$2' from $1" event_seen "$1" "$2"; }

no_event() {
    if event_seen "$1" "$2"; then fail "unexpected event '$2' from $1"; fi
}

find_window_once() {
    FOUND=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$FOUND" ]
}

# window_of TITLE: the X window with that title (ASCII), in decimal.
window_of() {
    wait_until 10 "a window named '$1'" find_window_once "$1"
    echo "$FOUND"
}

viewable() { [ "$(wininfo "$1" "Map State")" = "$2" ]; }

# wait_map WINDOW STATE: IsViewable, IsUnMapped or IsUnviewable.
wait_map() { wait_until 10 "window $1 to be $2" viewable "$1" "$2"; }

# prop_hex WINDOW PROPERTY: a text property's bytes in hex.
prop_hex() {
    xprop -id "$1" -f "$2" 8x "$2" | sed -n 's/^[^=]*= //p' | tr -d ' ,' | sed 's/0x//g'
}

# prop WINDOW PROPERTY: the value part of xprop's line.
prop() { xprop -id "$1" "$2" | sed -En 's/^[^ :]+( =|:) //p'; }

# xmessage_at NAME GEOMETRY COLOUR: another program's window, e.g. 200x100+150+120.
xmessage_at() {
    xmessage -title "$1" -geometry "$2" -bg "$3" -fg "$3" "$1" >/dev/null 2>&1 &
    PIDS+=($!)
    LAST_PID=$!
}

# wininfo WINDOW FIELD: one field of xwininfo, e.g. "Absolute upper-left X".
wininfo() { xwininfo -id "$1" | sed -n "s/^ *$2: *//p"; }

# screen_pixel X Y: the colour on the screen, as import (ImageMagick) sees it.
screen_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr 'A-F' 'a-f' | tr -d '#'
}

# probe_pixel NAME X Y: the colour as the probe reads it.
probe_pixel() {
    ask "$1" pixel "$2" "$3"
    echo "${REPLY#pixel }"
}

# hex TEXT: the bytes of TEXT (taken as raw bytes) in lower-case hex.
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }

# client_said NAME REGEX: a line of a client's output matches.
client_said() { grep -qE "$2" "$OUT/$1.out"; }

# server_time WATCHER: the X server's clock now, read as the time of a root
# property change that a watch-root client reports.
clock_lines() { grep -c '^property DW_E2E_CLOCK ' "$OUT/$1.out" || true; }
server_time() {
    local n
    n=$(clock_lines "$1")
    xprop -root -f DW_E2E_CLOCK 32c -set DW_E2E_CLOCK "$n"
    wait_until 10 "the server's time" eval "((\$(clock_lines $1) > $n))"
    grep '^property DW_E2E_CLOCK ' "$OUT/$1.out" | tail -n 1 | cut -d' ' -f3
}

# start_client NAME ARGS...: an xclient stand-in; waits for its "ready".
start_client() {
    local name=$1
    shift
    mkfifo "$OUT/$name.in"
    "$DW_XCLIENT" "$@" <"$OUT/$name.in" >"$OUT/$name.out" 2>"$OUT/$name.err" &
    PIDS+=($!)
    local fd
    exec {fd}>"$OUT/$name.in"
    wait_until 10 "$name to be ready" grep -q '^ready' "$OUT/$name.out"
}
