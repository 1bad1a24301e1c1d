#!/usr/bin/env bash
# The clock in xterm -ti vt340 under Xvfb, which draws sixel: the window of
# 220 x 76 cells of 6 x 13 pixels has room for the screen twice over, and a
# capture of it has to hold the headless screenshots' pixels there, at
# twice their size, in every pixel that stays the same over 20 seconds
# (the main screen, at the start and 20 s on); H and T (the help screen,
# the house view) as in the window. Prints what a tick cost.
# xterm takes no key from xdotool's synthetic events, but from its XTEST
# ones once it has the focus.
#
# usage: terminal_sixel_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-TERMINAL-IMAGES
set -u
binary=$(realpath "${1:?usage: terminal_sixel_under_xvfb.sh DEBTCLOCK TERMINAL-IMAGES}")
images=$(realpath "${2:?usage: terminal_sixel_under_xvfb.sh DEBTCLOCK TERMINAL-IMAGES}")
title="debtclock in xterm"
clock="1993-03-15 12:00:00"

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
need_tools Xvfb xterm xdotool import

start_xvfb 1400x1100x24
started=0
at() {  # sleeps until second $1 of the run
  sleep "$(awk -v s="$1" -v a="$started" -v n="$(date +%s.%N)" 'BEGIN { d = a + s - n; print (d > 0 ? d : 0) }')"
}
capture() {  # $1 the capture's name
  import -window root -depth 8 "ppm:$work/$1.ppm" || fail "cannot capture the screen"
}
check() {  # $1 the capture, $2 the screenshots' prefix
  (cd "$work" && "$images" capture "$1.ppm" 2 "$2"-*.png) || fail "$1: not the screen's pixels"
}
# Runs the clock in xterm for $1 seconds, in the folder $work/$2; the same
# moments headless first, from the script $work/$2/headless.txt.
start_clock() {
  (cd "$work/$2" && "$binary" --headless --clock "$clock" --script headless.txt >/dev/null) ||
    fail "the headless run failed"
  printf '%s end\n' "$1" >"$work/$2/terminal.txt"
  cat >"$work/$2/run.sh" <<RUN
#!/bin/sh
cd '$work/$2' && '$binary' --terminal --clock '$clock' --script terminal.txt --stats stats 2>err
echo \$? >status
RUN
  chmod +x "$work/$2/run.sh"
  xterm -ti vt340 -geometry 220x76+0+0 -fn fixed -title "$title" \
    -xrm 'XTerm*maxGraphicSize: 2000x2000' -e "$work/$2/run.sh" 2>"$work/xterm.log" &
  program_pid=$!
  window=$(await_window)
  [[ -n $window ]] || fail "xterm did not open"
  xdotool windowfocus --sync "$window" 2>/dev/null
  started=$(date +%s.%N)
}
await_clock() {  # $1 the folder: the clock ended with status 0
  await_end "$program_pid"
  [[ $(cat "$work/$1/status" 2>/dev/null) == 0 ]] ||
    fail "the clock ended with status $(cat "$work/$1/status" 2>/dev/null): $(cat "$work/$1/err")"
}

# The built-in figures, growing: the main screen at the start and 20 s on,
# against every pixel of it that stays the same in shots every quarter
# second of those seconds headless.
mkdir "$work/main"
for t in $(seq 0.5 0.25 23); do printf '%s screenshot main-%s.png\n' "$t" "$t"; done \
  >"$work/main/headless.txt"
start_clock 24 main
at 2 && capture main/start
at 22 && capture main/later
await_clock main
check main/start main/main
check main/later main/main
stat() { awk -v k="$1" '$1 == k { print $2 }' "$work/main/stats"; }
echo "sixel at 2 x: $(stat terminal_frame_bytes_median) bytes for a median tick, the largest" \
  "$(stat terminal_frame_bytes_max), $(stat terminal_bytes_per_tick) on average; the first" \
  "whole screen $(stat terminal_whole_screen_bytes)"

# H and T with the figures kept still (a deficit of 0): no car comes, so
# the help screen and the house view are the same in every shot but for
# the year marker's blink.
mkdir "$work/keys"
printf '0,4217332692117,112492216\r\n' >"$work/keys/KORVALDT.DAT"
{
  printf '2 key h\n'
  for t in $(seq 3 0.25 5); do printf '%s screenshot help-%s.png\n' "$t" "$t"; done
  printf '6 key esc\n7 key t\n'
  for t in $(seq 9 0.25 12); do printf '%s screenshot house-%s.png\n' "$t" "$t"; done
} >"$work/keys/headless.txt"
start_clock 13 keys
at 2.3 && xdotool key h
at 4 && capture keys/help
at 6.3 && xdotool key Escape
at 7.3 && xdotool key t
at 10.5 && capture keys/house
await_clock keys
check keys/help keys/help
check keys/house keys/house
echo "PASS"
