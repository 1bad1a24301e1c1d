#!/usr/bin/env bash
# A cross-built Debian package beside the native one: it is for its own
# architecture, depends on the same packages, holds the same files at the
# same paths with the same modes (the native package is made afresh here
# from this build's tree), lintian finds no error, warning or informational
# tag in it, and its binary, unpacked, runs under qemu-user as the native
# build runs.
#
# usage: package_under_qemu.sh NATIVE-BUILD-DIR NATIVE-DEBTCLOCK CROSS-BUILD-DIR ARCH QEMU
set -u
usage="usage: package_under_qemu.sh NATIVE-BUILD NATIVE-DEBTCLOCK CROSS-BUILD ARCH QEMU"
native_build=${1:?$usage}
built=$(realpath "${2:?$usage}")
cross_build=${3:?$usage}
arch=${4:?$usage}
qemu=${5:?$usage}
# shellcheck source=../packaging/packaging_checks.sh
source "$(dirname "$0")/../packaging/packaging_checks.sh"
need_tools cpack dpkg-deb lintian "$qemu"

cross=("$cross_build"/debtclock_*_"$arch".deb)
[[ -f ${cross[0]} ]] || fail "no $arch package in $cross_build"
cpack --config "$native_build/CPackConfig.cmake" -B "$work/native" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
native=("$work"/native/debtclock_*.deb)
echo "$(basename "${cross[0]}") beside $(basename "${native[0]}")"

[[ $(dpkg-deb -f "${cross[0]}" Architecture) == "$arch" ]] ||
  fail "the package is for $(dpkg-deb -f "${cross[0]}" Architecture), not $arch"
# The same packages; the versions follow each architecture's own symbols.
depends() { dpkg-deb -f "$1" Depends | sed 's/ ([^)]*)//g'; }
[[ $(depends "${cross[0]}") == "$(depends "${native[0]}")" ]] ||
  fail "Depends: $(depends "${cross[0]}"), where the native package has: $(depends "${native[0]}")"
echo "Depends: $(dpkg-deb -f "${cross[0]}" Depends)"

files() {  # the modes and paths of package $1's files, without sizes or times
  dpkg-deb -c "$1" | awk '{ print $1, $2, $6 }'
}
diff <(files "${native[0]}") <(files "${cross[0]}") >"$work/files.diff" ||
  fail "the packages hold other files:"$'\n'"$(cat "$work/files.diff")"
echo "the same $(files "${cross[0]}" | wc -l) files as the native package"

lintian --fail-on error,warning,info --display-info "${cross[0]}" >"$work/lintian.log" 2>&1 ||
  fail "lintian finds fault with the package:"$'\n'"$(grep -v 'root privileges' "$work/lintian.log")"
echo "lintian: no error, warning or informational tag"

dpkg -x "${cross[0]}" "$work/unpacked" || fail "dpkg -x cannot unpack the package"
printf '#!/bin/sh\nexec %s %s "$@"\n' "$qemu" "$work/unpacked/usr/bin/debtclock" >"$work/emulated"
chmod +x "$work/emulated"
runs_like_built "$work/emulated" "$built"
echo "PASS: the $arch package holds the native package's files, and its binary runs as the native one"
