# Moving the main window by its caption: a quick flick moves it the whole
# way, and a manager that moves windows itself (openbox) is handed the move
# once the pointer moves, so that its edge resistance applies.
source "$(dirname "$0")/app_lib.sh"

start_x 1024x768
start_wm
start_client watcher watch-root
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable

place() { echo "$(wininfo "$w" "Absolute upper-left X") $(wininfo "$w" "Absolute upper-left Y")"; }
at() { [ "$(place)" = "$1" ]; }
read -r x y <<<"$(place)"

# The press, the motion and the release reach the program together.
cx=$((x + 100)) cy=$((y + 3 + 9))
xdotool mousemove "$cx" "$cy" mousedown 1 mousemove $((cx + 80)) $((cy + 40)) mouseup 1
wait_until 5 "the window to follow the flick" at "$((x + 80)) $((y + 40))"

if [ "$MODE" = openbox ]; then
    # Held on the caption and moved a little, the move is the manager's
    # from there on; it keeps the window from passing the screen's left edge.
    read -r x y <<<"$(place)"
    cx=$((x + 100)) cy=$((y + 3 + 9))
    xdotool mousemove "$cx" "$cy" mousedown 1 mousemove $((cx - 10)) "$cy"
    wait_until 5 "the move handed to the manager" client_said watcher \
        "^message _NET_WM_MOVERESIZE $w $((cx - 10)) $cy 8 1 1\$"
    for step in 1 2 3 4; do
        xdotool mousemove $((cx - 10 - x * step / 4)) "$cy"
    done
    xdotool mouseup 1
    wait_until 5 "the manager to stop the window at the edge" at "0 $y"
    # The program knows where its window is: a flick moves it from there.
    xdotool mousemove 100 "$cy" mousedown 1 mousemove 130 "$cy" mouseup 1
    wait_until 5 "the next move" at "30 $y"
fi
