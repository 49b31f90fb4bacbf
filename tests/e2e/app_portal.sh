# Picking through the desktop portal in a Wayland session: Pick asks our
# stand-in portal, over a session bus of the test's own, for one colour,
# and its answer is the colour picked (web-safe when Web Safe is on); a
# cancel or a failure keeps the colours; Pick turned off while the portal's
# picker is up closes the request; a Response from anyone but the portal
# is not taken; and with the portal gone, the screen is read as on X11.
source "$(dirname "$0")/portal_lib.sh"

start_x 1024x768
start_wm
# The root's colour, 58, 110, 165, is what reading the screen would take.
xsetroot -solid '#3a6ea5'
start_bus
start_portal
export XDG_SESSION_TYPE=wayland
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
xdotool mousemove 40 40

picks=0
# pick CONTROL: Pick turned on, with the portal told how to answer; it
# returns once the portal has been asked.
pick() {
    echo "$1" >"$OUT/portal.control"
    focus_main
    xdotool key alt+p
    picks=$((picks + 1))
    wait_until 10 "the portal to be asked (pick $picks)" logged '^PickColor' "$picks"
}

# The first pick, with Web Safe on: the portal's picker stands over the
# main window, the window is kept above while the portal has the request,
# and the answer comes snapped to the grid.
focus_main
xdotool key alt+w
pick "answer 0.2353 0.4784 0.7059 1500"
parent=$(grep '^PickColor' "$OUT/portal.log" | head -n 1 | sed -E 's/.*parent=([^ ]*) .*/\1/')
[ "$parent" = "$(printf 'x11:%x' "$w")" ] || fail "the parent window was '$parent', not the main window"
wait_until 5 "the window to be kept above while the portal picks" above
wait_until 5 "pick mode to end with the portal's answer" not_above
copied "51, 102, 204"
xdotool key alt+w

pick "answer 0.2353 0.4784 0.7059"
wait_until 5 "pick mode to end with the portal's answer" not_above
copied "60, 122, 180"

for refusal in "cancel 1" "fail 2"; do
    pick "${refusal% *} 100"
    wait_until 5 "the portal's ${refusal% *}" logged "^Response $(last_request) ${refusal#* }\$" 1
    wait_until 5 "pick mode to end with the ${refusal% *}" not_above
    copied "60, 122, 180"
done

# No answer: the window stays usable, and Pick off closes the request.
pick never
wait_until 5 "the window to be kept above while the portal picks" above
focus_main
xdotool key alt+p
wait_until 5 "the request to be closed" logged "^Close $(last_request)\$" 1
wait_until 5 "pick mode to end" not_above
copied "60, 122, 180"

# Another connection answers first, to us and to everyone, on the
# request's own object: only the portal's own answer counts.
pick "impostor answer 0.8 0.2 0.4 600"
wait_until 5 "the impostor to answer" logged '^impostor' 1
wait_until 5 "pick mode to end with the portal's answer" not_above
copied "204, 51, 102"

# The portal goes: the next pick reads the screen under the pointer.
stop_portal
sampled() { (($(import -window "$w" -depth 8 txt:- 2>/dev/null | grep -ci '#3a6ea5') > 0)); }
focus_main
xdotool key alt+p
wait_until 5 "the root's colour to be taken from the screen" sampled
focus_main
xdotool key alt+p
wait_until 5 "pick mode to end" not_above
copied "58, 110, 165"
echo PASS
