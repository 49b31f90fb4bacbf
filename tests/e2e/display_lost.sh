#!/usr/bin/env bash
# When the X server goes away the program hears of it (DisplayLost) and ends
# cleanly instead of being killed inside Xlib.
source "$(dirname "$0")/lib.sh"
start_x 640x480
start_probe p
expect p create 10 10 100 100 cc2200 title="$(hex Lost)" -- created 1
expect p clip-set "$(hex text)" -- clip-set
mark p
kill -KILL "$XVFB_PID"
wait_event p "display-lost"
pid=${PROBE_PID[p]}
wait_until 10 "the probe to exit" eval '! kill -0 "$pid" 2>/dev/null'
wait "$pid" && status=0 || status=$?
[ "$status" = 0 ] || fail "the probe exited with status $status"
[ ! -s "$OUT/p.err" ] || fail "the probe complained: $(cat "$OUT/p.err")"
echo PASS
