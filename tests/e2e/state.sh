#!/usr/bin/env bash
# Activation, iconify and restore as the window system asks for them, and
# (with a window manager) as the desktop does them; hiding and showing.
source "$(dirname "$0")/lib.sh"
start_x 1024x768
start_wm
start_probe p

expect p create 100 100 200 150 cc2200 title="$(hex One)" -- created 1
expect p create 400 100 200 150 00aa44 title="$(hex Two)" -- created 2
w1=$(window_of One)
w2=$(window_of Two)
wait_map "$w1" IsViewable
wait_map "$w2" IsViewable

has_focus() {
    if [ "$MODE" = openbox ]; then
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
    else
        [ "$(xdotool getwindowfocus)" = "$1" ]
    fi
}
wm_state() { xprop -id "$1" WM_STATE | sed -n 's/.*window state: //p'; }

# The program's own activations are obeyed without echoes: only the
# desktop's changes are reported.
mark p
expect p activate 1 -- activate
wait_until 10 "One to have the focus" has_focus "$w1"
expect p activate 2 -- activate
wait_until 10 "Two to have the focus" has_focus "$w2"
ask p sync
no_event p "(activated|deactivated)"

# Another program takes the focus (a manager gives it to the new window):
# Two is deactivated.
mark p
xmessage_at Other 200x80+600+500 '#0000ff'
other=$(window_of Other)
wait_map "$other" IsViewable
if [ "$MODE" = openbox ]; then xdotool windowactivate "$other"; else xdotool windowfocus "$other"; fi
wait_event p "deactivated 2"
# A click gives it back (the desktop's doing, so it is reported).
mark p
xdotool mousemove 450 150 click 1
wait_event p "activated 2"

if [ "$MODE" = openbox ]; then
    # Focus requests come from an application (source 1), never from a
    # pager, with the time of the user's last input to the program, which
    # the window also names (_NET_WM_USER_TIME): a manager that prevents
    # focus stealing refuses them once the user has turned elsewhere.
    start_client watcher watch-root
    clicked=$(prop "$w2" _NET_WM_USER_TIME)
    [ -n "$clicked" ] || fail "no _NET_WM_USER_TIME after a click"
    mark p
    xdotool mousemove 650 530 click 1
    wait_event p "deactivated 2"
    [ "$(prop "$w2" _NET_WM_USER_TIME)" = "$clicked" ] || fail "another program's input counted"
    expect p activate 2 -- activate
    wait_until 10 "the request for Two" client_said watcher \
        "^message _NET_ACTIVE_WINDOW $w2 1 $clicked 0 0 0\$"
    client_said watcher "^message _NET_ACTIVE_WINDOW $w2 2 " && fail "a request as a pager"
    wait_until 10 "Two to have the focus" has_focus "$w2"
fi

mark p
expect p iconify 1 -- iconify
wait_event p "iconified 1"
wait_map "$w1" IsUnMapped
[ "$MODE" != openbox ] || [ "$(wm_state "$w1")" = Iconic ] || fail "WM_STATE is not Iconic"
[ "$(screen_pixel 150 150)" = 404040 ] || fail "the iconic surface still shows"

mark p
expect p restore 1 -- restore
wait_event p "restored 1"
wait_map "$w1" IsViewable
[ "$MODE" != openbox ] || [ "$(wm_state "$w1")" = Normal ] || fail "WM_STATE is not Normal"
wait_until 10 "One's pixels again" eval '[ "$(probe_pixel p 150 150)" = cc2200 ]'
wait_until 10 "the restored surface to be active" has_focus "$w1"
no_event p "activated 1"

# Iconify and restore in quick succession: each is reported once, and the
# manager's late answers do not undo the restore.
mark p
expect p iconify-restore 1 -- iconify-restore
wait_event p "restored 1"
wait_map "$w1" IsViewable
[ "$MODE" != openbox ] || wait_until 10 "WM_STATE Normal" eval '[ "$(wm_state "$w1")" = Normal ]'
ask p sync
[ "$(tail -n +"$((PROBE_MARK[p] + 1))" "$OUT/p.out" | grep -cE '^event (iconified|restored) 1')" = 2 ] ||
    fail "iconify and restore were reported other than once each"

if [ "$MODE" = openbox ]; then
    # The desktop iconifies and restores: the window system hears of both.
    mark p
    xdotool windowminimize "$w2"
    wait_event p "iconified 2"
    mark p
    xdotool windowactivate "$w2"
    wait_event p "restored 2"
    wait_event p "activated 2"
fi

# Hidden is neither shown nor iconic; shown again it is back.
expect p show 2 0 -- show
wait_map "$w2" IsUnMapped
[ "$MODE" != openbox ] || wait_until 10 "Two to be withdrawn" eval '[ "$(wm_state "$w2")" != Normal ]'
expect p show 2 1 -- show
wait_map "$w2" IsViewable
wait_until 10 "Two's pixels again" eval '[ "$(probe_pixel p 450 150)" = 00aa44 ]'
echo PASS
