#!/usr/bin/env bash
# The clock as XScreenSaver's hack under Xvfb: XScreenSaver's own daemon,
# with a ~/.xscreensaver that lists the hack alone and no lock, blanks the
# screen when told to, and the hack shows the picture in the largest whole
# multiple between black bars, every pixel that stands still for 20 s as in
# the headless build's; the daemon's -deactivate ends it at once
# and without a word. Run with -window-id into a 320 x 240 window (a
# settings dialog's preview, which asks for the pointer's buttons itself) it
# shows the picture shrunk to fit. The figures' folder is read, never
# written.
#
# usage: xscreensaver_under_xvfb.sh DEBTCLOCK PICTURE_CAPTURE_CHECK PLAIN_WINDOW
set -u

binary=${1:?usage: xscreensaver_under_xvfb.sh DEBTCLOCK PICTURE_CAPTURE_CHECK PLAIN_WINDOW}
check=${2:?no picture_capture_check}
plain_window=${3:?no plain_window}
clock="1993-03-15 12:00:00"

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

need_tools Xvfb xscreensaver xscreensaver-command setpriv od timeout sha256sum
chmod 755 "$work"

# The daemon runs no hack as root: as root, it and its hacks run as nobody.
as_user=(env HOME="$work/home")
((EUID == 0)) && as_user=(setpriv --reuid 65534 --regid 65534 --clear-groups "${as_user[@]}")
own() { ((EUID == 0)) && chown -R 65534:65534 "$@"; }

# The user's figures, in a folder the hack could write if it tried.
mkdir -p "$work/data" "$work/home" "$work/out"
printf '500000000000,4200000000000,1.12E+08\r\n' >"$work/data/KORVALDT.DAT"
own "$work/data" "$work/home" "$work/out"
folder_state() { (cd "$work/data" && ls -lA --time-style=full-iso && sha256sum -- *); }
before=$(folder_state)

# What the headless build shows of those figures (from a copy of them) over
# the hack's first half minute.
cp -r "$work/data" "$work/headless"
headless_screenshots "$binary" "$clock" 30 "$work/headless"

start_xvfb_framebuffer 1400x1000x24
echo "Xvfb on $DISPLAY"

hack=("$binary" --xscreensaver-hack --data-dir "$work/data" --clock "$clock")
cat >"$work/home/.xscreensaver" <<EOF
mode: one
selected: 0
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
timeout: 0:30:00
programs: "Debt clock" $binary --xscreensaver-hack --data-dir $work/data --clock "$clock" --stats $work/out/stats --root \n
EOF
own "$work/home"

# --- the daemon's hack, full screen -----------------------------------------

"${as_user[@]}" xscreensaver -no-splash >"$work/daemon.log" 2>&1 &
program_pid=$!
for _ in $(seq 50); do
  "${as_user[@]}" xscreensaver-command -version >/dev/null 2>&1 && break
  sleep 0.1
done
"${as_user[@]}" xscreensaver-command -activate >/dev/null || fail "xscreensaver-command -activate failed"

# At 1400 x 1000 the largest whole multiple is 2: 1280 x 960 at (60, 20).
await_figure_box $((60 + 24 * 2)) $((20 + 60 * 2)) ||
  fail "the daemon's hack shows no picture at twice the size: $(cat "$work/daemon.log")"
echo "the daemon's hack shows the picture"
capture_screens screen 21
"$check" 0 0 1400 1000 60 20 1280 960 "${screenshots[@]}" -- "${captures[@]}" ||
  fail "the screen saver's picture is not the headless build's at twice the size"

"${as_user[@]}" xscreensaver-command -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"
for _ in $(seq 50); do
  [[ -s $work/out/stats ]] && break
  sleep 0.1
done
[[ -s $work/out/stats ]] || fail "the hack did not end within 5 s of -deactivate"
grep -q debtclock "$work/daemon.log" && fail "the hack said something: $(grep debtclock "$work/daemon.log")"
echo "-deactivate ended the hack without a word"
"${as_user[@]}" xscreensaver-command -exit >/dev/null
await_end "$program_pid"
program_pid=""

# --- a settings dialog's preview --------------------------------------------

coproc preview { exec "$plain_window" 320 240; }
read -r window <&"${preview[0]}" || fail "plain_window made no window"
"${as_user[@]}" "${hack[@]}" -window-id "$window" 2>"$work/preview.err" &
program_pid=$!
await_figure_box $((100 + 24 / 2)) $((100 + 60 / 2)) ||
  fail "the preview shows no picture: $(cat "$work/preview.err")"
capture_screens preview 5
"$check" 100 100 320 240 100 100 320 240 "${screenshots[@]}" -- "${captures[@]}" ||
  fail "the preview's picture is not the headless build's at half the size"
kill -TERM "$program_pid"
await_end "$program_pid"
program_pid=""
[[ $status == 0 ]] || fail "the preview ended with status $status after SIGTERM: $(cat "$work/preview.err")"
[[ -s $work/preview.err ]] && fail "the preview said something: $(cat "$work/preview.err")"
kill "$preview_PID"
echo "the preview shows the picture shrunk to 320 x 240"

[[ $(folder_state) == "$before" ]] || fail "the figures' folder changed:"$'\n'"$(folder_state)"
echo "the figures' folder is unchanged"
echo "PASS"
