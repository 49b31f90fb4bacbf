# Kills in the middle of a settings save, sourced by run. Each trial starts
# the program on a hive of settings it wrote before (plus a key of another
# program), moves its window, asks it to close, which saves the settings
# with the new place, and kills it at a random moment. Afterwards the hive
# is byte for byte the old one or exactly what a whole save writes: never
# missing, never damaged, never a mixture. Half of the moments are spread
# over the whole close, half over the save itself as a calibration run saw
# it (from the lock to the rename), since that is where a fault would lie.
kills=$((long ? 1000 : 100))
start_x kill
kill_display=$X_DISPLAY
kill_dir=$OUT/kill
mkdir -p "$kill_dir"

# session_env DIR: the environment of a login of its own under DIR.
session_env() {
    mkdir -p "$1/home" "$1/config/dyewell/registry" "$1/runtime"
    chmod 700 "$1/runtime" "$1/config/dyewell" "$1/config/dyewell/registry"
    export HOME="$1/home" XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/runtime"
    export DISPLAY=$kill_display
}

# close_at DIR X Y DELAY_US [WATCH]: one run of the program in DIR, closed
# after its window is moved to X,Y; the trial tool's report goes to DIR/trial.
close_at() {
    local dir=$1 x=$2 y=$3 delay=$4 watch=${5:-} pid win
    (
        session_env "$dir"
        # Under the address sanitizer: a process killed during its leak check
        # at exit would leave half a report; the other tiers check leaks.
        [ -z "${ASAN_OPTIONS+set}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
        exec "$DW_DYEWELL" >"$dir/out" 2>"$dir/err"
    ) &
    pid=$!
    if ! win=$(DISPLAY=$kill_display "$DW_XTRIAL" window "$pid" 20000); then
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        return 1
    fi
    DISPLAY=$kill_display "$DW_XTRIAL" close "$win" "$pid" "$x" "$y" "$delay" ${watch:+"$watch"} \
        >"$dir/trial"
    wait "$pid" 2>/dev/null || true
}

# The old settings: what the program saves at 100,80, and another program's key.
close_at "$kill_dir/seed" 100 80 -1 || fail "the program did not start"
seed=$kill_dir/seed.reg
cp "$(hive_of "$kill_dir/seed")" "$seed"
printf '\n[HKEY_CURRENT_USER\\Software\\Elsewhere]\n"kept"="by another program"\n' >>"$seed"

# A whole save from the old settings, and where its steps fall.
mkdir -p "$kill_dir/reference/config/dyewell/registry"
cp "$seed" "$(hive_of "$kill_dir/reference")"
close_at "$kill_dir/reference" 300 200 -1 "$kill_dir/reference/config/dyewell/registry" ||
    fail "the program did not start"
reference=$kill_dir/reference.reg
cp "$(hive_of "$kill_dir/reference")" "$reference"
grep -qxF '"kept"="by another program"' "$reference" || fail "a save lost another program's key"
read -r ended _ < <(head -n 1 "$kill_dir/reference/trial")
lock=$(sed -n 's/^lock //p' "$kill_dir/reference/trial" | head -n 1)
rename=$(sed -n 's/^rename //p' "$kill_dir/reference/trial" | tail -n 1)
[ -n "$lock" ] && [ -n "$rename" ] || fail "the calibration run saw no save: $(cat "$kill_dir/reference/trial")"
echo "kill: a close takes ${ended} us; its save runs from ${lock} to ${rename} us"

# The new settings for a window at X,Y.
new_settings() {
    sed -e "s/^\"nLeft\"=dword:.*/\"nLeft\"=dword:$(printf %08x "$1")/" \
        -e "s/^\"nTop\"=dword:.*/\"nTop\"=dword:$(printf %08x "$2")/" "$reference"
}

random_below() { echo $(((RANDOM << 15 | RANDOM) % $1)); }

kill_trial() {
    local i=$1 dir=$kill_dir/$1 x=$((100 + ($1 * 37) % 600)) y=$((100 + ($1 * 53) % 400)) delay
    if ((i % 2)); then
        local from=$((lock > 300 ? lock - 300 : 0))
        delay=$((from + $(random_below $((rename + 300 - from)))))
    else
        delay=$(random_below $((ended + 500)))
    fi
    mkdir -p "$dir/config/dyewell/registry"
    cp "$seed" "$(hive_of "$dir")"
    if ! close_at "$dir" "$x" "$y" "$delay"; then
        echo "$i no-start $delay" >"$kill_dir/result.$i"
        return 0
    fi
    local hive class
    hive=$(hive_of "$dir")
    if [ ! -f "$hive" ]; then
        class=lost
    elif cmp -s "$hive" "$seed"; then
        class=old
        compgen -G "$hive.tmp-*" >/dev/null && class=old-temp-left
    elif cmp -s "$hive" <(new_settings "$x" "$y"); then
        class=new
    else
        class=damaged
    fi
    echo "$i $class $delay $(head -n 1 "$dir/trial")" >"$kill_dir/result.$i"
    # Kept only when it tells of a fault.
    case $class in old* | new) rm -rf "$dir" ;; esac
    return 0
}

running=()
for ((i = 1; i <= kills; i++)); do
    kill_trial "$i" 2>>"$kill_dir/trials.err" &
    running+=($!)
    if ((${#running[@]} >= PARALLEL)); then
        wait "${running[0]}"
        running=("${running[@]:1}")
    fi
done
wait "${running[@]}"

results=$kill_dir/results
: >"$results"
for ((i = 1; i <= kills; i++)); do
    if [ -f "$kill_dir/result.$i" ]; then
        cat "$kill_dir/result.$i" >>"$results"
    fi
done
# Trials that held leave only their line (their directory is removed).
held() { awk -v c="$1" '$2 == c' "$results" | wc -l; }
killed_in_save() { awk -v a="$lock" -v b="$rename" '$5 == "killed" && $4 >= a && $4 <= b' "$results" | wc -l; }
echo "kill: $kills trials ($PARALLEL at once): $(held old) old, $(held old-temp-left) old with a" \
    "temporary file left, $(held new) new; $(killed_in_save) killed within the save's span;" \
    "$(awk '$5 == "ended"' "$results" | wc -l) ended before the kill"
bad=$(awk '$2 != "old" && $2 != "old-temp-left" && $2 != "new"' "$results")
[ "$(wc -l <"$results")" -eq "$kills" ] || fail "kill: only $(wc -l <"$results") of $kills trials reported"
[ -z "$bad" ] || fail "kill: hives lost or damaged (directories kept in $kill_dir):
$bad"
