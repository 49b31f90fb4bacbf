# Dyewell starting on a desktop: its options, the main window centred in
# the work area with its size, one copy per login (a second start brings the
# first to the front, restores it, and ends), Escape ends it, and its
# tooltips; what the desktop reads of its windows, startup notification.
source "$(dirname "$0")/app_lib.sh"

start_x 1024x768
start_wm
[ "$MODE" = openbox ] && start_client panel dock 40

# --help and --version answer without a display.
help=$(env -u DISPLAY "$DW_DYEWELL" --help) || fail "--help failed"
[ "${help%%$'\n'*}" = "Usage: dyewell [--help | --version]" ] || fail "--help said: $help"
[ "$(env -u DISPLAY "$DW_DYEWELL" --version)" = "Dyewell 1.0 (beta)" ] || fail "--version"
status=0
env -u DISPLAY "$DW_DYEWELL" --frobnicate 2>"$OUT/unknown.err" || status=$?
[ "$status" = 2 ] || fail "an unknown option ended with $status"
grep -q "^dyewell: unrecognized option '--frobnicate'$" "$OUT/unknown.err" || fail "no message"

# Started by a launcher with startup notification: the id names the launch
# on the main window, whose user time is the launch's, and the launch is
# completed once the window is up.
start_client watcher watch-root
launched=$(server_time watcher)
DESKTOP_STARTUP_ID="dyewell-e2e-first_TIME$launched" start_dyewell
first=$DYEWELL_PID
w=$(main_window)
wait_map "$w" IsViewable
[ "$(prop "$w" _NET_STARTUP_ID)" = "\"dyewell-e2e-first_TIME$launched\"" ] ||
    fail "_NET_STARTUP_ID is $(prop "$w" _NET_STARTUP_ID)"
[ "$(prop "$w" _NET_WM_USER_TIME)" = "$launched" ] || fail "the user time is not the launch's"
wait_until 10 "the launch to complete" client_said watcher \
    "^startup remove: ID=dyewell-e2e-first_TIME$launched\$"

# 187 x 138 dialog units at 6 x 13 base units, plus our own frame, centred
# as the framework centres: the work area's centre less half the size.
width=$((281 + 6))
height=$((224 + 6 + 19))
top=0
[ "$MODE" = openbox ] && top=40
want="$((1024 / 2 - width / 2)) $(((top + 768) / 2 - height / 2)) $width $height"
placed() {
    got="$(wininfo "$w" "Absolute upper-left X") $(wininfo "$w" "Absolute upper-left Y") $(wininfo "$w" Width) $(wininfo "$w" Height)"
    [ "$got" = "$want" ]
}
placed || sleep 1; placed || fail "window at $got, expected $want"
[ "$(prop "$w" _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_NORMAL ] || fail "the main window's type"
# The icon's pictures, each width, height, then its pixels: their sizes.
icon_sizes=$(xprop -id "$w" -f _NET_WM_ICON 32c _NET_WM_ICON | sed -n 's/^[^=]*= //p' |
    tr -d ' ' | tr ',' '\n' | awk 'n == 0 { w = $1; getline; printf "%sx%s ", w, $1; n = w * $1; next } { n-- }')
[ "$icon_sizes" = "16x16 32x32 48x48 " ] || fail "_NET_WM_ICON has pictures of $icon_sizes"

# A second start while the first runs minimised: the first comes back and
# the second ends within a second, showing nothing. The second ends its own
# launch, and the first activates at that launch's time (an id with a space
# and quotes goes quoted).
xdotool windowminimize --sync "$w"
wait_map "$w" IsUnMapped
# --version leaves the running copy alone.
[ "$("$DW_DYEWELL" --version)" = "Dyewell 1.0 (beta)" ] || fail "--version beside a running copy"
wait_map "$w" IsUnMapped
again=$(server_time watcher)
DESKTOP_STARTUP_ID="dyewell e2e \"second\"_TIME$again" start_dyewell
second=$DYEWELL_PID
wait_exit "$second" 1
wait_map "$w" IsViewable
wait_until 5 "the second start to end its launch" client_said watcher \
    '^startup remove: ID="dyewell e2e \\"second\\"_TIME'"$again"'"$'
wait_until 5 "the running copy to activate at the second launch's time" client_said watcher \
    "^message _NET_ACTIVE_WINDOW $w 1 $again "
[ "$(xdotool search --name '^Dyewell$' | wc -l)" -eq 1 ] || fail "more than one window"

# A hung first copy delays a second start by at most the time-out.
kill -STOP "$first"
start_dyewell
wait_exit "$DYEWELL_PID" 1
kill -CONT "$first"

# The Copy button's tooltip, after the pointer rests on it.
focus_main
x=$(wininfo "$w" "Absolute upper-left X")
y=$(wininfo "$w" "Absolute upper-left Y")
bx=$((x + 3 + (109 + 16) * 6 / 4))
by=$((y + 3 + 19 + (7 + 7) * 13 / 8))
xdotool mousemove "$bx" "$by"
wait_until 5 "the Copy tooltip" find_window_once "Copy colour values to the clipboard"
[ "$(prop "$FOUND" _NET_WM_WINDOW_TYPE)" = _NET_WM_WINDOW_TYPE_TOOLTIP ] || fail "the tooltip's type"

# Escape ends the program.
focus_main
xdotool key Escape
wait_exit "$first" 5
