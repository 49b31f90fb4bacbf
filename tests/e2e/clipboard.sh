#!/usr/bin/env bash
# The CLIPBOARD selection: our UTF-8 text as UTF-8, Latin-1, compound text
# and the MIME types of text, large texts in pieces (INCR) both ways,
# another owner's text in each type read back as UTF-8, losing ownership,
# and the hand-over to a clipboard manager at exit. The PRIMARY selection
# beside it.
source "$(dirname "$0")/lib.sh"
start_x 800x600
start_probe p

clip_hex() { xclip -selection clipboard -o "$@" | od -An -v -tx1 | tr -d ' \n'; }
file_hex() { od -An -v -tx1 "$1" | tr -d ' \n'; }

cafe=$(hex $'caf\xc3\xa9 \xe2\x82\xac 10')
expect p clip-set "$cafe" -- clip-set
[ "$(clip_hex)" = "$cafe" ] || fail "UTF-8 text is $(clip_hex)"
[ "$(clip_hex -t STRING)" = "$(hex $'caf\xe9 ? 10')" ] || fail "Latin-1 text is $(clip_hex -t STRING)"
# TEXT lets the owner choose: UTF-8 here, since the text has a character
# Latin-1 lacks.
[ "$(clip_hex -t TEXT)" = "$cafe" ] || fail "TEXT is $(clip_hex -t TEXT)"
# The MIME types: UTF-8 where it says so; plain text has no character set,
# so it is ASCII, as the toolkits send it.
[ "$(clip_hex -t 'text/plain;charset=utf-8')" = "$cafe" ] || fail "text/plain;charset=utf-8"
[ "$(clip_hex -t text/plain)" = "$(hex 'caf? ? 10')" ] || fail "text/plain is $(clip_hex -t text/plain)"
targets=$(xclip -selection clipboard -o -t TARGETS)
for t in TARGETS UTF8_STRING STRING TEXT COMPOUND_TEXT 'text/plain;charset=utf-8' text/plain; do
    grep -qx "$t" <<<"$targets" || fail "target $t not offered"
done
xclip -selection clipboard -o -t COMPOUND_TEXT >"$OUT/cafe.ctext"

# Every printable Latin-1 character as STRING, against iconv's conversion.
for ((c = 32; c < 256; c++)); do
    ((c < 127 || c >= 160)) && printf "\\x$(printf %02x $c)"
done >"$OUT/latin1.txt"
iconv -f LATIN1 -t UTF-8 "$OUT/latin1.txt" >"$OUT/latin1.utf8"
expect p clip-set "$(file_hex "$OUT/latin1.utf8")" -- clip-set
xclip -selection clipboard -o -t STRING >"$OUT/latin1.out"
cmp "$OUT/latin1.txt" "$OUT/latin1.out" || fail "STRING differs from iconv's Latin-1"

# A megabyte goes out in pieces.
yes abcdefghijklmnopqrstuvwxyz0123456789 | head -c 1000000 >"$OUT/big.txt" || true
expect p clip-fill 1000000 -- clip-fill
xclip -selection clipboard -o >"$OUT/big.out"
cmp "$OUT/big.txt" "$OUT/big.out" || fail "large text differs"

# Another program takes the clipboard: we hear of it and read its text in
# UTF-8, whichever type it offers (our compound text from above included).
mark p
printf 'na\xc3\xafve \xe2\x82\xac \xe2\x98\x83' >"$OUT/foreign.txt"
xclip -quiet -selection clipboard -i "$OUT/foreign.txt" >/dev/null 2>&1 &
PIDS+=($!)
xclip_pid=$!
wait_event p clipboard-lost
expect p clip-get -- clip "$(file_hex "$OUT/foreign.txt")"
kill "$xclip_pid"
printf 'caf\xe9' >"$OUT/foreign.latin1"
offered_is() { ask p clip-get; [ "$REPLY" = "clip $1" ]; }
for offer in "STRING $OUT/foreign.latin1 $(hex $'caf\xc3\xa9')" "COMPOUND_TEXT $OUT/cafe.ctext $cafe"; do
    read -r type file expected <<<"$offer"
    xclip -quiet -selection clipboard -t "$type" -i "$file" >/dev/null 2>&1 &
    PIDS+=($!)
    xclip_pid=$!
    wait_until 10 "the $type text from xclip" offered_is "$expected"
    kill "$xclip_pid"
done
xclip -quiet -selection clipboard -i "$OUT/big.txt" >/dev/null 2>&1 &
PIDS+=($!)
xclip_pid=$!
owner_is_xclip() { ask p clip-save "$OUT/big.in"; [ "$REPLY" = "clip-save 1000000" ]; }
wait_until 10 "the large text from xclip" owner_is_xclip
cmp "$OUT/big.txt" "$OUT/big.in" || fail "large text read differs"
kill "$xclip_pid"
wait_until 10 "the clipboard to be empty" eval 'ask p clip-get; [ "$REPLY" = "clip none" ]'

# PRIMARY, the text last selected, beside the clipboard: ours while we
# have a selection, gone when we give it up, and another program's read.
expect p clip-set "$(hex clip)" -- clip-set
expect p primary-set "$(hex $'sel\xc3\xa9cted')" -- primary-set
[ "$(xclip -selection primary -o | od -An -v -tx1 | tr -d ' \n')" = "$(hex $'sel\xc3\xa9cted')" ] ||
    fail "PRIMARY is $(xclip -selection primary -o)"
grep -qx 'text/plain;charset=utf-8' <<<"$(xclip -selection primary -o -t TARGETS)" ||
    fail "PRIMARY's targets"
expect p primary-set "$(hex again)" -- primary-set
[ "$(xclip -selection primary -o)" = again ] || fail "the selection's new text"
expect p primary-drop -- primary-drop
xclip -selection primary -o >/dev/null 2>&1 && fail "PRIMARY still ours"
printf 'from xclip' | xclip -selection primary -i
expect p primary-get -- primary "$(hex 'from xclip')"
[ "$(xclip -selection clipboard -o)" = clip ] || fail "the clipboard went with PRIMARY"

# At exit the text goes to a clipboard manager and outlives the program.
start_client keeper clipboard-manager
expect p clip-set "$(hex $'keep \xe2\x82\xac')" -- clip-set
ask p quit
[ "$REPLY" = quit ] || fail "quit answered $REPLY"
wait_until 10 "the manager to save" grep -q '^saved' "$OUT/keeper.out"
wait_until 10 "the probe to exit" eval '! kill -0 "${PROBE_PID[p]}" 2>/dev/null'
[ "$(clip_hex)" = "$(hex $'keep \xe2\x82\xac')" ] || fail "the manager does not have our text"
echo PASS
