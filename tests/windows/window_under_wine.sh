#!/usr/bin/env bash
# The Windows window under Wine on Xvfb, driven by real key events: at scale
# 1 its client area shows the headless build's pixels of the same clock
# step; Alt+Enter fills the screen with that picture between black bars,
# where the pointer hides after 2 s, and comes back to the same place, as F11
# does, neither key reaching the clock; H opens the help screen and T the
# house view as on Linux; characters, the cursor and editing keys and Ctrl
# typed into the update dialog save what the same keys save headless; the
# bell without a sound device holds up nothing and says nothing; with no
# console (started as Explorer starts it) a report shows in a message box;
# Q, the window's close and Alt+F4 end the run with status 0; on a
# 1280 x 1024 screen the window opens at scale 2, as the Linux window does,
# and a --scale 3 falls back to it with the line Linux gives.
#
# usage: window_under_wine.sh NATIVE-DEBTCLOCK WINDOWS-BUILD SEND-WM-DELETE
set -u
native=$(realpath "${1:?usage: window_under_wine.sh NATIVE WINDOWS-BUILD SEND-WM-DELETE}")
WINDOWS_BUILD=$(cd "${2:?usage: window_under_wine.sh NATIVE WINDOWS-BUILD SEND-WM-DELETE}" && pwd)
send_close=${3:?usage: window_under_wine.sh NATIVE WINDOWS-BUILD SEND-WM-DELETE}
here=$(cd "$(dirname "$0")" && pwd)
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"

# shellcheck source=../e2e/xvfb_session.sh
source "$here/../e2e/xvfb_session.sh"
exe=$WINDOWS_BUILD/debtclock.exe
[[ -f $exe ]] || fail "no Windows build at $exe (make windows)"
need_tools Xvfb xdotool xwininfo convert compare awk
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

# --- the headless pictures to hold the window to ------------------------------

# The same script in both: H at the same clock step stops the clock there,
# under the help screen, so that the window's picture a moment later is the
# headless screenshot of that step, pixel for pixel.
printf '%s\n' "2 key h" "3 screenshot help.png" >"$work/help.txt"
(cd "$work" && "$native" --headless --clock "$clock" --script help.txt >/dev/null) ||
  fail "the headless run failed"

same_pixels() {  # same_pixels A B [GEOMETRY]: true when the two (parts) match
  local wrong
  wrong=$(compare -metric AE ${3:+-extract "$3"} "$1" "$2" null: 2>&1)
  [[ $wrong == 0 ]] || { echo "  $wrong pixels differ"; return 1; }
}

key() {  # sends key $1 to the window
  xdotool key --window "$window" "$1" 2>/dev/null
}

# True once window $window's "X Y WIDTH HEIGHT" is $1, polled for up to 5 s:
# Wine on a loaded machine may take a while over a change of size.
geometry_becomes() {
  local _
  for _ in $(seq 50); do
    window_geometry "$window"
    [[ "$window_x $window_y $window_width $window_height" == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

capture() {  # the window's client area now, as a PNG at $1
  convert "xwd:$framebuffer" -crop "640x480+$window_x+$window_y" +repage "$1"
}

# --- one run: the screens, full screen and Q ----------------------------------

start_xvfb_framebuffer 1024x768x24

launch() {  # launch [SCRIPT]
  (cd "$work" && exec wine "$exe" --clock "$clock" --scale 1 ${1:+--script "$1"} \
    >"$work/stdout" 2>"$work/stderr") &
  program_pid=$!
  window=$(await_window)
  [[ -n $window ]] || fail "no window titled \"$title\" within 30 s: $(cat "$work/stderr")"
  window_geometry "$window"
  [[ "$window_width x $window_height" == "640 x 480" ]] ||
    fail "the client area is $window_width x $window_height at scale 1, not 640 x 480"
  # The pointer off the window, where it is no part of the picture.
  xdotool mousemove 1023 767
}

launch "$work/help.txt"
sleep 3
capture "$work/window_help.png"
same_pixels "$work/window_help.png" "$work/help.png" ||
  fail "the window does not show the headless picture of the same clock step"
echo "the window shows the headless picture of the same clock step"

# Full screen while the help screen holds the picture still: the screen is
# that picture at scale 1 between black bars, once the pointer, put on a bar,
# has hidden; Alt+Enter again puts the window back where it was.
windowed="$window_x $window_y $window_width $window_height"
convert "$work/help.png" -background black -gravity center -extent 1024x768 "$work/help_full.png"
key alt+Return
geometry_becomes "0 0 1024 768" ||
  fail "Alt+Enter gives $window_width x $window_height at ($window_x,$window_y), not the screen"
xdotool mousemove 50 50
sleep 0.5
convert "xwd:$framebuffer" "$work/pointer_shown.png"
! same_pixels "$work/pointer_shown.png" "$work/help_full.png" 40x40+40+40 >/dev/null ||
  fail "the pointer just moved does not show in full screen"
# The pointer hides 2 s after it stopped; looked for up to 6 s.
for _ in $(seq 30); do
  sleep 0.2
  convert "xwd:$framebuffer" "$work/full.png"
  same_pixels "$work/full.png" "$work/help_full.png" >/dev/null && break
done
same_pixels "$work/full.png" "$work/help_full.png" ||
  fail "full screen is not the picture between black bars with the pointer hidden"
key alt+Return
geometry_becomes "$windowed" ||
  fail "Alt+Enter again gives $window_width x $window_height at ($window_x,$window_y), not $windowed"
xdotool mousemove 1023 767
echo "Alt+Enter fills the screen with the picture between black bars, hides the pointer there, and comes back"
# F11 does the same; neither it nor Alt+Enter reaches the clock, where any
# key would have ended the help screen.
key F11
geometry_becomes "0 0 1024 768" || fail "F11 does not fill the screen"
key F11
geometry_becomes "$windowed" || fail "F11 again does not give the window back"
capture "$work/window_help_still.png"
same_pixels "$work/window_help_still.png" "$work/help.png" ||
  fail "after Alt+Enter and F11 the help screen is gone: the clock saw a window key"
echo "F11 fills the screen and comes back; the clock sees neither key"

# Any key goes back to the clock; T puts the house view in the panel, whose
# inside is dark grey behind the cars and black behind the stars.
panel_brightness() {
  convert "$1" -crop 300x170+256+62 -colorspace gray -format '%[fx:mean]' info:
}
key x
sleep 0.5
capture "$work/window_back.png"
key h
sleep 0.5
capture "$work/window_help_again.png"
# The help text below the figures, which the clock does not touch.
same_pixels "$work/window_help_again.png" "$work/help.png" 640x150+0+320 ||
  fail "H does not show the help screen"
echo "H shows the help screen"
key x
sleep 0.5
key t
sleep 1
capture "$work/window_house.png"
before=$(panel_brightness "$work/window_back.png")
after=$(panel_brightness "$work/window_house.png")
(($(awk -v b="$before" -v a="$after" 'BEGIN { print (b > 0.25 && a < 0.15) }'))) ||
  fail "T does not show the house view: the panel's brightness went from $before to $after"
echo "T shows the house view"

# Q waits for the end of the house view's animation, some 4.6 s after T, and
# Wine takes 2 s to close a window program: more than await_end gives.
sleep 3.5
key q
await_end "$program_pid"
[[ -n $status ]] || fail "the program still runs 5 s after Q"
program_pid=""
((status == 0)) || fail "Q ended the program with status $status: $(cat "$work/stderr")"
echo "Q ends the program with status 0"

# --- keys typed into the update dialog ----------------------------------------

# Characters, the cursor and editing keys, Ctrl with an arrow and with a
# letter, and keys the entry ignores or beeps at, typed into the first
# figure; the figures saved are those the headless build saves for the same
# keys, so each key meant what it means on Linux.
# xdotool's keys | the same in the script
typing=(
  "h|key h"
  "u|key u"
  "4 3 0 0 0 0 0 0 0 0 0 0 0|type 4300000000000"
  "Home Delete|key home;key del"
  "Insert 5|key ins;type 5"
  "End Left Left BackSpace|key end;key left;key left;key backspace"
  "ctrl+Left 1|key ctrl+left;key 1"
  "ctrl+Right ctrl+b 2|key ctrl+right;key ctrl+b;key 2"
  "F5 Up Next Right BackSpace 7|key f5;key up;key pgdn;key right;key backspace;key 7"
  "Return|key enter"
  "5 0 0 0 0 0 0 0 0 0 0 0 Return|type 500000000000;key enter"
  "1 1 3 0 0 0 0 0 0 Return|type 113000000;key enter"
  "y Return|type y;key enter"
)
mkdir "$work/typed" "$work/typed_native"
second=1
for entry in "${typing[@]}"; do
  IFS=';' read -ra lines <<<"${entry#*|}"
  for line in "${lines[@]}"; do
    echo "$second $line"
    second=$((second + 1))
  done
done >"$work/typed.txt"
echo "$second key q" >>"$work/typed.txt"
(cd "$work/typed_native" && "$native" --headless --clock "$clock" --script "$work/typed.txt" \
  >/dev/null) || fail "the headless run of the typed keys failed"
(cd "$work/typed" && exec wine "$exe" --clock "$clock" --scale 1 >"$work/stdout" 2>"$work/stderr") &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window titled \"$title\" within 30 s: $(cat "$work/stderr")"
sleep 1
# As a hand types them, a key every 50 ms.
for entry in "${typing[@]}"; do
  # shellcheck disable=SC2086 # one xdotool key each
  xdotool key --window "$window" --delay 50 ${entry%%|*} 2>/dev/null
  [[ $entry == u\|* ]] && sleep 0.5  # the dialog drawn
done
sleep 0.5
key q
await_end "$program_pid"
program_pid=""
[[ $status == 0 ]] || fail "the run with typed keys ended with status ${status:-none after 5 s}"
cmp -s "$work/typed/KORVALDT.DAT" "$work/typed_native/KORVALDT.DAT" ||
  fail "the keys typed saved $(cat "$work/typed/KORVALDT.DAT" 2>&1), not $(cat "$work/typed_native/KORVALDT.DAT")"
echo "keys typed into the update dialog save what they save on Linux: $(tr -d '\r' <"$work/typed/KORVALDT.DAT")"

# --- the bell, with no sound device -------------------------------------------

# Line input refuses an arrow key in the update dialog with the bell. Wine's
# sound drivers left out, there is no device: the bell is silent and says
# nothing, the text dump counts the beep, and every clock step is read on time.
printf '%s\n' "0.5 key h" "1 key u" "1.5 key up" "2 text" "2.5 end" >"$work/bell.txt"
(cd "$work" && WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv=" \
  timeout 30 wine "$exe" --clock "$clock" --scale 1 --script bell.txt --stats stats \
  >"$work/stdout" 2>"$work/stderr") ||
  fail "the run with a beep ended with status $?: $(cat "$work/stderr")"
check_beep_on_time "$work/stdout" "$work/stats" 2
[[ -s $work/stderr ]] && fail "without a sound device the program said: $(cat "$work/stderr")"
echo "the bell without a sound device is silent, and every step is read on time ($late ms at most late)"

# --- started as the Start menu starts it: no console --------------------------

# Through start, as Explorer starts a program, the clock has no console.
# Ctrl+C in the update dialog ends the run with the report "*Break*", which
# then shows in a message box titled "Debt Clock"; the run ends once that is
# dismissed, with status 0 as on Linux.
(cd "$work" && exec wine start /wait /unix "$exe" --clock "$clock" --scale 1 \
  </dev/null >/dev/null 2>&1) &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window titled \"$title\" within 30 s, started through start;" \
  "$(running "$program_pid" && echo "start still runs;") the windows shown:" \
  "$(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
sleep 1
key h
sleep 0.5
key u
sleep 0.5
key ctrl+c
box=$(timeout 5 xdotool search --sync --onlyvisible --name "^Debt Clock$" 2>/dev/null | head -1)
[[ -n $box ]] || fail "with no console the report shows in no message box"
sleep 0.5
running "$program_pid" || fail "the program ended before its message box was dismissed"
xdotool key --window "$box" Return 2>/dev/null
await_end "$program_pid"
program_pid=""
[[ $status == 0 ]] || fail "the run with its report in a box ended with status ${status:-none after 5 s}"
echo "with no console the report shows in a message box, and the run ends when it is dismissed"

# --- closing the window -------------------------------------------------------

for ending in "its close" "Alt+F4"; do
  launch
  if [[ $ending == Alt+F4 ]]; then
    key alt+F4
  else
    "$send_close" "$window" || fail "cannot ask the window to close"
  fi
  await_end "$program_pid"
  [[ -n $status ]] || fail "the program still runs 5 s after $ending"
  program_pid=""
  ((status == 0)) || fail "$ending ended the program with status $status"
  echo "$ending ends the program with status 0"
done
# --- the opening scale ---------------------------------------------------------

# The picture and the title bar fit a 1280 x 1024 screen at scale 2; the
# frame's side borders pass its edges. Wine's session keeps the screen it
# started on, so it starts again on the new one (this test runs alone).
stop_all
wineserver -k 2>/dev/null
wineserver -w
start_xvfb 1280x1024x24
wineserver -p10
wine cmd /c exit >/dev/null 2>&1
for asked in "" 3; do
  (cd "$work" && exec wine "$exe" --clock "$clock" ${asked:+--scale $asked} \
    >"$work/stdout" 2>"$work/stderr") &
  program_pid=$!
  window=$(await_window)
  [[ -n $window ]] || fail "no window titled \"$title\" within 30 s: $(cat "$work/stderr")"
  window_geometry "$window"
  [[ "$window_width x $window_height" == "1280 x 960" ]] ||
    fail "on a 1280 x 1024 screen ${asked:+--scale $asked }opens $window_width x $window_height, not 1280 x 960"
  key q
  await_end "$program_pid"
  program_pid=""
  said=$(tr -d '\r' <"$work/stderr")
  expected=${asked:+"debtclock: --scale 3 does not fit the screen's 1280 x 1024; using --scale 2"}
  [[ $said == "$expected" ]] || fail "on a 1280 x 1024 screen ${asked:+--scale $asked }said: $said"
done
echo "on a 1280 x 1024 screen the window opens at scale 2, and --scale 3 falls back to it and says so"
echo "PASS: the window under Wine shows the headless pixels, takes H, T, Q, Alt+Enter, F11 and typed keys, rings silently, shows its report in a box without a console, closes with status 0, and opens at the scale Linux takes"
