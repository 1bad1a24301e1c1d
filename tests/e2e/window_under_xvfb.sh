#!/usr/bin/env bash
# The real window under Xvfb, driven by real key events: it must show the
# main screen, keep it ticking, and end with status 0 on q, Q and the usual
# stop signals.
#
# We read the window's pixels straight from the X server's framebuffer
# (Xvfb -fbdir keeps it in an XWD file), so nothing beyond Xvfb, xdotool and
# xwininfo is needed.
#
# usage: window_under_xvfb.sh PATH-TO-DEBTCLOCK
set -u

binary=${1:?usage: window_under_xvfb.sh PATH-TO-DEBTCLOCK}
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

[[ -x $binary ]] || fail "no program at $binary"
need_tools Xvfb xdotool xwininfo od timeout

start_xvfb_framebuffer 1024x768x24
echo "Xvfb on $DISPLAY"

window_x=0
window_y=0
pixel() {  # "R G B" of the window at ($1, $2)
  screen_pixel $((window_x + $1)) $((window_y + $2))
}

# --- what the main screen shows ----------------------------------------------

# x y  R G B  what is there
main_screen_pixels=(
  "24 60    85 85 255   the upper figure box (light blue)"
  "34 70    255 85 255  its inner box (light magenta)"
  "43 78    0 170 0     the outline of its black field (green)"
  "24 156   85 85 255   the lower figure box (light blue)"
  "250 55   0 170 170   the panel frame (cyan)"
  "254 59   85 85 85    the inside of the panel (dark grey)"
)

mismatches() {  # prints each main-screen pixel that is not as it should be
  local entry x y r g b what actual
  for entry in "${main_screen_pixels[@]}"; do
    read -r x y r g b what <<<"$entry"
    actual=$(pixel "$x" "$y")
    [[ $actual == "$r $g $b" ]] || echo "  ($x,$y), $what: shows $actual, should be $r $g $b"
  done
}

# The year marker in the current year's column blinks on every tick: three
# white rows, then a dark grey box over them. (187, 342) lies in both for a
# marker risen 5 to 7 pixels; at the clock's date it has risen 6.
marker_blinks() {
  local seen_white=0 seen_grey=0 colour
  for _ in $(seq 40); do
    colour=$(pixel 187 342)
    [[ $colour == "255 255 255" ]] && seen_white=1
    [[ $colour == "85 85 85" ]] && seen_grey=1
    ((seen_white && seen_grey)) && return 0
    sleep 0.05
  done
  return 1
}

# --- one run per way of ending -----------------------------------------------

# how it is ended | what ends it
endings=(
  "key q|xdotool key --window \$window q"
  "key Q|xdotool key --window \$window Q"
  "SIGTERM|kill -TERM \$program_pid"
  "SIGINT|kill -INT \$program_pid"
)

first_run=1
for entry in "${endings[@]}"; do
  name=${entry%%|*}
  action=${entry#*|}
  echo "--- ending by $name"

  # A script's background job starts with SIGINT ignored, and a program
  # rightly keeps an ignored SIGINT ignored; a terminal gives it the default.
  env --default-signal=INT "$binary" --clock "$clock" --scale 1 >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!

  window=$(await_window)
  if [[ -z $window ]]; then
    running "$program_pid" || fail "the program ended before opening its window: $(cat "$work/stderr")"
    fail "no window titled \"$title\" within 10 s"
  fi
  window_geometry "$window"
  [[ "$window_width x $window_height" == "640 x 480" ]] ||
    fail "the window is $window_width x $window_height at scale 1, not 640 x 480"

  # The program draws the main screen just after the window opens.
  wrong="unread"
  for _ in $(seq 100); do
    wrong=$(mismatches)
    [[ -z $wrong ]] && break
    sleep 0.1
  done
  [[ -z $wrong ]] || fail "the window does not show the main screen:"$'\n'"$wrong"
  echo "the window shows the main screen"

  if ((first_run)); then
    marker_blinks || fail "the year marker at (187,342) does not blink: the window is not updated on each tick"
    echo "the year marker blinks"
    first_run=0
  fi

  eval "$action"
  await_end "$program_pid"
  if [[ -z $status ]]; then
    fail "the program still runs 5 s after $name"
  fi
  program_pid=""
  ((status == 0)) || fail "the program ended with status $status after $name: $(cat "$work/stderr")"
  echo "$name ended the program with status 0"
done

echo "PASS: the window shows the main screen, updates it on each tick, and ends with status 0"
