#!/usr/bin/env bash
# A cross-built program's window under Xvfb, run by qemu-user with the SDL
# of its own architecture: its client area shows the native headless build's
# picture of the same clock step, every pixel, at scale 1 and at scale 2, and
# a key then Q end it with status 0.
#
# usage: window_under_qemu.sh NATIVE-DEBTCLOCK CROSS-BUILD-DIR QEMU
set -u
native=$(realpath "${1:?usage: window_under_qemu.sh NATIVE CROSS-BUILD QEMU}")
build=$(cd "${2:?usage: window_under_qemu.sh NATIVE CROSS-BUILD QEMU}" && pwd)
qemu=${3:?usage: window_under_qemu.sh NATIVE CROSS-BUILD QEMU}
here=$(cd "$(dirname "$0")" && pwd)
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"
# shellcheck source=../e2e/xvfb_session.sh
source "$here/../e2e/xvfb_session.sh"
program=$build/debtclock
[[ -x $program ]] || fail "no cross build at $program"
need_tools "$qemu" Xvfb xdotool xwininfo convert compare

# H at the same clock step stops the clock there, under the help screen, so
# that the window's picture a moment later is the headless screenshot.
printf '%s\n' "2 key h" "3 screenshot help.png" >"$work/help.txt"
(cd "$work" && "$native" --headless --clock "$clock" --script help.txt >/dev/null) ||
  fail "the headless run failed"

start_xvfb_framebuffer 1600x1200x24
for scale in 1 2; do
  (cd "$work" && exec "$qemu" "$program" --clock "$clock" --scale $scale --script help.txt \
    >"$work/stdout" 2>"$work/stderr") &
  program_pid=$!
  # Emulated, the program takes longer to start than a native one.
  window=$(timeout 30 xdotool search --sync --name "$title" 2>/dev/null | head -1)
  [[ -n $window ]] || fail "no window titled \"$title\" within 30 s: $(cat "$work/stderr")"
  window_geometry "$window"
  size="$((640 * scale))x$((480 * scale))"
  [[ "${window_width}x$window_height" == "$size" ]] ||
    fail "the window is ${window_width}x$window_height at scale $scale, not $size"
  xdotool mousemove 1599 1199
  sleep 4
  convert "xwd:$framebuffer" -crop "$size+$window_x+$window_y" +repage "$work/window.png"
  convert "$work/help.png" -scale "$size" "$work/expected.png"
  wrong=$(compare -metric AE "$work/window.png" "$work/expected.png" null: 2>&1)
  [[ $wrong == 0 ]] ||
    fail "at scale $scale the window differs from the headless picture in $wrong pixels"
  echo "at scale $scale the window shows the headless picture of the same clock step"
  # Any key leaves the help screen; Q then ends the run.
  xdotool key --window "$window" x
  sleep 1
  xdotool key --window "$window" q
  for _ in $(seq 100); do running "$program_pid" || break; sleep 0.1; done
  await_end "$program_pid"
  [[ $status == 0 ]] || fail "Q ended the program with status '$status': $(cat "$work/stderr")"
  program_pid=""
done
echo "PASS: under $qemu the window shows the native headless pictures and Q ends it"
