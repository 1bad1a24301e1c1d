#!/usr/bin/env bash
# The real window under Xvfb, driven by real key events: it must show the
# main screen, keep it ticking, and end with status 0 on q, Q and the usual
# stop signals; at scale 1, at scale 2 and in full screen the whole window
# is the headless screenshot of the same clock step, pixel for pixel.
#
# We read the window's pixels straight from the X server's framebuffer
# (Xvfb -fbdir keeps it in an XWD file), so nothing beyond Xvfb, xdotool and
# xwininfo is needed; ImageMagick compares whole pictures.
#
# usage: window_under_xvfb.sh PATH-TO-DEBTCLOCK
set -u

binary=$(realpath "${1:?usage: window_under_xvfb.sh PATH-TO-DEBTCLOCK}")
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

[[ -x $binary ]] || fail "no program at $binary"
need_tools Xvfb xdotool xwininfo od timeout convert compare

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
    fail "no window titled \"$title\" within 30 s"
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

# --- the whole window against the headless screenshot --------------------------

# H at the same clock step in both stops the clock there, under the help
# screen, so the window's picture a moment later is the headless screenshot
# of that step.
stop_all
mkdir "$work/pictures"
printf '%s\n' "2 key h" "3 screenshot help.png" >"$work/pictures/help.txt"
(cd "$work/pictures" && "$binary" --headless --clock "$clock" --script help.txt >/dev/null) ||
  fail "the headless run failed"
convert "$work/pictures/help.png" -sample 200% "$work/pictures/help_2.png"
convert "$work/pictures/help_2.png" -background black -gravity center -extent 1920x1080 \
  "$work/pictures/help_full.png"
start_xvfb_framebuffer 1920x1080x24

# way of showing | its options | the headless picture | what of the screen shows it
showings=(
  "scale 1|--scale 1|help.png|window"
  "scale 2|--scale 2|help_2.png|window"
  "full screen|--fullscreen|help_full.png|screen"
)
for entry in "${showings[@]}"; do
  IFS='|' read -r name options picture part <<<"$entry"
  # shellcheck disable=SC2086 # the options are words
  "$binary" --clock "$clock" $options --script "$work/pictures/help.txt" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  window=$(await_window)
  [[ -n $window ]] || fail "no window at $name within 30 s: $(cat "$work/stderr")"
  # The pointer in a corner, off the window: no part of the picture.
  xdotool mousemove 1919 1079
  # Compared until it matches, for up to 10 s: the help screen comes at the
  # clock's second 2 and then stands still.
  differ="no picture"
  for _ in $(seq 50); do
    sleep 0.2
    window_geometry "$window"
    crop=()
    [[ $part == window ]] && crop=(-crop "${window_width}x${window_height}+$window_x+$window_y" +repage)
    convert "xwd:$framebuffer" "${crop[@]}" "$work/pictures/shown.png" || continue
    differ=$(compare -metric AE "$work/pictures/shown.png" "$work/pictures/$picture" null: 2>&1)
    [[ $differ == 0 ]] && break
  done
  [[ $differ == 0 ]] ||
    fail "at $name the $part is not the headless screenshot of the same clock step: $differ pixels differ"
  echo "at $name the $part is the headless screenshot of the same clock step"
  kill "$program_pid"
  await_end "$program_pid"
  program_pid=""
done

echo "PASS: the window shows the main screen, updates it on each tick, ends with status 0, and is the headless picture at scale 1, 2 and in full screen"
