# A scripted session under valgrind's memcheck, sourced by run: the program
# on an X server with a window manager takes typed values in its fields,
# wheel turns and a drag on its sliders, copies, picks with the magnifier
# (the pointer moving, the arrow keys nudging it, a click ending it), shows
# the Options dialog and the About box, and closes, saving its settings.
# Memcheck must report no error and no block definitely lost, with no
# suppressions: the system libraries have given no report to suppress.
start_x valgrind openbox
vg_display=$X_DISPLAY
vg_dir=$OUT/valgrind
mkdir -p "$vg_dir/home" "$vg_dir/config" "$vg_dir/runtime"
chmod 700 "$vg_dir/runtime"
export HOME="$vg_dir/home" XDG_CONFIG_HOME="$vg_dir/config" XDG_RUNTIME_DIR="$vg_dir/runtime"
export DISPLAY=$vg_display
xsetroot -solid '#3a6ea5'

vg_log=$vg_dir/memcheck.log
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 \
    --gen-suppressions=all --log-file="$vg_log" \
    "$DW_DYEWELL" >"$vg_dir/out" 2>"$vg_dir/err" &
vg_pid=$!
vg_started=$SECONDS
w=$("$DW_XTRIAL" window "$vg_pid" 120000) || fail "valgrind: no window"
echo "valgrind: window up after $((SECONDS - vg_started)) s"

count() { "$DW_XTRIAL" count "$1"; }
shown() { [ "$(count "$1")" = "$2" ]; }
origin() { echo "$(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left X: *//p') $(xwininfo -id "$1" | sed -n 's/^ *Absolute upper-left Y: *//p')"; }
focus() { xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"; }
# The clipboard's text is kept in clipboard.last for the failure's log.
clipboard_is() {
    xclip -selection clipboard -o >"$vg_dir/clipboard.last" 2>/dev/null || true
    [ "$(cat "$vg_dir/clipboard.last")" = "$1" ]
}

read -r x y <<<"$(origin "$w")"
# A point of the dialog's client area: our frame (3) and caption (19).
client() { echo "$((x + 3 + $1)) $((y + 3 + 19 + $2))"; }
focus "$w"

# Typed values, then the wheel over each slider and a drag of the red one.
for field in r g b; do
    xdotool key "alt+$field"
    xdotool type --delay 30 120
done
xdotool key alt+c
wait_until 60 "the typed colour on the clipboard" clipboard_is "120, 120, 120"
for left in 11 42 74; do
    read -r tx ty <<<"$(client $((left + 13)) $((11 + 45)))"
    xdotool mousemove "$tx" "$ty" click 5 click 5 click 4
done
read -r tx ty <<<"$(client 24 56)"
xdotool mousemove "$tx" "$ty" mousedown 1 mousemove "$tx" $((ty + 30)) mousemove "$tx" $((ty - 20)) mouseup 1
focus "$w"
xdotool key alt+h alt+c
changed() { ! clipboard_is "120, 120, 120"; }
wait_until 60 "the slid colour on the clipboard" changed

# Picking with the magnifier: the pointer moves over the desktop, the
# arrows nudge it, a click takes the colour.
# The window is kept above while picking: the pointer is ours from then on.
above() { xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
not_above() { ! above; }
xdotool key alt+m alt+p
wait_until 60 "pick mode" above
for p in 300,300 260,310 220,330 180,360 140,400; do
    xdotool mousemove "${p%,*}" "${p#*,}"
done
# The magnifier (a 100 x 100 popup) follows the pointer: once it is there,
# the colour under the pointer is the one taken.
magnifier_at() {
    local id
    for id in $(xdotool search --onlyvisible --class dyewell 2>/dev/null || true); do
        [ "$(xwininfo -id "$id" | sed -n 's/^ *-geometry *//p')" = "100x100+$1" ] && return 0
    done
    return 1
}
wait_until 60 "the magnifier over the pointer" magnifier_at 90+350
xdotool key Right Down
wait_until 60 "the magnifier nudged" magnifier_at 91+351
# The colour is sampled on a timer; the click keeps the last one.
sampled() { (($(import -window "$w" -depth 8 txt:- 2>/dev/null | grep -ci '#3a6ea5') > 0)); }
wait_until 60 "the desktop's colour sampled" sampled
xdotool click 1
wait_until 60 "pick mode to end" not_above
focus "$w"
xdotool key alt+c
wait_until 60 "the picked colour on the clipboard" clipboard_is "3A6EA5"

# The Options dialog: a format of our own, then Cancel.
xdotool key alt+o
wait_until 60 "the Options dialog" shown "Dyewell Options" 1
xdotool key alt+x
xdotool type --delay 30 '#%02R%02G%02B'
xdotool key Escape
wait_until 60 "the Options dialog to close" shown "Dyewell Options" 0
# The About box, from the system menu of the caption's icon.
focus "$w"
# (A search that finds nothing, or meets a window as it goes, fails: none.)
visible_windows() { { xdotool search --onlyvisible --class dyewell 2>/dev/null || true; } | wc -l; }
before=$(visible_windows)
xdotool mousemove $((x + 12)) $((y + 12)) click 1
menu_up() { (($(visible_windows) > before)); }
wait_until 60 "the system menu" menu_up
xdotool key a
wait_until 60 "the About box" shown "About Dyewell" 1
xdotool key Escape
wait_until 60 "the About box to close" shown "About Dyewell" 0

# The close box saves the settings; memcheck's leak check runs at the end.
"$DW_XTRIAL" close "$w" "$vg_pid" "$x" "$y" -1 >"$vg_dir/close" || fail "valgrind: the program did not end"
vg_status=0
wait "$vg_pid" || vg_status=$?
[ -f "$(hive_of "$vg_dir")" ] || fail "valgrind: no settings saved"
errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$vg_log" | tail -n 1)
definite=$(sed -n 's/.*definitely lost: \([0-9,]*\) bytes.*/\1/p' "$vg_log" | tail -n 1)
echo "valgrind: session of $((SECONDS - vg_started)) s: ${errors:-?} errors, ${definite:-0} bytes definitely lost"
[ "$vg_status" = 0 ] && [ "${errors:-1}" = 0 ] && [ "${definite:-0}" = 0 ] ||
    fail "valgrind: memcheck found errors (exit $vg_status), see $vg_log"
unset DISPLAY HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR
