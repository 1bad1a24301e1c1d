#!/usr/bin/env bash
# The clock as XScreenSaver's hack under Xvfb: XScreenSaver's own daemon,
# with a ~/.xscreensaver that lists the hack alone and no lock, blanks the
# screen when told to, a hack on each of two monitors, and each shows the
# picture in the largest whole multiple that fits its monitor between black
# bars, every pixel that stands still for 20 s as in the headless build's;
# the daemon's -deactivate ends them at once and without a word.
# xscreensaver-settings runs it in its preview (--root and --window-id both
# given), where it shows the largest 4:3 fit; run with -window-id into a
# 320 x 240 window (a settings dialog's preview, which asks for the
# pointer's buttons itself) it shows the picture shrunk to fit. The
# figures' folder is read, never written, nor is anything put in the home
# folder.
#
# usage: xscreensaver_under_xvfb.sh DEBTCLOCK PICTURE_CAPTURE_CHECK PLAIN_WINDOW
set -u

binary=${1:?usage: xscreensaver_under_xvfb.sh DEBTCLOCK PICTURE_CAPTURE_CHECK PLAIN_WINDOW}
check=${2:?no picture_capture_check}
plain_window=${3:?no plain_window}
clock="1993-03-15 12:00:00"

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

need_tools Xvfb xrandr xwininfo xscreensaver xscreensaver-command xscreensaver-settings xdotool setpriv \
  od timeout sha256sum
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

# Two monitors side by side, as RandR names them: 800 x 600 at (0, 0) and
# 1400 x 1000 at (800, 0). Without -noreset the server forgets them when
# xrandr leaves.
start_xvfb_framebuffer 2200x1000x24 -noreset
xrandr --setmonitor small 800/211x600/159+0+0 screen >/dev/null &&
  xrandr --setmonitor large 1400/370x1000/264+800+0 none >/dev/null ||
  fail "xrandr cannot make two monitors"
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

# On 800 x 600 the largest whole multiple is 1: at (80, 60); on 1400 x 1000
# it is 2: 1280 x 960 at (800 + 60, 20).
await_figure_box $((800 + 60 + 24 * 2)) $((20 + 60 * 2)) && await_figure_box $((80 + 24)) $((60 + 60)) ||
  fail "the daemon's hacks show no picture on each monitor: $(cat "$work/daemon.log")"
echo "the daemon's hacks show the picture on each monitor"
capture_screens screen 21
"$check" 0 0 800 600 80 60 640 480 "${screenshots[@]}" -- "${captures[@]}" ||
  fail "the small monitor's picture is not the headless build's"
"$check" 800 0 1400 1000 860 20 1280 960 "${screenshots[@]}" -- "${captures[@]}" ||
  fail "the large monitor's picture is not the headless build's at twice the size"

"${as_user[@]}" xscreensaver-command -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"
for _ in $(seq 50); do
  [[ -s $work/out/stats ]] && break
  sleep 0.1
done
[[ -s $work/out/stats ]] || fail "the hack did not end within 5 s of -deactivate"
grep -q debtclock "$work/daemon.log" && fail "the hack said something: $(grep debtclock "$work/daemon.log")"
echo "-deactivate ended the hack without a word"

# --- xscreensaver-settings' preview -----------------------------------------

# It runs the selected hack's command with --window-id added into the
# preview it shows, of whatever size its dialog gives it. The pointer, which
# Xvfb draws in its screen, goes to the corner, off the dialog.
xdotool mousemove 2199 999
"${as_user[@]}" xscreensaver-settings >"$work/settings.log" 2>&1 &
settings_pid=$!
window=""
for _ in $(seq 100); do
  for pid in $(pgrep -P "$settings_pid"); do
    read -ra words < <(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)
    [[ ${words[*]} == *--root*--window-id* ]] && hack_pid=$pid window=${words[-1]}
  done
  [[ -n $window ]] && break
  sleep 0.1
done
[[ -n $window ]] || fail "xscreensaver-settings runs no preview: $(cat "$work/settings.log")"
window_geometry "$window" >/dev/null || fail "no preview window $window"
# The largest 4:3 fit below one pixel a pixel, in the middle.
if ((window_width >= 640 && window_height >= 480)); then
  fit_width=640 fit_height=480
elif ((window_width * 3 >= window_height * 4)); then
  fit_width=$((window_height * 4 / 3)) fit_height=$window_height
else
  fit_width=$window_width fit_height=$((window_width * 3 / 4))
fi
fit_x=$((window_x + (window_width - fit_width) / 2))
fit_y=$((window_y + (window_height - fit_height) / 2))
await_figure_box $((fit_x + 24 * fit_width / 640 + 1)) $((fit_y + 60 * fit_height / 480 + 1)) ||
  fail "xscreensaver-settings' preview shows no picture"
capture_screens settings 5
"$check" "$window_x" "$window_y" "$window_width" "$window_height" \
  "$fit_x" "$fit_y" "$fit_width" "$fit_height" "${screenshots[@]}" -- "${captures[@]}" ||
  fail "xscreensaver-settings' ${window_width} x ${window_height} preview is not the headless picture in $fit_width x $fit_height"
echo "xscreensaver-settings' ${window_width} x ${window_height} preview shows the picture in $fit_width x $fit_height"
kill "$settings_pid"
for _ in $(seq 50); do
  running "$hack_pid" || break
  sleep 0.1
done
running "$hack_pid" && kill "$hack_pid" && fail "the preview's hack outlived xscreensaver-settings"
wait "$settings_pid"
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
# (xscreensaver-settings keeps its cache there.)
written=$(find "$work/home" -newer "$work/home/.xscreensaver" ! -path "$work/home" ! -path "$work/home/.cache*")
[[ -z $written ]] || fail "something was written in the home folder: $written"
echo "nothing was put in the home folder"
echo "PASS"
