#!/usr/bin/env bash
# debtclock.scr under Wine on Xvfb, as Windows runs a screen saver: /s
# covers each of two monitors with the picture at the largest whole
# multiple between black bars, or on one smaller than the picture in the
# largest 4:3 part of it, as the preview's window shows it, every pixel that
# stands still as in the headless build's screenshots of the same figures
# (Wine shows nothing another program draws in a window of its own, so the
# preview's own pixels are not to be seen); a second /s starts no
# other and ends at once; a key ends it with status 0, as do a click and a
# move of the pointer. /p HWND puts its window over the client area of a
# test program's window, as in the Screen Saver Settings dialog's little
# monitor, and ends with it. /c, and no argument, show the small window
# about the screen saver, which OK closes.
#
# usage: screen_saver_under_wine.sh NATIVE-DEBTCLOCK WINDOWS-BUILD
#            PICTURE-CAPTURE-CHECK SEND-WM-DELETE
set -u
usage="usage: screen_saver_under_wine.sh NATIVE WINDOWS-BUILD PICTURE-CAPTURE-CHECK SEND-WM-DELETE"
native=$(realpath "${1:?$usage}")
WINDOWS_BUILD=$(cd "${2:?$usage}" && pwd)
check=${3:?$usage}
send_close=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
title="U.S. National Debt Clock"

# shellcheck source=../e2e/xvfb_session.sh
source "$here/../e2e/xvfb_session.sh"
saver=$WINDOWS_BUILD/debtclock.scr
[[ -f $saver ]] || fail "no screen saver at $saver (make windows)"
need_tools Xvfb xdotool xwininfo xrandr
# Two monitors side by side, as RandR names them: 1024 x 768 at (0, 0) and
# 320 x 240, the size of a preview, at (1024, 0). Without -noreset the
# server forgets them when xrandr leaves.
start_xvfb_framebuffer 1344x768x24 -noreset
xrandr --setmonitor large 1024/271x768/203+0+0 screen >/dev/null &&
  xrandr --setmonitor small 320/85x240/63+1024+0 none >/dev/null ||
  fail "xrandr cannot make two monitors"
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"
# Wine takes its monitors from RandR's one output unless told to take
# Xinerama's, which follow RandR's monitors; told for this test alone, in a
# session of its own.
x11_driver='HKCU\Software\Wine\X11 Driver'
wine reg add "$x11_driver" /v UseXRandR /d N /f >/dev/null 2>&1 || fail "cannot turn Wine's XRandR off"
trap 'wine reg delete "$x11_driver" /v UseXRandR /f >/dev/null 2>&1; wineserver -k; stop_all; rm -rf "$work"' EXIT
wineserver -k
wineserver -w
wineserver -p10 2>/dev/null
wine cmd /c exit >/dev/null 2>&1

# The screen saver shows the user's own figures at the time of day: the
# headless build shows the same from a copy of them, from a moment before
# the captures to well after.
data="$(winepath -u "$(wine cmd /c "echo %APPDATA%" | tr -d '\r')")/Debt Clock"
mkdir -p "$work/data"
[[ -f $data/KORVALDT.DAT ]] && cp "$data/KORVALDT.DAT" "$work/data/"
shots_from_now() {
  headless_screenshots "$native" "$(date -d '-2 seconds' '+%Y-%m-%d %H:%M:%S')" 12 "$work/data"
}

start_saver() {  # /s in the background, the pointer below the small monitor
  xdotool mousemove 1343 767
  (cd "$work" && exec wine "$saver" /s >"$work/stdout" 2>"$work/stderr") &
  program_pid=$!
  await_figure_box $((192 + 24)) $((144 + 60)) || fail "/s shows no picture: $(cat "$work/stderr")"
}

# --- /s: full screen ------------------------------------------------------------

start_saver
await_figure_box $((1024 + 24 / 2 + 1)) $((60 / 2 + 1)) || fail "/s shows no picture on the small monitor"
# 1024 x 768 holds the picture once, at (192, 144); 320 x 240 holds it shrunk
# to half its size.
shots_from_now
capture_screens screen 5
"$check" 0 0 1024 768 192 144 640 480 "${screenshots[@]}" -- "${captures[@]}" ||
  fail "/s does not show the headless picture in the middle of the large monitor"
"$check" 1024 0 320 240 1024 0 320 240 "${screenshots[@]}" -- "${captures[@]}" ||
  fail "/s does not show the headless picture shrunk to the small monitor"
echo "/s shows the picture on each monitor between black bars"

(cd "$work" && exec timeout 10 wine "$saver" /s >/dev/null 2>&1)
second=$?
((second == 0)) || fail "a second /s ended with status $second"
count=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l)
((count == 1)) || fail "a second /s left $count screen savers' windows"
running "$program_pid" || fail "a second /s ended the first"
echo "a second /s starts no other and ends at once"

first_ending=0
for ending in "a key|xdotool key --window \"\$saver_window\" space" \
  "a click|xdotool click 1" \
  "a move of the pointer|xdotool mousemove 1000 740"; do
  IFS='|' read -r name action <<<"$ending"
  ((first_ending++)) && start_saver
  saver_window=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
  sleep 1
  eval "$action"
  await_end "$program_pid"
  program_pid=""
  [[ $status == 0 ]] || fail "/s ended with status ${status:-none within 5 s} after $name"
  echo "/s ends with status 0 on $name"
done

# --- /p HWND: the preview ---------------------------------------------------------

# Wine draws no child window of another process (the child gets no X window
# of its own), so the preview's pixels are not to be seen here: the child
# is, covering its parent's client area, and it ends with that window.
coproc parent { exec wine "$WINDOWS_BUILD/preview_parent.exe" "$(windows_path "$saver")" 320 240 2>&1; }
program_pid=$parent_PID
window=$(timeout 10 xdotool search --sync --onlyvisible --name "^Preview parent\$" 2>/dev/null | head -1)
[[ -n $window ]] || fail "the preview's parent window did not open"
read -r -t 15 line <&"${parent[0]}"
[[ $line == "child 320 x 240"* ]] || fail "the preview's window in its parent: ${line:-nothing}"
sleep 1
"$send_close" "$window" || fail "cannot close the preview's parent"
read -r -t 10 line <&"${parent[0]}"
[[ $line == "preview status 0"* ]] || fail "the preview did not end with its window: ${line:-nothing}"
program_pid=""
echo "/p puts its window over the parent's client area, and ends with it"

# --- /c and no argument: the settings window ----------------------------------------

for arguments in /c ""; do
  # shellcheck disable=SC2086 # no argument at all for ""
  (cd "$work" && exec wine "$saver" $arguments >/dev/null 2>&1) &
  program_pid=$!
  box=$(timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" 2>/dev/null | head -1)
  [[ -n $box ]] || fail "${arguments:-no argument} shows no window"
  sleep 0.5
  running "$program_pid" || fail "${arguments:-no argument} ended before its window was closed"
  xdotool key --window "$box" Return 2>/dev/null
  await_end "$program_pid"
  program_pid=""
  [[ $status == 0 ]] || fail "${arguments:-no argument} ended with status ${status:-none within 5 s}"
  echo "${arguments:-no argument} shows its window, which OK closes"
done
echo "PASS"
