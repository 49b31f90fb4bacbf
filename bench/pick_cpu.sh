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
. bench/program_on_xvfb.sh
start_program_on_xvfb pick_cpu "${1:-}"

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
