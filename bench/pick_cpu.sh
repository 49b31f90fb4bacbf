#!/usr/bin/env bash
# The program's own CPU share of one core while it picks for 10 s with the
# pointer moving over the desktop 50 times a second, on an Xvfb of its own
# (1920 x 1080, a solid root), and for comparison the same 10 s with pick
# mode off. CPU time is the scheduler's own count for every thread of the
# program (/proc/PID/task/*/schedstat, in nanoseconds), so short ticks are
# not lost to the clock-tick rounding of /proc/PID/stat. Not a test: it
# prints the figures.
#   bench/pick_cpu.sh [build directory]      default: build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
program="$build/src/dyewell"
[ -x "$program" ] || { echo "pick_cpu: build $program first (cmake --build --preset release)" >&2; exit 1; }

work=$(mktemp -d /tmp/dyewell-pick-cpu.XXXXXX)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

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
[ -n "${id:-}" ] || { echo "pick_cpu: the window did not appear" >&2; exit 1; }
xdotool windowfocus --sync "$id"

cpu_ns() { cat /proc/"$app"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }

# 500 moves 20 ms apart over the root, left of the (centred) window.
moves=()
for i in $(seq 0 499); do
    moves+=(mousemove $((100 + i % 400)) $((100 + i / 400 * 10)) sleep 0.02)
done

measure() {
    local before after start end
    before=$(cpu_ns)
    start=$(date +%s%N)
    xdotool "${moves[@]}"
    end=$(date +%s%N)
    after=$(cpu_ns)
    awk -v cpu=$((after - before)) -v wall=$((end - start)) -v what="$1" \
        'BEGIN { printf "%-22s %8.2f ms CPU in %6.2f s: %.3f %% of one core\n", what, cpu / 1e6, wall / 1e9, 100 * cpu / wall }'
}

measure "pick mode off"
xdotool key alt+p
sleep 0.5
measure "picking"
xdotool key ctrl+alt+p
