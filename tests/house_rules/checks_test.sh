#!/usr/bin/env bash
# The house-rule checks on a small tree of their own: each planted fault is
# named with its file (and the include's line), and nothing else is.
#   tests/house_rules/checks_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/dw-house-rules-XXXXXX") || exit 2
trap 'rm -rf "$scratch"' EXIT
failed=0

# put <file> <line>...: writes a file of the scratch tree.
put() {
    local file=$scratch/$1
    shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}
# expect <name> <status> <expected output> <command...>
expect() {
    local name=$1 status=$2 want=$3
    shift 3
    local got rc
    got=$("$@" 2>&1)
    rc=$?
    if [ "$rc" -ne "$status" ] || [ "$got" != "$want" ]; then
        echo "FAILED: $name (status $rc, expected $status)"
        diff <(echo "$want") <(echo "$got") | sed 's/^/    /'
        failed=1
    fi
}

# Each layer includes what it may, and one thing it may not.
put src/platform/display/include/display/display.h '#pragma once'
put src/platform/display/x11/connection.cpp '#include <X11/Xlib.h>' '#include "display/display.h"'
put src/platform/win32/include/win32/types.h '#pragma once'
put src/platform/win32/include/win32/user.h '#include "display/display.h"' '#include "win32/types.h"'
put src/platform/win32/user/bad.cpp '#include "win32/user.h"' '#include "framework/afxwin.h"' \
    '#include <X11/Xlib.h>' '#  include "../../framework/include/framework/afxwin.h"'
put src/platform/framework/include/framework/afxwin.h '#include "win32/user.h"'
put src/platform/framework/app.cpp '#include "framework/afxwin.h"' '#include "local.h"' \
    '#include "display/display.h"'
put src/rules/web_safe.h '#include "win32/types.h"' '#include <cmath>'
put src/rules/bad.cpp '#include "rules/web_safe.h"' '#include "controls/slider.h"' \
    '#include "framework/afxwin.h"'
put src/controls/slider.h '#include "framework/afxwin.h"' '#include "rules/web_safe.h"' \
    '#include "main/dialog.h"'
put src/main/dialog.h '#include "controls/slider.h"' '#include "display/display.h"'
put tests/e2e/client.cpp '#include <X11/Xlib.h>'
put tests/unit/probe.cpp '#include <X11/Xlib.h>' '#include "display/display.h"'
expect "includes pointing the wrong way" 1 \
'src/controls/slider.h:3: #include "main/dialog.h": src/controls never includes src/main (the main window hosts the controls; a rule both use goes into src/rules)
src/main/dialog.h:2: #include "display/display.h": the application reaches the display only through win32
src/platform/framework/app.cpp:3: #include "display/display.h": the framework reaches the display only through win32
src/platform/win32/user/bad.cpp:2: #include "framework/afxwin.h": win32 never includes framework headers
src/platform/win32/user/bad.cpp:3: #include <X11/Xlib.h>: only display/x11 includes X11 headers
src/platform/win32/user/bad.cpp:4: #include "../../framework/include/framework/afxwin.h": win32 never includes framework headers
src/rules/bad.cpp:2: #include "controls/slider.h": src/rules includes no application folder
src/rules/bad.cpp:3: #include "framework/afxwin.h": src/rules includes no framework header
tests/unit/probe.cpp:1: #include <X11/Xlib.h>: only display/x11 includes X11 headers
9 of 25 includes point the wrong way' \
    "$here/check_includes.sh" "$scratch"

rm -f "$scratch"/src/platform/win32/user/bad.cpp "$scratch"/src/rules/bad.cpp \
    "$scratch"/tests/unit/probe.cpp
put src/controls/slider.h '#include "framework/afxwin.h"' '#include "rules/web_safe.h"'
put src/main/dialog.h '#include "controls/slider.h"'
put src/platform/framework/app.cpp '#include "framework/afxwin.h"'
expect "includes pointing down" 0 "include direction: all 12 includes point down" \
    "$here/check_includes.sh" "$scratch"

# One file as the project formats it, one not.
cp "$here/../../.clang-format" "$scratch/.clang-format"
rm -rf "$scratch"/src "$scratch"/tests
put src/good.cpp 'int twice(int x) {' '    return 2 * x;' '}'
put src/bad.h 'int  twice(int x);' 'int   thrice(int x);'
expect "a file not formatted" 1 \
'src/bad.h: not formatted by .clang-format (2 places); run: clang-format -i src/bad.h
1 of 2 files are not formatted by .clang-format' \
    "$here/check_format.sh" "$scratch"
put src/bad.h 'int twice(int x);' 'int thrice(int x);'
expect "every file formatted" 0 "formatting: all 2 files are formatted by .clang-format" \
    "$here/check_format.sh" "$scratch"

exit $failed
