#!/usr/bin/env bash
# The include direction of the layers, checked on every #include of the tree:
#   application (src/app, settings, main, controls, picking, dialogs, res,
#   rules) -> framework -> win32 -> display,
# where only the win32 layer reaches the display, win32 never includes the
# framework, src/rules includes no application folder and no framework, and
# src/controls never includes src/main (the main window hosts the controls;
# a rule both use goes into src/rules). Only display/x11 includes X11
# headers (and the end-to-end tests and the reliability trials' tool, which
# stand in for other X clients).
# Each offending include is named with its file and line.
#   tests/house_rules/check_includes.sh [source-dir]
set -u
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 2

trees=()
for t in src tests bench fuzz tools; do
    [ -d "$t" ] && trees+=("$t")
done
[ -d src ] || { echo "check_includes: $PWD has no src/: not the source tree" >&2; exit 2; }
sources() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort; }

# The awk program reads the files an include may name, a line "--", then
# every include line as grep prints it (file:line:text); its status is the
# check's (grep finding nothing in some files is no failure).
{
    sources src 2>/dev/null
    echo --
    sources "${trees[@]}" | tr '\n' '\0' |
        xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
} | LC_ALL=C awk '
function parent_dir(p, i) {
    for (i = length(p); i > 0 && substr(p, i, 1) != "/"; i--)
        ;
    return i ? substr(p, 1, i - 1) : "."
}
function normalised(p, n, parts, kept, i, k, out) {
    n = split(p, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".")
            continue
        if (parts[i] == ".." && k > 0 && kept[k] != "..") {
            k--
            continue
        }
        kept[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; i++)
        out = out (i > 1 ? "/" : "") kept[i]
    return out
}
# The file a quoted include names: beside the including file first, then in
# the include directories of the libraries; "" when it is none of the tree.
function resolved(file, target, r, i) {
    r = normalised(parent_dir(file) "/" target)
    if (r in known)
        return r
    for (i = 1; i <= nroots; i++) {
        r = normalised(roots[i] "/" target)
        if (r in known)
            return r
    }
    return ""
}
function layer(p) {
    if (p ~ /^src\/platform\/display\/x11\//) return "display"
    if (p ~ /^src\/platform\/display\//) return "display"
    if (p ~ /^src\/platform\/win32\//) return "win32"
    if (p ~ /^src\/platform\/framework\//) return "framework"
    if (p ~ /^src\/rules\//) return "rules"
    if (p ~ /^src\/(app|settings|main|controls|picking|dialogs|res)\//) return "application"
    return ""
}
function fault(file, line, shown, why) {
    printf "%s:%s: #include %s: %s\n", file, line, shown, why
    faults++
}
BEGIN {
    listing = 1
    nroots = split("src/platform/display/include src/platform/display/x11/include " \
                   "src/platform/win32/include src/platform/framework/include src src/res", roots, " ")
    why["display", "win32"] = "the display is the bottom layer and includes nothing above it"
    why["display", "framework"] = why["display", "win32"]
    why["display", "rules"] = why["display", "win32"]
    why["display", "application"] = why["display", "win32"]
    why["win32", "framework"] = "win32 never includes framework headers"
    why["win32", "rules"] = "win32 includes nothing of the application"
    why["win32", "application"] = why["win32", "rules"]
    why["framework", "display"] = "the framework reaches the display only through win32"
    why["framework", "rules"] = "the framework includes nothing of the application"
    why["framework", "application"] = why["framework", "rules"]
    why["rules", "application"] = "src/rules includes no application folder"
    why["rules", "framework"] = "src/rules includes no framework header"
    why["rules", "display"] = "the application reaches the display only through win32"
    why["application", "display"] = why["rules", "display"]
}
listing && $0 == "--" { listing = 0; next }
listing { known[$0] = 1; next }
{
    colon = index($0, ":")
    file = substr($0, 1, colon - 1)
    rest = substr($0, colon + 1)
    colon = index(rest, ":")
    line = substr(rest, 1, colon - 1)
    text = substr(rest, colon + 1)
    if (!match(text, /[<"][^>"]*[>"]/))
        next
    shown = substr(text, RSTART, RLENGTH)
    target = substr(shown, 2, length(shown) - 2)
    includes++
    if (target ~ /^X11\//) {
        if (file !~ /^src\/platform\/display\/x11\// && file !~ /^tests\/(e2e|reliability)\//)
            fault(file, line, shown, "only display/x11 includes X11 headers")
        next
    }
    from = layer(file)
    if (substr(shown, 1, 1) != "\"" || from == "")
        next
    to_file = resolved(file, target)
    if (to_file == "")
        next
    to = layer(to_file)
    if ((from, to) in why)
        fault(file, line, shown, why[from, to])
    else if (file ~ /^src\/controls\// && to_file ~ /^src\/main\//)
        fault(file, line, shown, "src/controls never includes src/main (the main window hosts " \
                                 "the controls; a rule both use goes into src/rules)")
}
END {
    if (!includes) {
        print "no includes found: is this the source tree?"
        exit 1
    }
    if (faults) {
        printf "%d of %d includes point the wrong way\n", faults, includes
        exit 1
    }
    printf "include direction: all %d includes point down\n", includes
}'
