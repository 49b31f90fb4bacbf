# Which picker a pick uses, each case a fresh start of the program: the
# screen is read where the desktop has no portal's picker to ask (no
# session bus, a portal without one) or where DYEWELL_PICKER=x11 says so,
# and the portal is asked on an X11 session when DYEWELL_PICKER=portal
# says so. Reading the screen after a pick began for the portal brings the
# magnifier up when Magnify is on, and a request still open when the
# program ends is closed.
source "$(dirname "$0")/portal_lib.sh"

start_x 1024x768
start_wm
xsetroot -solid '#3a6ea5'
start_bus
xdotool mousemove 40 40

# run_case ENV...: the program started afresh with these variables.
run_case() {
    if [ -n "${DYEWELL_PID:-}" ] && alive "$DYEWELL_PID"; then
        kill -TERM "$DYEWELL_PID"
        wait_exit "$DYEWELL_PID" 10
    fi
    unset WAYLAND_DISPLAY DYEWELL_PICKER
    export XDG_SESSION_TYPE=wayland DBUS_SESSION_BUS_ADDRESS=$BUS_ADDRESS
    local v
    for v in "$@"; do export "${v?}"; done
    start_dyewell
    wait_map "$(main_window)" IsViewable
}

sampled() { (($(import -window "$(main_window)" -depth 8 txt:- 2>/dev/null | grep -ci '#3a6ea5') > 0)); }
# The screen's colour taken while picking, then Pick off and Copy.
picks_the_screen() {
    focus_main
    xdotool key alt+p
    wait_until 5 "the root's colour to be taken ($1)" sampled
    focus_main
    xdotool key alt+p
    wait_until 5 "pick mode to end ($1)" not_above
    copied "58, 110, 165"
}

run_case DBUS_SESSION_BUS_ADDRESS="unix:path=$OUT/no-bus"
picks_the_screen "no session bus"

start_portal --no-pick
run_case
picks_the_screen "a portal without a picker"
# The magnifier: a 100 x 100 popup of ours on the pointer, once the portal
# has been found to have no picker (this start has not asked it yet).
magnifier_up() {
    local id
    for id in $(xdotool search --onlyvisible --class dyewell 2>/dev/null); do
        [ "$(wininfo "$id" Width)x$(wininfo "$id" Height)" = 100x100 ] && return 0
    done
    return 1
}
magnifier_gone() { ! magnifier_up; }
run_case
focus_main
xdotool key alt+m alt+p
wait_until 5 "the magnifier to come up when the portal has no picker" magnifier_up
wait_until 5 "the root's colour to be taken through the magnifier" sampled
xdotool key Escape
wait_until 5 "the magnifier to end picking" not_above
wait_until 5 "the magnifier to go" magnifier_gone
copied "58, 110, 165"
stop_portal

start_portal
run_case DYEWELL_PICKER=x11
picks_the_screen "DYEWELL_PICKER=x11"
logged '^PickColor' 1 && fail "DYEWELL_PICKER=x11 asked the portal"

echo "answer 0.8 0.2 0.4" >"$OUT/portal.control"
run_case DYEWELL_PICKER=portal XDG_SESSION_TYPE=x11
focus_main
xdotool key alt+p
wait_until 10 "DYEWELL_PICKER=portal to ask the portal" logged '^PickColor' 1
wait_until 5 "pick mode to end with the portal's answer" not_above
copied "204, 51, 102"

# Closing the window while the portal's picker is up closes the request.
echo never >"$OUT/portal.control"
focus_main
xdotool key alt+p
wait_until 10 "the portal to be asked again" logged '^PickColor' 2
focus_main
xdotool key alt+F4
wait_exit "$DYEWELL_PID" 10
wait_until 5 "the request to be closed as the program ends" logged "^Close $(last_request)\$" 1
echo PASS
