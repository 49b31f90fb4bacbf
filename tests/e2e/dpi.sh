#!/usr/bin/env bash
# The one DPI, from Xft.dpi in the server's resources: read when a program
# connects (an xrdb -merge later changes nothing until the next start;
# nonsense means 96). Dyewell started at 144 and 192 DPI: the window grows
# by the factor, and the check boxes and their marks are drawn at their
# scaled sizes.
source "$(dirname "$0")/app_lib.sh"
start_x 1024x768

start_probe early
expect early dpi -- dpi 96
printf 'Xft.dpi: 144\n' | xrdb -nocpp -merge
expect early dpi -- dpi 96
start_probe late
expect late dpi -- dpi 144
printf 'Xft.dpi: lots\n' | xrdb -nocpp -merge
start_probe nonsense
expect nonsense dpi -- dpi 96

# at96 N: N pixels of 96 DPI at this start's DPI, rounded as the layer rounds.
at96() { echo $((($1 * dpi + 48) / 96)); }
# near ACTUAL IDEAL: within 2 pixels (the ideal may be fractional).
near() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a - b <= 2 && b - a <= 2) }'; }
# The screen's pixels in a rectangle, one "X Y RRGGBB" line each.
pixels() {
    import -window root -crop "$3x$4+$1+$2" -depth 8 txt:- 2>/dev/null |
        sed -nE 's/^([0-9]+),([0-9]+):.*#([0-9A-Fa-f]{6}).*/\1 \2 \3/p' | tr 'A-F' 'a-f'
}
# runs X Y W: the colours of a row as runs, "RRGGBBxN ...".
runs() {
    pixels "$1" "$2" "$3" 1 | awk '{ if ($3 == c) n++; else { if (n) printf "%sx%d ", c, n; c = $3; n = 1 } }
                                   END { printf "%sx%d\n", c, n }'
}

# At 96 DPI the window is 187 x 138 dialog units (281 x 224 pixels) with a
# 3-pixel frame and a 19-pixel caption: 287 x 249, centred on the screen.
for dpi in 144 192; do
    printf 'Xft.dpi: %s\n' "$dpi" | xrdb -nocpp -merge
    start_dyewell
    w=$(main_window)
    wait_map "$w" IsViewable

    x=$(wininfo "$w" "Absolute upper-left X")
    y=$(wininfo "$w" "Absolute upper-left Y")
    width=$(wininfo "$w" Width)
    height=$(wininfo "$w" Height)
    half_w=$(awk -v d="$dpi" 'BEGIN { print 287 * d / 96 / 2 }')
    half_h=$(awk -v d="$dpi" 'BEGIN { print 249 * d / 96 / 2 }')
    for side in "$x 512 -$half_w" "$((x + width)) 512 $half_w" "$y 384 -$half_h" \
        "$((y + height)) 384 $half_h"; do
        read -r got centre offset <<<"$side"
        near "$got" "$(awk -v c="$centre" -v o="$offset" 'BEGIN { print c + o }')" ||
            fail "at $dpi DPI the window is $width x $height at $x,$y: not 287 x 249 grown by $dpi/96"
    done

    # The Hexadecimal check box, control 71, 51, 54 x 10 in dialog units
    # (6 x 13 base units at 96 DPI, scaled): its box at the left, centred.
    stroke=$(((dpi + 47) / 96)) frame=$(at96 3) caption=$(at96 19) box=$(at96 13)
    left=$((x + frame + (71 * 6 * dpi + 192) / 384))
    top=$((y + frame + caption + (51 * 13 * dpi + 384) / 768))
    rows=$(((10 * 13 * dpi + 384) / 768))
    middle=$((top + (rows - box) / 2 + box / 2))
    inside=$((box - 4 * stroke))
    # Across its middle: the sunken edge (shadow, dark shadow), the white
    # inside, the edge again (light, highlight), each line a stroke wide.
    want="808080x$stroke 000000x$stroke ffffffx$inside dfdfdfx$stroke ffffffx$stroke c0c0c0x2"
    box_seen() { [ "$(runs "$left" "$middle" $((box + 2)))" = "$want" ]; }
    wait_until 5 "the check box's middle row at $dpi DPI to be '$want'" box_seen

    # Checked, its mark is as wide and as tall as 7 pixels at 96 DPI.
    focus_main
    xdotool key alt+h
    box_top=$((top + (rows - box) / 2))
    mark_seen() {
        mark=$(pixels $((left + 2 * stroke)) $((box_top + 2 * stroke)) "$inside" "$inside" |
            awk '$3 == "000000" { if (!n++) { l = r = $1; t = b = $2 }
                                  if ($1 < l) l = $1; if ($1 > r) r = $1
                                  if ($2 < t) t = $2; if ($2 > b) b = $2 }
                 END { if (n) print r - l + 1 "x" (b - t + 1); else print "none" }')
        [ "$mark" = "$(at96 7)x$(at96 7)" ]
    }
    wait_until 5 "the check mark at $dpi DPI to be $(at96 7) pixels square" mark_seen

    xdotool key Escape
    wait_exit "$DYEWELL_PID" 5
done
echo PASS
