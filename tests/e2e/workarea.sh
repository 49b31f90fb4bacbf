#!/usr/bin/env bash
# The screen and the work area (the manager's _NET_WORKAREA, less a panel's
# strut; the whole screen without a manager). dpi.sh tests the DPI.
source "$(dirname "$0")/lib.sh"
start_x 1280x800
start_wm
start_probe p

expect p screen -- screen 0 0 1280 800
expect p workarea -- workarea 0 0 1280 800
if [ "$MODE" = openbox ]; then
    # A panel along the top reserves 40 pixels.
    start_client panel dock 40
    answers() { ask p workarea; [ "$REPLY" = "workarea 0 40 1280 800" ]; }
    wait_until 10 "the work area without the panel" answers
fi

echo PASS
