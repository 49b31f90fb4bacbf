#!/usr/bin/env bash
# A global hotkey reaches the program while another program has the focus,
# whatever the lock keys; a combination another client holds cannot be
# registered (another instance of ours, or any other X client).
source "$(dirname "$0")/lib.sh"
start_x 1024x768
start_wm
start_probe a

expect a create 100 100 200 150 cc2200 title="$(hex Hot)" -- created 1
# Ctrl+Alt+P: MOD_CONTROL|MOD_ALT, 'P' (hex).
expect a hotkey 7 3 50 -- hotkey ok
expect a hotkey 8 3 50 -- hotkey fail

xmessage_at Focus 300x100+400+400 '#0000ff'
f=$(window_of Focus)
wait_map "$f" IsViewable
focused() { [ "$(xdotool getwindowfocus -f)" = "$f" ]; }
if [ "$MODE" = openbox ]; then
    xdotool windowactivate --sync "$f"
else
    xdotool windowfocus --sync "$f"
fi
wait_until 10 "the other program to have the focus" focused

press_hotkey() {
    mark a
    xdotool key ctrl+alt+p
    wait_event a "hotkey 7"
    ask a sync
    no_event a "key-down"
}
press_hotkey
# The lock keys change the modifier state the server matches.
xdotool key Num_Lock
xset q | grep -q "Num Lock: *on" || fail "Num Lock did not turn on"
press_hotkey
xdotool key Caps_Lock
press_hotkey
xdotool key Num_Lock Caps_Lock

# A second instance cannot take the combination, but may take another.
start_probe b
expect b hotkey 1 3 50 -- hotkey fail
expect b hotkey 2 3 51 -- hotkey ok
expect a unhotkey 7 -- unhotkey
expect b hotkey 1 3 50 -- hotkey ok
expect a hotkey 7 3 50 -- hotkey fail
expect b unhotkey 1 -- unhotkey

# Nor when any other client holds it.
start_client grabber grab-key
expect a hotkey 7 3 50 -- hotkey fail
echo PASS
