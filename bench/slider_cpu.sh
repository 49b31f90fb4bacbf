#!/usr/bin/env bash
# The program's own CPU per keyboard step of a colour slider: the red
# slider has the focus, and 500 arrow keys 20 ms apart (50 a second) walk
# its value from one end of its range towards the other and back, so that
# every key changes the colour. On an Xvfb of its own (1920 x 1080). CPU
# time is the scheduler's own count for every thread of the program
# (/proc/PID/task/*/schedstat, in nanoseconds), divided by the number of
# keys. The same number of keys pushing the slider past the end of its
# range, where nothing changes, give what the keyboard path alone costs.
# Not a test: it prints the figures.
#   bench/slider_cpu.sh [build directory]      default: build/release
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/program_on_xvfb.sh
start_program_on_xvfb slider_cpu "${1:-}"
sleep 0.3

keys=500
measure() {
    local before after start end
    before=$(cpu_ns)
    start=$(date +%s%N)
    if [ "${2:-}" = Up ]; then
        xdotool key --delay 20 $(printf 'Up %.0s' $(seq $keys))
    else
        xdotool key --delay 20 $(printf 'Down %.0s' $(seq $((keys / 2)))) \
            $(printf 'Up %.0s' $(seq $((keys / 2))))
    fi
    end=$(date +%s%N)
    sleep 0.1
    after=$(cpu_ns)
    awk -v cpu=$((after - before)) -v wall=$((end - start)) -v n=$keys -v what="$1" \
        'BEGIN { printf "%-26s %8.2f ms CPU for %d keys in %5.2f s: %.3f ms CPU a key\n", what, cpu / 1e6, n, wall / 1e9, cpu / 1e6 / n }'
}

# The red slider is the first stop of the tab order and has the focus when
# the window comes up; Home puts it at one end of its range.
xdotool key Home
sleep 0.2
measure "slider steps"
xdotool key Home
sleep 0.2
measure "at the end of the range" Up
