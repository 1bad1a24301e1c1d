#!/usr/bin/env bash
# `cmake --install` into a scratch root, under two prefixes: the tree holds
# what a desktop needs and nothing else, every file is what the desktop's own
# validators accept, and the installed binary runs headless as the built one.
#
# usage: installed_tree_test.sh BUILD-DIR PATH-TO-BUILT-DEBTCLOCK
set -u
build=${1:?usage: installed_tree_test.sh BUILD-DIR PATH-TO-BUILT-DEBTCLOCK}
built=${2:?usage: installed_tree_test.sh BUILD-DIR PATH-TO-BUILT-DEBTCLOCK}
# shellcheck source-path=SCRIPTDIR source=packaging_checks.sh
source "$(dirname "$0")/packaging_checks.sh"
need_tools cmake desktop-file-validate appstreamcli man od systemd-analyze

expected_files() {  # under prefix $1, without its leading slash
  local p=${1#/} size
  echo "$p/bin/debtclock"
  echo "$p/share/applications/debtclock.desktop"
  echo "$p/share/doc/debtclock/changelog.gz"
  echo "$p/share/doc/debtclock/copyright"
  echo "$p/share/doc/debtclock/examples/debtclock-autostart.desktop"
  echo "$p/lib/systemd/system/debtclock-kiosk@.service"
  for size in 16 24 32 48 64 128 256 512; do
    echo "$p/share/icons/hicolor/${size}x${size}/apps/debtclock.png"
  done
  echo "$p/share/lintian/overrides/debtclock"
  echo "$p/share/man/man6/debtclock.6.gz"
  echo "$p/share/metainfo/io.github.debtclock.debtclock.metainfo.xml"
}

png_size() {  # "WIDTH HEIGHT" from the IHDR of PNG $1
  local w h
  [[ $(od -An -tx1 -N 8 "$1" | tr -d ' ') == 89504e470d0a1a0a ]] || return 1
  read -r w h <<<"$(od -An -tu4 --endian=big -j 16 -N 8 "$1")"
  echo "$w $h"
}

# Launches the clock as a desktop's menu does, by the Exec line of entry $2
# (its program taken from tree $1), in the home $4 with the working
# directory at /, headless on the script $3; prints the screen's text dumps.
launch_from_menu() {
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "$2")
  # shellcheck disable=SC2086 # the Exec line's words, as the desktop splits them
  (cd / && env -i HOME="$4" XDG_DATA_HOME="$4/data" PATH=/usr/bin:/bin \
    "$1/bin/"${exec_line} --headless --clock "1993-03-15 12:00:00" --script "$3") 2>"$work/menu.err" ||
    fail "the launch by $(basename "$2") ended with status $?: $(cat "$work/menu.err")"
}

# Figures saved through the dialog by one launch from entry $2 are in the
# user's data folder, and the next launch shows them.
menu_launch_keeps_figures() {
  local home
  home="$work/home-$(basename "$2" .desktop)"
  mkdir -p "$home"
  printf '%s\n' "1 key h" "1.5 key u" "2 type 5000000000000" "2.5 key enter" \
    "3 type 600000000000" "3.5 key enter" "4 type 100000000" "4.5 key enter" \
    "5 type y" "5.5 key enter" "7 end" >"$work/save.script"
  printf '1 text\n' >"$work/look.script"
  launch_from_menu "$1" "$2" "$work/save.script" "$home" >/dev/null
  [[ -f $home/data/debtclock/KORVALDT.DAT ]] ||
    fail "a save from $(basename "$2") is not in the data folder: $(cd "$home" && find . | tr '\n' ' ')"
  [[ -z $(find / -maxdepth 1 -name KORVALDT.DAT -newer "$work/save.script") ]] || fail "the save went to /"
  launch_from_menu "$1" "$2" "$work/look.script" "$home" >"$work/look.text"
  # The debt per taxpayer of the saved figures, not of the built-in ones.
  grep -qF "\$52,753." "$work/look.text" ||
    fail "the next launch by $(basename "$2") does not show the saved figures:"$'\n'"$(cat "$work/look.text")"
  echo "a launch by $(basename "$2") saves into \$XDG_DATA_HOME/debtclock and the next one reads it back"
}

# A data folder the clock cannot keep its file in: one line naming it, and
# status 2, before anything runs.
data_dir_faults_refused() {
  local binary=$1 folder why line status
  mkdir -p "$work/faults/locked" && touch "$work/faults/a-file" && chmod 555 "$work/faults/locked"
  printf '1 end\n' >"$work/faults/script"
  local as_user=()
  # root may write anywhere: the clock runs as nobody for the locked folder,
  # which nobody may then reach.
  ((EUID == 0)) && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups) &&
    chmod 711 "$work" "$work/faults"
  for entry in "missing|no such folder" "a-file|not a folder" "locked|cannot be written"; do
    IFS='|' read -r folder why <<<"$entry"
    (cd "$work/faults" && "${as_user[@]}" "$binary" --headless --script script --data-dir "$folder" \
      >/dev/null 2>"$work/faults/err")
    status=$?
    line=$(cat "$work/faults/err")
    [[ $status == 2 && $line == "debtclock: data folder \"$folder\": $why" ]] ||
      fail "--data-dir $folder: status $status, said: $line"
  done
  echo "--data-dir refuses a missing folder, a file and a folder it cannot write, with status 2"
}

for prefix in /usr /opt/debtclock; do
  echo "--- installed under $prefix"
  root="$work/root${prefix//\//_}"
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
  actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  expected=$(expected_files "$prefix" | LC_ALL=C sort)
  [[ $actual == "$expected" ]] ||
    fail "the installed tree differs (< installed, > expected):"$'\n'"$(diff <(echo "$actual") <(echo "$expected"))"
  share="$root$prefix/share"
  [[ -x $root$prefix/bin/debtclock ]] || fail "the installed binary is not executable"

  for size in 16 24 32 48 64 128 256 512; do
    icon="$share/icons/hicolor/${size}x${size}/apps/debtclock.png"
    [[ $(png_size "$icon") == "$size $size" ]] || fail "$icon is not a $size x $size PNG"
  done

  for entry in "$share/applications/debtclock.desktop" \
    "$share/doc/debtclock/examples/debtclock-autostart.desktop"; do
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    # The menu must find both the program and its icon in this tree.
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    icon_name=$(sed -n 's/^Icon=//p' "$entry")
    [[ -x $root$prefix/bin/$exec_name ]] || fail "$entry runs $exec_name, which is not installed"
    [[ -f $share/icons/hicolor/48x48/apps/$icon_name.png ]] || fail "$entry shows icon $icon_name, which is not installed"
  done
  if [[ $prefix == /usr ]]; then
    menu_launch_keeps_figures "$root$prefix" "$share/applications/debtclock.desktop"
    menu_launch_keeps_figures "$root$prefix" "$share/doc/debtclock/examples/debtclock-autostart.desktop"
    data_dir_faults_refused "$root$prefix/bin/debtclock"
  fi
  grep -q '^X-GNOME-Autostart-enabled=true' "$share/doc/debtclock/examples/debtclock-autostart.desktop" ||
    fail "the autostart example would not start the clock once copied"

  # The kiosk unit as systemd reads it, for a user: no fault, and the
  # command it runs is the clock's full screen with the user's figures.
  if [[ $prefix == /usr ]]; then
    kiosk="$work/debtclock-kiosk@clock.service"
    cp "$root$prefix/lib/systemd/system/debtclock-kiosk@.service" "$kiosk"
    systemd-analyze verify --man=no "$kiosk" >"$work/verify.log" 2>&1 && [[ ! -s $work/verify.log ]] ||
      fail "systemd-analyze verify finds fault with the kiosk unit: $(cat "$work/verify.log")"
    grep -qx 'ExecStart=/usr/bin/cage -d -- /usr/bin/debtclock --user-data --fullscreen' "$kiosk" ||
      fail "the kiosk unit runs: $(grep '^ExecStart=' "$kiosk")"
    grep -q '^WantedBy=graphical.target' "$kiosk" && grep -q '^Restart=always' "$kiosk" ||
      fail "the kiosk unit is not started at boot and again when it ends"
    echo "the kiosk unit passes systemd-analyze verify"
  fi
  metainfo="$share/metainfo/io.github.debtclock.debtclock.metainfo.xml"
  # Not even a pedantic note: those pass validation with status 0.
  if ! appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    grep -q '^[EWIP]: ' "$work/appstream.log"; then
    fail "appstreamcli finds fault with $metainfo: $(cat "$work/appstream.log")"
  fi
  grep -q '<launchable type="desktop-id">debtclock.desktop</launchable>' "$metainfo" ||
    fail "$metainfo does not name the menu entry it belongs to"

  # The check lintian makes of a manual page: groff's warnings, at 80 columns.
  page="$share/man/man6/debtclock.6.gz"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man warns about $page:"$'\n'"$warnings"
  for section in OPTIONS KEYS SCRIPTS FILES "EXIT STATUS" EXAMPLES; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^$section\$" ||
      fail "the manual page has no $section section"
  done

  runs_like_built "$root$prefix/bin/debtclock" "$built"
  echo "the tree is complete, valid, and its binary runs headless"
done
echo "PASS: installed under /usr and /opt/debtclock"
