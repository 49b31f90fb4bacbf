# Sourced by the CPU scripts: starts the program on an Xvfb of its own
# (1920 x 1080, a solid root) in a home of its own, waits for its window
# and focuses it. Sets `program`, `work`, `xvfb`, `app` (the program's
# pid), `id` (its window) and DISPLAY, cleans up at exit, and gives
# cpu_ns: the program's CPU so far, the scheduler's own count for every
# thread (/proc/PID/task/*/schedstat, in nanoseconds), so that short
# wake-ups are not lost to the clock-tick rounding of /proc/PID/stat.
#   start_program_on_xvfb NAME [build directory]    default: build/release
start_program_on_xvfb() {
    local name=$1 build=${2:-build/release}
    [ -n "$build" ] || build=build/release
    program="$build/src/dyewell"
    [ -x "$program" ] || { echo "$name: build $program first (cmake --build --preset release)" >&2; exit 1; }

    work=$(mktemp -d "/tmp/dyewell-$name.XXXXXX")
    trap cleanup_program_on_xvfb EXIT

    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 200); do grep -q '^[0-9]' "$work/display" 2>/dev/null && break; sleep 0.05; done
    export DISPLAY=":$(head -n 1 "$work/display")"
    xsetroot -solid '#3a6ea5'

    mkdir -p "$work/home/.config" "$work/run"
    chmod 700 "$work/run"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" "$program" &
    app=$!
    for _ in $(seq 200); do
        id=$(xdotool search --name '^Dyewell$' 2>/dev/null | head -n 1) && [ -n "$id" ] && break
        sleep 0.05
    done
    [ -n "${id:-}" ] || { echo "$name: the window did not appear" >&2; exit 1; }
    xdotool windowfocus --sync "$id"
}

cleanup_program_on_xvfb() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}

cpu_ns() { cat /proc/"$app"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }
