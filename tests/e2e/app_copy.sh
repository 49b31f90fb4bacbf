# Editing a colour with the keyboard and copying it: the real program, the
# real clipboard.
source "$(dirname "$0")/app_lib.sh"

start_x 1024x768
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
focus_main

# Alt+R goes to the red field (its hidden label's mnemonic), which selects
# its text; typing replaces it.
xdotool key alt+r
xdotool type --delay 20 255
xdotool key alt+c
wait_until 5 "the decimal copy" clipboard_is "255, 0, 0"

xdotool key alt+h alt+c
wait_until 5 "the hexadecimal copy" clipboard_is "FF0000"

# Web Safe on, 100 typed in green: the copy has the snapped value.
xdotool key alt+h alt+w alt+g
xdotool type --delay 20 100
xdotool key alt+c
wait_until 5 "the web-safe copy" clipboard_is "255, 102, 0"
