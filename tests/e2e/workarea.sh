#!/usr/bin/env bash
# The screen and the work area (the manager's _NET_WORKAREA, less a panel's
# strut; the whole screen without a manager), kept current as they change.
# dpi.sh tests the DPI.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
start_wm
start_probe p

expect p screen -- screen 0 0 1280 800
expect p workarea -- workarea 0 0 1280 800
# The answers come from what the root window said last, kept current by its
# change events: no read per call.
answers() { ask p workarea; [ "$REPLY" = "workarea $1" ]; }
if [ "$MODE" = openbox ]; then
    # A panel along the top reserves 40 pixels, until it goes.
    start_client panel dock 40
    wait_until 10 "the work area without the panel" answers "0 40 1280 800"
    kill "${PIDS[-1]}"
    wait_until 10 "the whole screen again" answers "0 0 1280 800"
else
    # One work area per desktop, and the current desktop's counts.
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1280, 800, 10, 20, 600, 400"
    xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 1
    wait_until 10 "the second desktop's work area" answers "10 20 610 420"
    xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 0
    wait_until 10 "the first desktop's work area" answers "0 0 1280 800"
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 30, 1280, 770"
    wait_until 10 "the changed work area" answers "0 30 1280 800"
fi

echo PASS
