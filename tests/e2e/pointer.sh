#!/usr/bin/env bash
# The pointer: warping and reading it, motion, buttons and the wheel on a
# surface (in screen coordinates), leaving it, and capture (a grab reports
# motion and clicks outside the surface to it).
source "$(dirname "$0")/lib.sh"
start_x 800x600
start_wm
start_probe p

expect p create 100 100 300 200 cc2200 title="$(hex Pointer)" -- created 1
w=$(window_of Pointer)
wait_map "$w" IsViewable

expect p warp 123 45 -- warp
[ "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')" = "X=123 Y=45 " ] ||
    fail "xdotool sees the pointer at $(xdotool getmouselocation)"
expect p pointer -- pointer 123 45
xdotool mousemove 250 200
expect p pointer -- pointer 250 200

# Clicks on a surface activate it first, as Win32 does.
mark p
xdotool mousemove 260 210
wait_event p "pointer-move surface=1 x=260 y=210"
xdotool click 1
wait_event p "button-up surface=1 x=260 y=210 button=1"
order=$(tail -n +"$((PROBE_MARK[p] + 1))" "$OUT/p.out" | grep -E "^event (activated|button-down)" | head -n 2 | cut -d' ' -f2 | tr '\n' ' ')
[ "$order" = "activated button-down " ] || fail "activation and click came as: $order"
mark p
xdotool click 3 click 2
wait_event p "button-up surface=1 x=260 y=210 button=3"
wait_event p "button-up surface=1 x=260 y=210 button=2"
mark p
xdotool click 4 click 5
wait_event p "wheel surface=1 x=260 y=210 button=0 delta=120"
wait_event p "wheel surface=1 x=260 y=210 button=0 delta=-120"
mark p
xdotool keydown shift click 1 keyup shift
wait_event p "button-down surface=1 x=260 y=210 button=1 delta=0 mods=4"

# Leaving the surface for the desktop.
mark p
xdotool mousemove 500 400
wait_event p "pointer-move surface=0 x=500 y=400"

# Capture: motion and clicks outside the surface are the surface's.
xdotool mousemove 260 210
expect p cursor 1 cross -- cursor
expect p grab 1 -- grab ok
mark p
xdotool mousemove 600 500
wait_event p "pointer-move surface=1 x=600 y=500"
xdotool click 1
wait_event p "button-up surface=1 x=600 y=500 button=1"
expect p ungrab -- ungrab
mark p
xdotool mousemove 610 510 click 1
ask p sync
no_event p "button-down surface=1 x=610"
# A grab on a hidden surface fails.
expect p show 1 0 -- show
wait_map "$w" IsUnMapped
expect p grab 1 -- grab fail

# A move handed to a manager: not without one, nor with the button up. A
# manager that has not taken the pointer when the button comes up (here one
# that never does) has the move cancelled, and the surface goes where the
# pointer went.
expect p show 1 1 -- show
wait_map "$w" IsViewable
expect p begin-move 1 150 110 -- begin-move fail
start_client watcher watch-root
start_client manager says-wm
xdotool mousemove 150 110
expect p begin-move 1 150 110 -- begin-move fail
xdotool mousedown 1
expect p begin-move 1 150 110 -- begin-move ok
wait_until 5 "the move handed over" client_said watcher "^message _NET_WM_MOVERESIZE $w 150 110 8 1 1\$"
mark p
xdotool mousemove 200 130 mouseup 1
wait_until 5 "the move cancelled" client_said watcher "^message _NET_WM_MOVERESIZE $w 200 130 11 1 1\$"
wait_event p "moved 1 150 120 450 320"
no_event p "button-up"
echo PASS
