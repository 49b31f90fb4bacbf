# The About box on a real desktop: a click on the caption's icon opens the
# system menu, whose "&About Dyewell..." opens the box centred over the main
# window; a click on the picture and one on the author's name start the
# desktop's opener (a stand-in xdg-open first on PATH that records its
# arguments) with the author's page and the e-mail address; Escape ends it.
source "$(dirname "$0")/app_lib.sh"

mkdir -p "$OUT/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$OUT/opener.log" >"$OUT/bin/xdg-open"
chmod +x "$OUT/bin/xdg-open"
export PATH="$OUT/bin:$PATH"

start_x 1024x768
start_wm
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
focus_main

origin() { # WINDOW: "x y" of its top-left corner
    echo "$(wininfo "$1" "Absolute upper-left X") $(wininfo "$1" "Absolute upper-left Y")"
}
centre() { # WINDOW: "x y" of its centre
    local ox oy
    read -r ox oy <<<"$(origin "$1")"
    echo "$((ox + $(wininfo "$1" Width) / 2)) $((oy + $(wininfo "$1" Height) / 2))"
}
visible_windows() { xdotool search --onlyvisible --class '^dyewell$' 2>/dev/null | wc -l; }
opened() { grep -qxF -- "$1" "$OUT/opener.log" 2>/dev/null; }

# Our own frame: a 3-pixel border and a 19-pixel caption whose 16-pixel
# icon starts 2 pixels in.
read -r x y <<<"$(origin "$w")"
before=$(visible_windows)
xdotool mousemove $((x + 12)) $((y + 12)) click 1
wait_until 5 "the system menu" eval '(($(visible_windows) > before))'
# "a" is the mnemonic of the menu's last item.
xdotool key a
about=$(window_of "About Dyewell")
wait_map "$about" IsViewable

read -r mx my <<<"$(centre "$w")"
read -r bx by <<<"$(centre "$about")"
((bx - mx <= 1 && mx - bx <= 1 && by - my <= 1 && my - by <= 1)) ||
    fail "the About box is centred at $bx,$by, the main window at $mx,$my"

# The picture: its 24 x 19 client area ends at the corner of the template's
# 20 x 20 box at 195, 25 (dialog units; 6 x 13 pixels for 4 x 8 units).
read -r ax ay <<<"$(origin "$about")"
cx=$((ax + 3)) cy=$((ay + 3 + 19))
xdotool mousemove $((cx + 293 + 30 - 12)) $((cy + 41 + 33 - 10)) click 1
wait_until 10 "the opener with the author's page" opened "https://quillmoor.example/"

# The author's name, at 74, 22.
xdotool mousemove $((cx + 111 + 8)) $((cy + 36 + 5)) click 1
wait_until 10 "the opener with the e-mail address" \
    opened "mailto:ida@quillmoor.example?subject=Dyewell Application"
calls=$(wc -l <"$OUT/opener.log")
((calls == 2)) || fail "the opener ran $calls times"

# Escape ends the box; the program runs on.
xdotool windowactivate --sync "$about" 2>/dev/null || xdotool windowfocus --sync "$about"
xdotool key Escape
box_gone() { ! xdotool search --onlyvisible --name '^About Dyewell$' >/dev/null 2>&1; }
wait_until 5 "the About box to close" box_gone
alive "$DYEWELL_PID" || fail "the program ended with the box"
