#!/usr/bin/env bash
# A topmost surface stays above a normal window that another program raises,
# with a window manager (_NET_WM_STATE_ABOVE) and without one (the backend
# raises its topmost band again); our own normal surface raised by the window
# system stays below it too; without the flag it is covered like any window.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
start_wm
start_probe p

expect p create 100 100 200 200 cc2200 title="$(hex Normal)" -- created 1
expect p create 350 100 200 200 00aa44 topmost title="$(hex Topmost)" -- created 2
# A topmost popup (a magnifier, say): no manager keeps it up, we do.
expect p create 60 310 100 40 2244ff popup topmost title="$(hex Pop)" -- created 3
t=$(window_of Topmost)
pixels_are() { # X Y COLOUR [X Y COLOUR ...]: as the probe reads them
    while (($#)); do
        [ "$(probe_pixel p "$1" "$2")" = "$3" ] || return 1
        shift 3
    done
}
pixel_not() { [ "$(probe_pixel p "$1" "$2")" != "$3" ]; }
wait_until 10 "both surfaces" pixels_are 200 200 cc2200 450 200 00aa44
if [ "$MODE" = openbox ]; then
    [ "$(prop "$t" _NET_WM_STATE)" = _NET_WM_STATE_ABOVE ] || fail "not in the above layer"
fi

raise_cover() {
    xdotool windowraise "$1"
    [ "$MODE" = openbox ] && xdotool windowactivate "$1"
    return 0
}
covered_but_topmost() { pixel_not 200 200 cc2200 && pixels_are 450 200 00aa44 100 330 2244ff; }

# Another program's window over both surfaces, raised: it covers the normal
# one, the topmost one stays above it.
xmessage_at Cover 520x320+40+40 '#0000ff'
c=$(window_of Cover)
raise_cover "$c"
wait_until 10 "the cover over Normal and under Topmost" covered_but_topmost
ask p sync
covered_but_topmost || fail "the topmost surface did not stay above"
[ "$(screen_pixel 450 200)" = 00aa44 ] || fail "screenshot: topmost surface covered"
[ "$(screen_pixel 200 200)" != cc2200 ] || fail "screenshot: normal surface not covered"
[ "$(screen_pixel 100 330)" = 2244ff ] || fail "screenshot: topmost popup covered"

# The window system raises our normal surface where it overlaps the topmost
# one: it comes above the cover, still below the topmost surface.
expect p move 1 250 150 200 200 -- move
expect p raise 1 -- raise
wait_until 10 "Normal above the cover, under Topmost" pixels_are 300 250 cc2200 400 250 00aa44
[ "$(screen_pixel 400 250)" = 00aa44 ] || fail "screenshot: raised normal surface over topmost"

# Restacking below a given surface: Normal goes under Topmost-turned-normal
# when asked to, and back over it.
expect p topmost 2 0 -- topmost
expect p raise 2 -- raise
wait_until 10 "Two above One" pixels_are 400 250 00aa44
expect p raise 1 -- raise
wait_until 10 "One above Two" pixels_are 400 250 cc2200
expect p below 1 2 0 -- below
wait_until 10 "One directly below Two" pixels_are 400 250 00aa44
[ "$(screen_pixel 400 250)" = 00aa44 ] || fail "screenshot: restack below failed"
expect p topmost 2 1 -- topmost

# Without the flag the surface is an ordinary window again.
expect p topmost 2 0 -- topmost
if [ "$MODE" = openbox ]; then
    wait_until 10 "the above state to go" eval '[ -z "$(prop "$t" _NET_WM_STATE)" ]'
fi
raise_cover "$c"
wait_until 10 "the cover over the former topmost surface" pixel_not 500 200 00aa44
echo PASS
