#!/usr/bin/env bash
# The window closed in every screen: on the help screen, in the update dialog
# with a figure half typed, on the help screen after a save, on the
# background page and while the Earth glides, and once by SIGHUP. Each time
# the program must end with status 0, say nothing, and leave the data file as
# the last save made it, with nothing beside it.
#
# Keys are real key events (xdotool); the close is the WM_DELETE_WINDOW
# message a window manager sends (send_wm_delete). A script of text dumps
# every quarter second shows which screen the program is on.
#
# usage: window_close_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-SEND_WM_DELETE
set -u

binary=${1:?usage: window_close_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-SEND_WM_DELETE}
send_close=${2:?usage: window_close_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-SEND_WM_DELETE}
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"
old_record=$'500000000000,4200000000000,1.12E+08\r'
default_record=$'483000000000,4217332692117,1.124922E+08\r'

# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

[[ -x $binary ]] || fail "no program at $binary"
[[ -x $send_close ]] || fail "no send_wm_delete at $send_close"
need_tools Xvfb xdotool timeout

start_xvfb 1024x768x24
echo "Xvfb on $DISPLAY"

# A text dump every quarter second for two minutes.
for ((i = 1; i <= 480; i++)); do
  printf '%d.%02d text\n' $((i / 4)) $((i % 4 * 25))
done >"$work/dumps.txt"

run=""
# The last complete dump (30 rows after its heading).
last_screen() {
  awk '/^--- screen at / { n = 0; next } { row[++n] = $0; if (n == 30) for (i = 1; i <= 30; i++) last[i] = row[i] }
       END { for (i = 1; i <= 30; i++) print last[i] }' "$run/stdout"
}
# Waits until the last dump holds a line matching the pattern $1.
wait_for_screen() {
  for _ in $(seq 200); do
    last_screen | grep -qE -- "$1" && return 0
    running "$program_pid" || fail "$name: the program ended early: $(cat "$run/stderr")"
    sleep 0.05
  done
  fail "$name: the window never showed /$1/; last it showed:"$'\n'"$(last_screen)"
}
keys() {
  local key
  for key in "$@"; do
    xdotool key --window "$window" "$key"
    sleep 0.1
  done
}

# Each screen: how to get there, and the data file's record after the close.
at_help() {
  keys h
  wait_for_screen "Press any key to continue\."
  expected=$old_record
}
in_dialog() {
  keys h
  wait_for_screen "Press any key to continue\."
  keys u
  wait_for_screen "Enter National Debt"
  keys 4 1 0 0
  wait_for_screen "\? 4100"
  expected=$old_record
}
at_help_after_save() {
  keys h
  wait_for_screen "Press any key to continue\."
  keys u
  wait_for_screen "Enter National Debt"
  keys Return
  wait_for_screen "Enter   Deficit"
  keys Return
  wait_for_screen "Enter   Taxpayers"
  keys Return
  wait_for_screen "Save new data"
  keys y Return
  wait_for_screen "Debt Burden per Capita"
  keys h
  wait_for_screen "Press any key to continue\."
  expected=$default_record
}
on_background_page() {
  keys h
  wait_for_screen "Press any key to continue\."
  keys b
  wait_for_screen "BACKGROUND DATA"
  expected=$old_record
}
# The panel's title is wiped when the Earth starts to glide and the house
# view's captions come after it.
while_earth_glides() {
  keys t
  wait_for_screen "^   Debt Increase in Real Time *$"
  last_screen | grep -q "Million homes" && fail "$name: the animation was over before the close"
  expected=$old_record
}

# A closed terminal or SSH session (SIGHUP) ends the window as a close does.
hung_up_at_help() { at_help; }

screens=(at_help in_dialog at_help_after_save on_background_page while_earth_glides hung_up_at_help)
for name in "${screens[@]}"; do
  echo "--- closing the window: $name"
  run="$work/$name"
  mkdir -p "$run/cwd"
  printf '%s\n' "$old_record" >"$run/cwd/KORVALDT.DAT"
  (cd "$run/cwd" && exec env --default-signal=INT "$binary" --clock "$clock" --scale 1 \
    --script "$work/dumps.txt" >"$run/stdout" 2>"$run/stderr") &
  program_pid=$!

  window=$(await_window)
  [[ -n $window ]] || fail "$name: no window titled \"$title\" within 30 s: $(cat "$run/stderr")"
  wait_for_screen "Press \[H\]elp"
  "$name"

  if [[ $name == hung_up_* ]]; then
    kill -HUP "$program_pid"
  else
    "$send_close" "$window" || fail "$name: the close message could not be sent"
  fi
  await_end "$program_pid"
  [[ -n $status ]] || fail "$name: the program still runs 5 s after the close"
  program_pid=""
  ((status == 0)) || fail "$name: the close ended the program with status $status: $(cat "$run/stderr")"
  [[ -s $run/stderr ]] && fail "$name: the program said: $(cat "$run/stderr")"
  if [[ $name == while_earth_glides ]] && grep -q "Million homes" "$run/stdout"; then
    fail "$name: the animation ran to its end after the close"
  fi
  record=$(cat "$run/cwd/KORVALDT.DAT")
  [[ $record == "$expected" ]] || fail "$name: the data file holds \"$record\", not \"$expected\""
  others=$(ls -A "$run/cwd" | grep -vx KORVALDT.DAT)
  [[ -z $others ]] || fail "$name: files left beside the data file: $others"
  echo "closed with status 0, the data file as it should be"
done

# A close while a huge data file (sparse: no disk) is being read ends the
# program within 3 s (the machine's time to deliver the close and end the
# process, under load), long before the read could be over.
echo "--- closing the window while a huge data file is read"
run="$work/huge_read"
mkdir -p "$run/cwd"
truncate -s 100G "$run/cwd/KORVALDT.DAT"
(cd "$run/cwd" && exec env --default-signal=INT "$binary" --clock "$clock" --scale 1 \
  >"$run/stdout" 2>"$run/stderr") &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "huge read: no window titled \"$title\" within 30 s: $(cat "$run/stderr")"
"$send_close" "$window" || fail "huge read: the close message could not be sent"
closed_at=$(date +%s%N)
await_end "$program_pid"
[[ -n $status ]] || fail "huge read: the program still runs 5 s after the close"
program_pid=""
took_ms=$((($(date +%s%N) - closed_at) / 1000000))
((status == 0)) || fail "huge read: the close ended the program with status $status: $(cat "$run/stderr")"
((took_ms < 3000)) || fail "huge read: the program ended $took_ms ms after the close"
rm -f "$run/cwd/KORVALDT.DAT"
echo "ended $took_ms ms after the close"

echo "PASS: a close in every screen ends the program with status 0 and keeps the data file"
