# The window's place and its settings on a real desktop: a panel reserves
# the top 40 pixels; the corner buttons place the window as the table says
# and keep the pointer over them; the close box stores the settings in a
# hive a person can read, and the next start comes back where the window
# was, with its modes, formats and on-top state; Escape stores nothing.
source "$(dirname "$0")/app_lib.sh"

start_x 1024x768
start_wm
start_client panel dock 40
hive="$XDG_CONFIG_HOME/dyewell/registry/HKEY_CURRENT_USER.reg"

# 187 x 138 dialog units at 6 x 13 base units, and our own frame.
width=$((281 + 6))
height=$((224 + 6 + 19))

start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
pos() { echo "$(wininfo "$w" "Absolute upper-left X") $(wininfo "$w" "Absolute upper-left Y")"; }
at() { [ "$(pos)" = "$1" ]; }
pointer_at() { [ "$(xdotool getmouselocation | sed -E 's/x:([0-9-]+) y:([0-9-]+).*/\1 \2/')" = "$1" ]; }

# A corner button's centre, in window coordinates: the frame (3), the
# caption (19), then the button's dialog units.
corner() {
    local name=$1 bx=$2 by=$3 want=$4 x y
    read -r x y <<<"$(pos)"
    xdotool mousemove $((x + bx)) $((y + by)) click 1
    wait_until 5 "$name: the window at $want" at "$want"
    read -r x y <<<"$want"
    wait_until 5 "$name: the pointer over the button" pointer_at "$((x + bx)) $((y + by))"
}
corner "Top Left, one pixel over the panel" 247 72 "0 39"
corner "Top Right, at the screen's top" 265 72 "$((1024 - width)) 0"
corner "Bottom Left" 247 90 "0 $((768 - height))"
corner "Bottom Right" 265 90 "$((1024 - width)) $((768 - height))"
placed=$(pos)

# Background, Hexadecimal and Web Safe; in the options, a format of our own
# (Alt+X reaches its field) and Always On Top.
focus_main
xdotool key alt+k alt+h alt+w alt+o
o=$(window_of "Dyewell Options")
xdotool key alt+x
xdotool type --delay 20 '#%02R%02G%02B'
xdotool key alt+a Return
closed() { ! xwininfo -id "$o" >/dev/null 2>&1 || viewable "$o" IsUnMapped; }
wait_until 5 "the options dialog to close" closed
above() { prop "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
wait_until 5 "the window in the above layer" above
focus_main
xdotool key alt+c
wait_until 5 "the copy in the new format" clipboard_is "#FFFFFF"

# The close box: the caption's last button.
first=$DYEWELL_PID
read -r x y <<<"$(pos)"
xdotool mousemove $((x + width - 3 - 2 - 8)) $((y + 3 + 2 + 7)) click 1
wait_exit "$first" 5

# Readable text, with the values of this run.
[ -f "$hive" ] || fail "no hive at $hive"
head -n 1 "$hive" | grep -qx REGEDIT4 || fail "the hive is not REGEDIT4 text"
read -r x y <<<"$placed"
for line in \
    "[HKEY_CURRENT_USER\\Software\\Quillmoor\\Dyewell\\Settings]" \
    "\"nLeft\"=dword:$(printf %08x "$x")" \
    "\"nTop\"=dword:$(printf %08x "$y")" \
    '"bForeground"=dword:00000001' \
    '"bHexadecimal"=dword:00000001' \
    '"bWebSafe"=dword:00000001' \
    '"bMagnify"=dword:00000000' \
    '"bOnTop"=dword:00000001' \
    '"szHexFormat"="#%02R%02G%02B"' \
    '"szDecFormat"="%r, %g, %b"' \
    '"szSampleText"="AaBbYyZz"' \
    '"nPixels"=dword:00000009' \
    '"nSize"=dword:00000064'; do
    grep -qxF "$line" "$hive" || fail "the hive lacks $line"
done
grep -q '^"Font"=hex:' "$hive" || fail "the hive lacks the font"

# The next start: where the window was, on top, the same modes and format.
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
wait_until 5 "the window back at $placed" at "$placed"
wait_until 5 "the window in the above layer again" above
xclip -selection clipboard -i </dev/null
focus_main
xdotool key alt+c
wait_until 5 "the copy in the stored format" clipboard_is "#FFFFFF"

# Escape stores nothing: the hive stays byte for byte as it was.
cp "$hive" "$OUT/hive.before"
xdotool key alt+h alt+m
focus_main
xdotool key Escape
wait_exit "$DYEWELL_PID" 5
cmp -s "$hive" "$OUT/hive.before" || fail "Escape changed the hive"
echo PASS
