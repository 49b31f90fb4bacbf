# Picking a colour from the real screen: the root's colour sampled while the
# pointer is over it, Ctrl+Alt+P ending pick mode while another program has
# the focus, the colour copied; then the magnifier on the pointer, the arrow
# keys nudging the pointer, and a click ending it all.
source "$(dirname "$0")/app_lib.sh"

start_x 1024x768
start_wm
xsetroot -solid '#3a6ea5'
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
focus_main

above() { [[ "$(prop "$w" _NET_WM_STATE)" == *_NET_WM_STATE_ABOVE* ]]; }
not_above() { ! above; }
# The sample display shows its text in the colour taken (read whole: an
# early end of the pipe would fail it).
sampled() { (($(import -window "$w" -depth 8 txt:- 2>/dev/null | grep -ci '#3a6ea5') > 0)); }

xdotool key alt+p
wait_until 5 "the window to be kept above while picking" above
xdotool mousemove 40 40
wait_until 5 "the root's colour to be taken" sampled

xmessage_at Other 300x100+600+600 '#00ff00'
f=$(window_of Other)
wait_map "$f" IsViewable
xdotool windowactivate --sync "$f"
focused() { [ "$(xdotool getwindowfocus -f)" = "$f" ]; }
wait_until 10 "the other program to have the focus" focused
xdotool key ctrl+alt+p
wait_until 5 "pick mode to end (no longer above)" not_above

focus_main
xdotool key alt+c
wait_until 5 "the picked colour on the clipboard" clipboard_is "58, 110, 165"

# The magnifier: a 100 x 100 popup of ours centred on the pointer.
xdotool key alt+m
xdotool mousemove 300 300
xdotool key alt+p
wait_until 5 "the window to be kept above while magnifying" above
magnifier_at() {
    local id
    for id in $(xdotool search --onlyvisible --class dyewell 2>/dev/null); do
        [ "$(wininfo "$id" Width)x$(wininfo "$id" Height)" = 100x100 ] || continue
        [ "$(wininfo "$id" "Absolute upper-left X"),$(wininfo "$id" "Absolute upper-left Y")" = "$1" ] && return 0
    done
    return 1
}
wait_until 5 "the magnifier centred on the pointer" magnifier_at 250,250
[ "$(screen_pixel 300 300)" = 3a6ea5 ] || fail "the magnifier's centre is not the root's colour"

pointer_is() { [ "$(xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1,\2/')" = "$1" ]; }
step() {
    xdotool key "$1"
    wait_until 5 "the pointer at $2 after $1" pointer_is "$2"
}
step Right 301,300
step Down 301,301
step Left 300,301
step Up 300,300
xdotool key Right
wait_until 5 "the magnifier to follow the pointer" magnifier_at 251,250

xdotool click 1
wait_until 5 "pick mode to end with the click (no longer above)" not_above
gone_magnifier() { ! magnifier_at 251,250; }
wait_until 5 "the magnifier to go" gone_magnifier
# The window is still there, and the pointer no longer changes the colour.
[ "$(wininfo "$w" "Map State")" = IsViewable ] || fail "the main window went"
echo PASS
