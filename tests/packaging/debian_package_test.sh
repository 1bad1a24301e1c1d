#!/usr/bin/env bash
# The Debian package CPack builds: it depends on the SDL library the window
# loads at run time as well as on what the binary links, lintian finds no
# error, warning or informational tag in it (the one that is the program's
# own is overridden in packaging/lintian-overrides), and its binary,
# unpacked with dpkg -x, runs headless as the built one; the kiosk unit is
# in it, and nothing in it turns the unit on.
#
# usage: debian_package_test.sh BUILD-DIR PATH-TO-BUILT-DEBTCLOCK
set -u
build=${1:?usage: debian_package_test.sh BUILD-DIR PATH-TO-BUILT-DEBTCLOCK}
built=${2:?usage: debian_package_test.sh BUILD-DIR PATH-TO-BUILT-DEBTCLOCK}
# shellcheck source-path=SCRIPTDIR source=packaging_checks.sh
source "$(dirname "$0")/packaging_checks.sh"
need_tools cpack dpkg-deb dpkg lintian

cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/debtclock_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single debtclock .deb: $(ls "$work/package")"
deb=${debs[0]}
echo "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libpng16-16 libstdc++6 libc6; do
  [[ ", $depends," == *", $library "* || ", $depends," == *", $library,"* ]] ||
    fail "the package does not depend on $library: Depends: $depends"
done
echo "Depends: $depends"
# The screen saver's hack needs XScreenSaver to run it; the clock does not.
[[ ", $(dpkg-deb -f "$deb" Suggests)," == *", xscreensaver,"* && $depends != *xscreensaver* ]] ||
  fail "the package does not suggest xscreensaver alone: Suggests: $(dpkg-deb -f "$deb" Suggests)"
echo "Suggests: $(dpkg-deb -f "$deb" Suggests)"

lintian --fail-on error,warning,info --display-info "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian finds fault with the package:"$'\n'"$(grep -v 'root privileges' "$work/lintian.log")"
echo "lintian: no error, warning or informational tag"

# The kiosk's unit is in the package and stays off until a user enables it:
# nothing under /etc links it in, and no maintainer script does so.
dpkg-deb -c "$deb" >"$work/contents.txt" || fail "dpkg-deb cannot list the package"
grep -q ' \./usr/lib/systemd/system/debtclock-kiosk@\.service$' "$work/contents.txt" ||
  fail "the package has no kiosk unit"
! grep ' \./etc/' "$work/contents.txt" >"$work/etc.txt" ||
  fail "the package puts files in /etc: $(cat "$work/etc.txt")"
dpkg-deb -e "$deb" "$work/control" || fail "dpkg-deb cannot unpack the control files"
scripts=$(find "$work/control" \( -name '*inst' -o -name '*rm' \) -printf '%f ')
[[ -z $scripts ]] || fail "the package has maintainer scripts, which may enable the kiosk: $scripts"
echo "the kiosk unit ships disabled"

dpkg -x "$deb" "$work/unpacked" || fail "dpkg -x cannot unpack the package"
for file in usr/libexec/xscreensaver/debtclock usr/share/xscreensaver/config/debtclock.xml; do
  [[ -s $work/unpacked/$file ]] || fail "the package has no /$file, where XScreenSaver looks"
done
runs_like_built "$work/unpacked/usr/bin/debtclock" "$built"
echo "PASS: the package's binary runs headless as the built one"
