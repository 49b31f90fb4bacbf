#!/usr/bin/env bash
# The CLIPBOARD selection: our Windows-1252 text as UTF-8 and Latin-1, large
# texts in pieces (INCR) both ways, another owner's text converted back,
# losing ownership, and the hand-over to a clipboard manager at exit.
source "$(dirname "$0")/lib.sh"
start_x 800x600
start_probe p

clip_hex() { xclip -selection clipboard -o "$@" | od -An -v -tx1 | tr -d ' \n'; }

expect p clip-set "$(hex $'caf\xe9 \x80 10')" -- clip-set
[ "$(clip_hex)" = "$(hex $'caf\xc3\xa9 \xe2\x82\xac 10')" ] || fail "UTF-8 text is $(clip_hex)"
[ "$(clip_hex -t STRING)" = "$(hex $'caf\xe9 ? 10')" ] || fail "Latin-1 text is $(clip_hex -t STRING)"
# TEXT lets the owner choose: UTF-8 here, since the text has a character
# Latin-1 lacks.
[ "$(clip_hex -t TEXT)" = "$(hex $'caf\xc3\xa9 \xe2\x82\xac 10')" ] || fail "TEXT is $(clip_hex -t TEXT)"
targets=$(xclip -selection clipboard -o -t TARGETS)
for t in TARGETS UTF8_STRING STRING TEXT; do
    grep -qx "$t" <<<"$targets" || fail "target $t not offered"
done

# Every character of the code page, against iconv's conversion (without the
# five bytes the code page leaves undefined, which iconv refuses).
for ((c = 32; c < 256; c++)); do
    case $c in 129 | 141 | 143 | 144 | 157) continue ;; esac
    printf "\\x$(printf %02x $c)"
done >"$OUT/cp1252.txt"
expect p clip-set "$(od -An -v -tx1 "$OUT/cp1252.txt" | tr -d ' \n')" -- clip-set
xclip -selection clipboard -o >"$OUT/cp1252.utf8"
iconv -f CP1252 -t UTF-8 "$OUT/cp1252.txt" >"$OUT/expected.utf8"
cmp "$OUT/cp1252.utf8" "$OUT/expected.utf8" || fail "the code page converts differently from iconv"

# A megabyte goes out in pieces.
yes abcdefghijklmnopqrstuvwxyz0123456789 | head -c 1000000 >"$OUT/big.txt" || true
expect p clip-fill 1000000 -- clip-fill
xclip -selection clipboard -o >"$OUT/big.out"
cmp "$OUT/big.txt" "$OUT/big.out" || fail "large text differs"

# Another program takes the clipboard: we hear of it and read its text,
# converted to Windows-1252 ('?' for what the code page lacks).
mark p
printf 'na\xc3\xafve \xe2\x82\xac \xe2\x98\x83' >"$OUT/foreign.txt"
xclip -quiet -selection clipboard -i "$OUT/foreign.txt" >/dev/null 2>&1 &
PIDS+=($!)
xclip_pid=$!
wait_event p clipboard-lost
expect p clip-get -- clip "$(hex $'na\xefve \x80 ?')"
kill "$xclip_pid"
xclip -quiet -selection clipboard -i "$OUT/big.txt" >/dev/null 2>&1 &
PIDS+=($!)
xclip_pid=$!
owner_is_xclip() { ask p clip-save "$OUT/big.in"; [ "$REPLY" = "clip-save 1000000" ]; }
wait_until 10 "the large text from xclip" owner_is_xclip
cmp "$OUT/big.txt" "$OUT/big.in" || fail "large text read differs"
kill "$xclip_pid"
wait_until 10 "the clipboard to be empty" eval 'ask p clip-get; [ "$REPLY" = "clip none" ]'

# At exit the text goes to a clipboard manager and outlives the program.
start_client keeper clipboard-manager
expect p clip-set "$(hex $'keep \x80')" -- clip-set
ask p quit
[ "$REPLY" = quit ] || fail "quit answered $REPLY"
wait_until 10 "the manager to save" grep -q '^saved' "$OUT/keeper.out"
wait_until 10 "the probe to exit" eval '! kill -0 "${PROBE_PID[p]}" 2>/dev/null'
[ "$(clip_hex)" = "$(hex $'keep \xe2\x82\xac')" ] || fail "the manager does not have our text"
echo PASS
