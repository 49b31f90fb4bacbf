# The real program under the desktop's input habits: the wheel over the
# sliders, mnemonics under a non-Latin layout, the selected text that a
# middle click pastes.
source "$(dirname "$0")/app_lib.sh"

start_x 1024x768
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
focus_main
x=$(wininfo "$w" "Absolute upper-left X")
y=$(wininfo "$w" "Absolute upper-left Y")
# A point of the dialog's client area, in dialog pixels (6 x 13 base units).
client() { echo "$((x + 3 + $1)) $((y + 3 + 19 + $2))"; }

# Every channel at 100, then the wheel turned over each slider's thumb (at
# 100 of 0..255: 38 pixels down its channel) while the focus stays in the
# blue field: the slider under the pointer moves one line per notch, toward
# the bottom (the maximum) when turned toward the user.
for field in r g b; do
    xdotool key "alt+$field"
    xdotool type --delay 20 100
done
xdotool key alt+c
wait_until 5 "the typed colour" clipboard_is "100, 100, 100"
want=(100 100 100)
i=0
for left in 11 42 74; do
    read -r tx ty <<<"$(client $((left + 13)) $((11 + 38)))"
    xdotool mousemove "$tx" "$ty" click 5 click 5 click 5 click 4
    want[i]=102
    xdotool key alt+c
    wait_until 5 "the wheel over slider $((i + 1))" clipboard_is "${want[0]}, ${want[1]}, ${want[2]}"
    i=$((i + 1))
done

# Under a Russian layout (with US as the second), Alt with the H and C keys
# (Cyrillic er and es) toggles Hexadecimal and copies: mnemonics match by
# the key's Latin letter. The program was started under the US layout.
setxkbmap -layout ru,us
xdotool key alt+Cyrillic_er alt+Cyrillic_es
wait_until 5 "the hexadecimal copy under ru,us" clipboard_is "666666"
setxkbmap -layout us

# Selecting in a field makes its text the desktop's selected text (PRIMARY);
# a middle click pastes another program's selected text at the pointer.
primary_is() { [ "$(xclip -selection primary -o 2>/dev/null)" = "$1" ]; }
xdotool key alt+h alt+g # decimal again; the green field's text selected
wait_until 5 "the green field's text to be the selection" primary_is 102
xdotool key BackSpace # the field then shows 0, with nothing selected
wait_until 5 "the selection to go with the text" eval '! xclip -selection primary -o >/dev/null 2>&1'
printf 77 | xclip -selection primary -i
# Near the field's right end, behind its 0: 077 is 77.
read -r gx gy <<<"$(client $((41 + 23)) $((104 + 10)))"
xdotool mousemove "$gx" "$gy" click 2
xdotool key alt+c
wait_until 5 "the pasted green" clipboard_is "102, 77, 102"
