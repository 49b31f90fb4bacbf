# The real program under the e2e driver: each test runs Dyewell with a home,
# configuration and session directory of its own, so that tests neither see
# each other's settings nor each other's running copy.
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${DW_DYEWELL:?the program}"

export HOME="$OUT/home"
export XDG_CONFIG_HOME="$OUT/home/.config"
export XDG_CACHE_HOME="$OUT/home/.cache"
export XDG_RUNTIME_DIR="$OUT/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The desktop is the test's own X server, whatever session the host runs:
# no Wayland session, and no session bus but one a test starts itself.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE DYEWELL_PICKER DBUS_SESSION_BUS_ADDRESS

# start_dyewell: the program in the background; DYEWELL_PID is its pid.
start_dyewell() {
    "$DW_DYEWELL" >"$OUT/dyewell.$#.out" 2>"$OUT/dyewell.err" &
    DYEWELL_PID=$!
    PIDS+=("$DYEWELL_PID")
}

# main_window: the X window of the main dialog (its title is "Dyewell").
main_window() { window_of Dyewell; }

alive() { kill -0 "$1" 2>/dev/null; }
gone() { ! alive "$1"; }

# wait_exit PID SECONDS: the process ends within the time.
wait_exit() { wait_until "$2" "process $1 to end" gone "$1"; }

# focus_main: the keyboard goes to the main window.
focus_main() {
    local w
    w=$(main_window)
    xdotool windowactivate --sync "$w" 2>/dev/null || xdotool windowfocus --sync "$w"
}

clipboard_is() { [ "$(xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
