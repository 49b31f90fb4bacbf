#!/usr/bin/env bash
# A surface appears where it was asked, at its size, without the window
# manager's decoration, with the properties a desktop reads; it keeps its
# pixels when another window passes over it; owned, dialog, popup, tooltip
# and menu surfaces.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
start_wm
WM_PID=${PIDS[-1]} # the manager's, in openbox mode (start_wm's last process)
start_probe p

expect p create 100 80 300 250 cc2200 title="$(hex Placed)" -- created 1
w=$(window_of Placed)
wait_map "$w" IsViewable

# Position and size of the X window, and of its pixels on the screen (the
# surface has a one-pixel border of the inverse colour).
check_place() { # X Y W H
    [ "$(wininfo "$w" "Absolute upper-left X")" = "$1" ] || fail "x is not $1"
    [ "$(wininfo "$w" "Absolute upper-left Y")" = "$2" ] || fail "y is not $2"
    [ "$(wininfo "$w" Width)" = "$3" ] || fail "width is not $3"
    [ "$(wininfo "$w" Height)" = "$4" ] || fail "height is not $4"
    local r=$(($1 + $3 - 1)) b=$(($2 + $4 - 1))
    local at
    for at in "$1 $2 33ddff" "$(($1 + 1)) $(($2 + 1)) cc2200" "$r $b 33ddff" \
        "$((r - 1)) $((b - 1)) cc2200" "$(($1 - 1)) $(($2 - 1)) 404040" \
        "$((r + 1)) $((b + 1)) 404040" "$(($1 + $3 / 2)) $(($2 - 1)) 404040"; do
        set -- $at
        [ "$(screen_pixel "$1" "$2")" = "$3" ] || fail "pixel at $1,$2 is $(screen_pixel "$1" "$2"), expected $3"
    done
}
wait_until 10 "the surface's pixels" eval '[ "$(probe_pixel p 101 81)" = cc2200 ]'
check_place 100 80 300 250

if [ "$MODE" = openbox ]; then
    [ "$(prop "$w" _NET_FRAME_EXTENTS)" = "0, 0, 0, 0" ] || fail "openbox decorates the surface"
fi
[ "$(prop "$w" WM_CLASS)" = '"dyewell", "Dyewell"' ] || fail "WM_CLASS is $(prop "$w" WM_CLASS)"
[ "$(prop "$w" _NET_WM_PID)" = "${PROBE_PID[p]}" ] || fail "_NET_WM_PID is not the probe's"
[ "$(prop "$w" _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_NORMAL ] || fail "window type"
[ "$(prop "$w" _MOTIF_WM_HINTS)" = "0x2, 0x0, 0x0, 0x0, 0x0" ] || fail "no Motif hints"
xprop -id "$w" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW || fail "WM_DELETE_WINDOW missing"
xprop -id "$w" WM_NORMAL_HINTS | grep -q "user specified location: 100, 80" ||
    fail "no user-specified position"

# The icon: width, height, then ARGB pixels.
expect p icon 1 -- icon
[ "$(xprop -id "$w" -f _NET_WM_ICON 32c _NET_WM_ICON | sed -n 's/^[^=]*= //p')" = \
    "2, 2, 4294901760, 4278255360, 4278190335, 2164260863" ] || fail "_NET_WM_ICON is wrong"

# Titles: _NET_WM_NAME in UTF-8, WM_NAME in Latin-1.
expect p title 1 "$(hex $'Caf\xc3\xa9 \xe2\x82\xac')" -- title
wait_until 5 "the UTF-8 title" eval '[ "$(prop_hex "$w" _NET_WM_NAME)" = "$(hex $'"'"'Caf\xc3\xa9 \xe2\x82\xac'"'"')" ]'
[ "$(prop_hex "$w" WM_NAME)" = "$(hex $'Caf\xe9 ?')" ] || fail "WM_NAME is $(prop_hex "$w" WM_NAME)"

# The window system moves and resizes.
expect p move 1 200 150 320 260 -- move
wait_until 10 "the move" eval '[ "$(wininfo "$w" "Absolute upper-left X")" = 200 ] && [ "$(wininfo "$w" Width)" = 320 ]'
wait_until 10 "the new frame" eval '[ "$(probe_pixel p 518 408)" = cc2200 ]'
check_place 200 150 320 260

# Quick moves: the server's answers to older requests are not reported as
# the desktop's moves (which would send the window back).
mark p
expect p moves 1 320 260 210 150 220 150 230 150 240 150 -- moves
wait_until 10 "the last move" eval '[ "$(wininfo "$w" "Absolute upper-left X")" = 240 ]'
ask p sync
no_event p "moved"
expect p move 1 200 150 320 260 -- move

# An owned surface names its owner; a popup is override-redirect.
expect p create 600 100 120 90 00aa44 owner=1 title="$(hex Owned)" -- created 2
o=$(window_of Owned)
prop "$o" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$w")" || fail "WM_TRANSIENT_FOR is not the owner"
[ "$(prop "$o" _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "owned type"
expect p create 650 400 80 60 2244ff popup title="$(hex Popup)" -- created 3
pw=$(window_of Popup)
[ "$(wininfo "$pw" "Override Redirect State")" = yes ] || fail "the popup is managed"
wait_until 10 "the popup's pixels" eval '[ "$(probe_pixel p 690 430)" = 2244ff ]'
[ "$(screen_pixel 650 400)" = ddbb00 ] || fail "popup border"

# A surface created at one place and moved before it is first shown (as a
# window is centred before it appears): it appears where it was moved to, and
# the server's answers - including those of the manager taking it into a
# frame - are not reported as the desktop moving it back. An empty surface is
# not on the screen, so the move that gives it its size is its first show.
# Under a manager the answers reach the probe together, as they reach a
# program still busy painting while the manager takes the window in: the
# manager is stopped while the probe moves the surface, then the probe while
# the manager frames it.
mark p
expect p create 20 30 0 0 5577aa title="$(hex Late)" -- created 4
l=$(window_of Late)
[ "$MODE" = openbox ] && kill -STOP "$WM_PID"
expect p move 4 410 320 160 110 -- move
if [ "$MODE" = openbox ]; then
    kill -STOP "${PROBE_PID[p]}"
    kill -CONT "$WM_PID"
    wait_map "$l" IsViewable
    wait_until 10 "the manager's frame" eval '[ -n "$(prop "$l" _NET_FRAME_EXTENTS)" ]'
    kill -CONT "${PROBE_PID[p]}"
fi
wait_map "$l" IsViewable
wait_until 10 "the moved surface's pixels" eval '[ "$(probe_pixel p 490 375)" = 5577aa ]'
[ "$(wininfo "$l" "Absolute upper-left X") $(wininfo "$l" "Absolute upper-left Y")" = "410 320" ] ||
    fail "the surface moved before its first show is not at 410,320"
ask p sync
no_event p "moved 4"
if [ "$MODE" = openbox ]; then
    # Taken into a frame, it still hears of the manager's moves.
    xdotool windowmove "$l" 430 300
    wait_event p "moved 4 430 300 590 410"
fi
expect p destroy 4 -- destroy

# The other kinds: a dialog of its own kind is transient for its owner too;
# tooltips and menus are override-redirect, each with its type.
expect p create 600 250 120 90 00aa44 dialog owner=1 title="$(hex Dialog)" -- created 5
d=$(window_of Dialog)
prop "$d" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$w")" || fail "the dialog is not transient"
[ "$(prop "$d" _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_DIALOG ] || fail "dialog type"
for kind in tooltip:6:TOOLTIP menu:7:POPUP_MENU; do
    IFS=: read -r name id type <<<"$kind"
    expect p create 20 $((400 + id * 20)) 60 15 2244ff "$name" title="$(hex "$name")" -- created "$id"
    k=$(window_of "$name")
    [ "$(wininfo "$k" "Override Redirect State")" = yes ] || fail "the $name is managed"
    [ "$(prop "$k" _NET_WM_WINDOW_TYPE)" = "_NET_WM_WINDOW_TYPE_$type" ] || fail "$name type"
    expect p destroy "$id" -- destroy
done
expect p destroy 5 -- destroy

# Another window covers part of the surface and goes away: the exposed part
# shows our pixels again, repainted by the backend from the last frame.
xmessage_at Cover 200x120+300+200 '#00ff00'
wait_until 10 "the cover window" eval '[ "$(probe_pixel p 400 300)" != cc2200 ]'
kill "$LAST_PID"
wait_until 10 "the repaint" eval '[ "$(probe_pixel p 400 300)" = cc2200 ]'
[ "$(screen_pixel 450 310)" = cc2200 ] || fail "exposed part not repainted"

if [ "$MODE" = openbox ]; then
    # The manager moves the window: the window system hears of it.
    mark p
    xdotool windowmove "$w" 250 180
    wait_event p "moved 1 250 180 570 440"
    # Alt+F4 asks to close; the surface stays until the program closes it.
    mark p
    xdotool windowactivate --sync "$w"
    xdotool key alt+F4
    wait_event p "close 1"
    wait_map "$w" IsViewable
fi
expect p destroy 1 -- destroy
wait_until 10 "the window to go" eval '! xwininfo -id "$w" >/dev/null 2>&1'
echo PASS
