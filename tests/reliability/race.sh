# Racing starts, sourced by run: in each round k copies of the program wait
# on one FIFO and are let go together when its writer closes it; all belong
# to one login (one configuration, one session directory) on one display
# with a window manager. Exactly one window may open and stay; the other
# copies end on their own, having found the first.
rounds=$((long ? 100 : 10))
copies=$((long ? 8 : 4))
start_x race openbox
race_display=$X_DISPLAY
race_dir=$OUT/race
mkdir -p "$race_dir"

windows() { DISPLAY=$race_display "$DW_XTRIAL" count Dyewell; }
alive_count() {
    local n=0 p
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && n=$((n + 1)); done
    echo "$n"
}
just_one() { [ "$(alive_count)" = 1 ] && [ "$(windows)" = 1 ]; }

total_starts=0
for ((r = 1; r <= rounds; r++)); do
    dir=$race_dir/$r
    mkdir -p "$dir/home" "$dir/config" "$dir/runtime"
    chmod 700 "$dir/runtime"
    gate=$dir/gate
    mkfifo "$gate"
    pids=()
    for ((c = 1; c <= copies; c++)); do
        (
            export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir/runtime"
            export DISPLAY=$race_display
            : >"$dir/ready.$c"
            # Blocks until the writer has opened and closed the gate.
            read -r _ <"$gate" || true
            exec "$DW_DYEWELL" >"$dir/out.$c" 2>"$dir/err.$c"
        ) &
        pids+=($!)
    done
    all_ready() { [ "$(compgen -G "$dir/ready.*" | wc -l)" -eq "$copies" ]; }
    wait_until 20 "round $r: every copy at the gate" all_ready
    # Held open for a moment, so that every copy is reading it; they all go
    # when it closes.
    exec {gate_fd}>"$gate"
    sleep 0.1
    exec {gate_fd}>&-
    total_starts=$((total_starts + copies))
    wait_until 30 "round $r: one copy left with one window (now $(alive_count) running)" just_one
    # It stays alone: nothing opens late.
    sleep 0.3
    [ "$(windows)" = 1 ] || fail "round $r: $(windows) windows"
    [ "$(alive_count)" = 1 ] || fail "round $r: $(alive_count) copies running"
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    wait "${pids[@]}" 2>/dev/null || true
    rm -rf "$dir"
    wait_until 10 "round $r: the window gone" eval '[ "$(windows)" = 0 ]'
done
echo "race: $rounds rounds of $copies simultaneous starts ($total_starts starts): one window each time"
