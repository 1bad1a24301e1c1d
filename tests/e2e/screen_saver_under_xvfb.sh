#!/usr/bin/env bash
# The desktop's screen saver with the clock running: in a window it starts
# as it would without the clock; in full screen the clock holds it off, as a
# wall display needs; --screensaver overrides either way. The X server's
# screen saver is set to start after one idle second, and its state is read
# from the MIT-SCREEN-SAVER extension three seconds into each run.
#
# usage: screen_saver_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-SCREEN_SAVER_STATE
set -u

binary=${1:?usage: screen_saver_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-SCREEN_SAVER_STATE}
saver_state=${2:?usage: screen_saver_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-SCREEN_SAVER_STATE}
title="U.S. National Debt Clock"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
[[ -x $binary ]] || fail "no program at $binary"
need_tools Xvfb xset xdotool timeout

# Without -noreset the server forgets the screen saver's settings whenever
# its last client leaves.
start_xvfb 1024x768x24 -noreset
echo "Xvfb on $DISPLAY"
xset s 1 1 || fail "xset cannot set the screen saver"
[[ $("$saver_state") == off ]] || fail "the screen saver is not waiting at the start"

# options | the screen saver's state with the clock running
cases=(
  "--scale 1|on"
  "--fullscreen|off"
  "--scale 1 --screensaver block|off"
  "--fullscreen --screensaver allow|on"
)
for entry in "${cases[@]}"; do
  options=${entry%%|*}
  expected=${entry#*|}
  xset s reset
  # shellcheck disable=SC2086 # the options are words
  "$binary" --clock "1993-03-15 12:00:00" $options >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  [[ -n $(await_window) ]] || fail "no window with $options: $(cat "$work/stderr")"
  sleep 3
  state=$("$saver_state")
  [[ $state == "$expected" ]] || fail "with $options the screen saver is $state, not $expected"
  echo "with $options the screen saver is $state"
  kill "$program_pid"
  await_end "$program_pid"
  [[ $status == 0 ]] || fail "the program ended with status $status after SIGTERM"
  program_pid=""
done
echo "PASS: the screen saver starts in a window, is held off in full screen, and --screensaver decides where given"
