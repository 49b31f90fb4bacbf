#!/usr/bin/env bash
# Reading the screen: one pixel of the desktop after xsetroot, of our own
# surface and of another program's window; rectangles across edges and off
# the screen; the whole screen, the same as a screenshot by import.
source "$(dirname "$0")/lib.sh"
start_x 800x600
start_probe p

xsetroot -solid '#123456'
expect p pixel 10 10 -- pixel 123456
expect p create 100 100 200 100 cc2200 title="$(hex Read)" -- created 1
wait_until 10 "the surface on the screen" eval '[ "$(probe_pixel p 150 150)" = cc2200 ]'
# Across the surface's top-left corner (its border is the inverse colour).
expect p rect 98 98 4 4 -- rect 123456 123456 123456 123456 123456 123456 123456 123456 \
    123456 123456 33ddff 33ddff 123456 123456 33ddff cc2200
# Off the screen there is no pixel to read; a rectangle there reads black.
expect p pixel -5 -5 -- pixel none
expect p pixel 800 10 -- pixel none
expect p rect -1 -1 2 2 -- rect 000000 000000 000000 123456
expect p rect 799 599 2 2 -- rect 123456 000000 000000 000000

# Another program's window, as the probe and a screenshot see it.
xmessage_at Other 200x100+250+150 '#00ff00'
wait_until 10 "the other window" eval '[ "$(probe_pixel p 440 240)" = 00ff00 ]'
[ "$(screen_pixel 440 240)" = 00ff00 ] || fail "screenshot disagrees"

# The whole screen, pixel for pixel as import sees it.
ask p rect 0 0 800 600
echo "${REPLY#rect }" | tr -d ' \n' >"$OUT/probe.hex"
import -window root -depth 8 rgb:- | od -An -v -tx1 | tr -d ' \n' >"$OUT/import.hex"
cmp -s "$OUT/probe.hex" "$OUT/import.hex" || fail "the screen read differs from the screenshot"

# A snapshot is the same picture, taken cold and then from a prepared image
# (the shared segment where the server has MIT-SHM, the connection otherwise).
for prepared in 0 1; do
    expect p prepare "$prepared" -- prepare
    ask p snapshot
    echo "${REPLY#snapshot }" | tr -d ' \n' >"$OUT/snapshot.hex"
    cmp -s "$OUT/snapshot.hex" "$OUT/import.hex" || fail "the snapshot (prepared $prepared) differs from the screenshot"
done
echo PASS
