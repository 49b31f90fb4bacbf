#!/usr/bin/env bash
# Keys as the window system gets them: Win32 virtual keys, the Unicode
# character the key types (control characters with Ctrl), the modifier
# state, Num Lock on the keypad, other layouts than US, and held keys
# repeating as presses only.
source "$(dirname "$0")/lib.sh"
start_x 800x600
start_probe p

expect p create 100 100 300 200 cc2200 title="$(hex Keys)" -- created 1
w=$(window_of Keys)
wait_map "$w" IsViewable
expect p activate 1 -- activate
wait_until 10 "the focus" eval '[ "$(xdotool getwindowfocus)" = "$w" ]'

# xdotool key, then the key-down it must give: vk ch mods (hex).
cases=(
    "a 41 61 0" "shift+a 41 41 4" "ctrl+a 41 01 2" "ctrl+z 5a 1a 2" "alt+a 41 61 1"
    "ctrl+alt+a 41 00 3" "1 31 31 0" "shift+1 31 21 4" "F5 74 00 0" "F12 7b 00 0"
    "Return 0d 0d 0" "ctrl+Return 0d 0a 2" "BackSpace 08 08 0" "Escape 1b 1b 0" "Tab 09 09 0"
    "space 20 20 0" "Left 25 00 0" "Up 26 00 0" "Home 24 00 0" "End 23 00 0" "Prior 21 00 0"
    "Next 22 00 0" "Insert 2d 00 0" "Delete 2e 00 0" "Menu 5d 00 0" "semicolon ba 3b 0"
    "bracketleft db 5b 0" "ctrl+bracketleft db 1b 2" "minus bd 2d 0" "KP_Add 6b 2b 0"
    "eacute 00 e9 0" "EuroSign 00 20ac 0" "U0430 00 430 0"
    "U1F600 00 1f600 0" "shift 10 00 4" "ctrl 11 00 2" "alt 12 00 1"
)
for c in "${cases[@]}"; do
    set -- $c
    mark p
    xdotool key "$1"
    wait_event p "key-down surface=1 vk=$2 ch=$3 mods=$4 repeat=0" 5
done
# A modifier's release no longer has it down.
mark p
xdotool key shift
wait_event p "key-up surface=1 vk=10 ch=00 mods=0"

# The keypad follows Num Lock.
xdotool key Num_Lock
mark p
xdotool key KP_End
wait_event p "key-down surface=1 vk=61 ch=31 mods=0"
xdotool key Num_Lock
mark p
xdotool key KP_End
wait_event p "key-down surface=1 vk=23 ch=00 mods=0"

# Layouts: the active one decides the key. A key whose active layout gives
# it no Latin letter (Russian here) has its letter's virtual key from the
# next layout, as Win32 gives it, and Ctrl with it types that letter's
# control character; German and French keys are their own letters.
layout_cases=(
    "ru,us Cyrillic_er 48 440 0" "ru,us alt+Cyrillic_er 48 440 1" "ru,us ctrl+Cyrillic_es 43 03 2"
    "ru,us Cyrillic_yu be 44e 0" "ru,us 5 35 35 0"
    "de z 5a 7a 0" "de y 59 79 0" "de odiaeresis 00 f6 0" "fr a 41 61 0" "fr q 51 71 0"
)
for c in "${layout_cases[@]}"; do
    set -- $c
    [ "$(setxkbmap -query | sed -n 's/^layout: *//p')" = "$1" ] || setxkbmap -layout "$1"
    mark p
    xdotool key "$2"
    wait_event p "key-down surface=1 vk=$3 ch=$4 mods=$5 repeat=0" 5
done
setxkbmap -layout us

# A held key repeats as presses, with no release until it is let go.
mark p
xdotool keydown b
wait_event p "key-down surface=1 vk=42 ch=62 mods=0 repeat=1" 10
no_event p "key-up surface=1 vk=42"
xdotool keyup b
wait_event p "key-up surface=1 vk=42"
echo PASS
