# Installing Dyewell: cmake --install, into a DESTDIR and into a prefix of
# its own, puts the program, its desktop entry, metainfo, icons and manual
# page where the desktop looks for them, and each passes its format's own
# checker; the installed program starts and its window is the desktop
# entry's; cpack's Debian package holds the same files, depends on the
# libraries the program links and on its fonts, and lintian finds no error.

# The e2e driver, for the program once it is installed; it also gives this
# script a home, configuration and runtime directory of its own.
export DW_DYEWELL=not-installed-yet
# shellcheck source=../e2e/app_lib.sh
source "$(dirname "$0")/../e2e/app_lib.sh"
: "${DW_BUILD:?the build tree}" "${DW_SOURCE:?the source tree}" "${DW_APP_ID:?the desktop id of the program}"
id=$DW_APP_ID

# What an install holds under its prefix, with each file's mode: nothing
# more, nothing less.
expected_files() {
    cat <<LIST | sort
755 bin/dyewell
644 share/applications/$id.desktop
644 share/doc/dyewell/changelog.gz
644 share/doc/dyewell/copyright
644 share/icons/hicolor/16x16/apps/$id.png
644 share/icons/hicolor/32x32/apps/$id.png
644 share/icons/hicolor/48x48/apps/$id.png
644 share/icons/hicolor/256x256/apps/$id.png
644 share/man/man1/dyewell.1.gz
644 share/metainfo/$id.metainfo.xml
LIST
}
files_under() { (cd "$1" && find . -type f -printf '%m %P\n' | sort); }
same_files() {
    diff -u <(expected_files) <(files_under "$1") >"$OUT/files.diff" ||
        fail "$1 holds other files than expected:$(printf '\n%s' "$(cat "$OUT/files.diff")")"
}

# The program builds without the tests' packages: configured without the
# tests, the build asks for neither GoogleTest, Google Benchmark nor libpng,
# and makes no test or benchmark.
cmake -S "$DW_SOURCE" -B "$OUT/program" -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$OUT/configure-program.log" 2>&1 || fail "configure without tests: $(tail -n 20 "$OUT/configure-program.log")"
if grep -q '^PNG_' "$OUT/program/CMakeCache.txt"; then fail "the program's build looks for libpng"; fi
ninja -C "$OUT/program" -t targets all >"$OUT/program-targets.txt"
if grep -E '^(tests|bench)/' "$OUT/program-targets.txt"; then
    fail "the program's build makes tests or benchmarks"
fi
grep -q '^src/dyewell:' "$OUT/program-targets.txt" || fail "the program's build makes no program"

# Any prefix, and a DESTDIR under the default one (/usr/local).
cmake --install "$DW_BUILD" --prefix "$OUT/prefix" >"$OUT/install-prefix.log"
same_files "$OUT/prefix"
DESTDIR="$OUT/dest" cmake --install "$DW_BUILD" >"$OUT/install-dest.log"
[ "$(cd "$OUT/dest" && ls)" = usr ] || fail "DESTDIR holds more than usr/"
root=$OUT/dest/usr/local
same_files "$root"
share=$root/share

# The desktop entry: valid (hints, such as the one about its two main
# categories, are allowed), with the values the menu and the taskbar use.
entry=$share/applications/$id.desktop
desktop-file-validate "$entry" >"$OUT/desktop-file-validate.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$OUT/desktop-file-validate.log")"
grep -v ': hint: ' "$OUT/desktop-file-validate.log" >"$OUT/desktop-file-complaints.log" || true
[ ! -s "$OUT/desktop-file-complaints.log" ] ||
    fail "desktop-file-validate: $(cat "$OUT/desktop-file-validate.log")"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = Dyewell ] || fail "Name=$(key Name)"
[ "$(key GenericName)" = "Colour Picker" ] || fail "GenericName=$(key GenericName)"
[ "$(key Categories)" = "Graphics;Utility;" ] || fail "Categories=$(key Categories)"
[ -x "$root/bin/$(key Exec)" ] || fail "Exec=$(key Exec) is not the installed program"
[ -f "$share/icons/hicolor/48x48/apps/$(key Icon).png" ] || fail "Icon=$(key Icon) is not installed"
# The program ends the launch's notice it reads from DESKTOP_STARTUP_ID.
[ "$(key StartupNotify)" = true ] || fail "StartupNotify=$(key StartupNotify)"
for k in Comment Keywords StartupWMClass; do
    [ -n "$(key "$k")" ] || fail "the desktop entry has no $k"
done

# The metainfo: valid on its own, and with the entry it launches.
metainfo=$share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$OUT/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$OUT/appstream.log")"
appstreamcli validate-tree --no-net "$root" >"$OUT/appstream-tree.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$OUT/appstream-tree.log")"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no screenshot"

# The icons: each of its directory's size; where the icon resource has that
# size, its image pixel for pixel (what the caption and the taskbar show);
# the large one on a clear background.
ico=$DW_SOURCE/src/res/dyewell.ico
for size in 16 32 48 256; do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    got=$(identify -format '%w %h %[channels]' "$png")
    [ "$got" = "$size $size srgba" ] || fail "$png is '$got', not $size x $size with alpha"
done
frame=0
for size in $(identify -format '%w ' "$ico"); do
    png=$share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ -f "$png" ]; then
        differ=$(compare -metric AE "$png" "$ico[$frame]" null: 2>&1) ||
            fail "the $size-pixel icon differs from the icon resource's in $differ pixels"
    fi
    frame=$((frame + 1))
done
corner=$(identify -format '%[pixel:p{0,0}]' "$share/icons/hicolor/256x256/apps/$id.png")
[ "$corner" = "srgba(0,0,0,0)" ] || fail "the large icon's corner is $corner, not clear"

# The manual page: groff has nothing to say about it, and it has the parts
# a reader looks for.
man_page=$OUT/dyewell.1
zcat "$share/man/man1/dyewell.1.gz" >"$man_page"
groff_says=$(groff -man -ww -z "$man_page" 2>&1) || fail "groff failed: $groff_says"
[ -z "$groff_says" ] || fail "groff: $groff_says"
for part in NAME SYNOPSIS DESCRIPTION KEYS FILES ENVIRONMENT; do
    grep -q "^\.SH $part\$" "$man_page" || fail "the manual page has no $part"
done
grep -q 'dyewell/registry/' "$man_page" || fail "the manual page names no settings hive"
grep -q 'XDG_RUNTIME_DIR/dyewell' "$man_page" || fail "the manual page names no session directory"

# The installed program starts and maps its window, which carries the
# class that the desktop entry names.
DW_DYEWELL=$root/bin/dyewell
start_x 800x600
start_dyewell
w=$(main_window)
wait_map "$w" IsViewable
wm_class=$(prop "$w" WM_CLASS)
[ "$wm_class" = "\"dyewell\", \"$(key StartupWMClass)\"" ] ||
    fail "WM_CLASS is $wm_class; the desktop entry's StartupWMClass is $(key StartupWMClass)"

# The Debian package.
cpack --config "$DW_BUILD/CPackConfig.cmake" -B "$OUT/package" >"$OUT/cpack.log" 2>&1 ||
    fail "cpack: $(tail -n 20 "$OUT/cpack.log")"
debs=("$OUT"/package/dyewell_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single dyewell package"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
# The package names alone, without their versions.
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for package in libx11-6 libfreetype6 libfontconfig1 fonts-liberation; do
    grep -qx "$package" <<<"$depends_names" || fail "Depends does not name $package: $depends"
done
# The portal's D-Bus client is loaded only when a pick asks the portal, so
# the package recommends it, and the program does not link it.
recommends=$(dpkg-deb -f "$deb" Recommends)
tr ',' '\n' <<<"$recommends" | sed 's/^ *//; s/ .*//' | grep -qx libsystemd0 ||
    fail "Recommends does not name libsystemd0: $recommends"
grep -qx libsystemd0 <<<"$depends_names" && fail "Depends names libsystemd0: $depends"
readelf -d "$root/bin/dyewell" | grep -q 'NEEDED.*libsystemd' && fail "the program links libsystemd"
dpkg-deb -x "$deb" "$OUT/unpacked"
[ "$(cd "$OUT/unpacked" && ls)" = usr ] || fail "the package installs outside /usr"
same_files "$OUT/unpacked/usr"
lintian --fail-on error "$deb" >"$OUT/lintian.log" 2>&1 || fail "lintian: $(cat "$OUT/lintian.log")"
# What lintian says besides, for whoever reads the log.
cat "$OUT/lintian.log"
