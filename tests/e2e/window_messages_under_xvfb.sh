#!/usr/bin/env bash
# What the window says when something goes wrong, under Xvfb: where the user
# looks, once, and in its own words rather than its libraries'.
#   - without a display: one line of ours, none of a library's (the Wayland
#     probe's "XDG_RUNTIME_DIR is invalid"), naming the variables it read;
#   - without a sound device, beeps leave stderr quiet;
#   - a PrintScreen that cannot be written says so in the window's title for
#     a few seconds, and the run ends with status 3;
#   - an X server that dies under the window: "the display was lost", 1.
#
# usage: window_messages_under_xvfb.sh PATH-TO-DEBTCLOCK
set -u

binary=$(realpath "${1:?usage: window_messages_under_xvfb.sh PATH-TO-DEBTCLOCK}")
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
need_tools Xvfb xdotool setpriv timeout

said=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR \
  "$binary" --clock "$clock" 2>&1 >/dev/null </dev/null)
[[ $said == "debtclock: "* && $(wc -l <<<"$said") == 1 ]] ||
  fail "without a display it said, in place of one line of its own: $said"
# What was tried, since SDL has no word of its own for it.
[[ $said == *"(WAYLAND_DISPLAY unset, DISPLAY unset)"* ]] ||
  fail "without a display it does not say what it looked for: $said"
echo "without a display: one line, with what was looked for"

start_xvfb 1024x768x24
# The user "nobody" runs it. Up in an entry
# rings the bell, ten times here.
chmod 0755 "$work"
# PrintScreen's pictures go to the pictures folder, the locked one here.
mkdir -p "$work/locked" "$work/home/.config"
chmod 0555 "$work/locked"
printf 'XDG_PICTURES_DIR="%s"\n' "$work/locked" >"$work/home/.config/user-dirs.dirs"
chown -R 65534:65534 "$work/home"
{
  printf '0.5 key h\n1 key u\n'
  for i in $(seq 10); do printf '1.%02d key up\n' $((i * 5)); done
} >"$work/script.txt"
# nobody may not reach the checkout (under /root, say): the program and the
# sanitizers' list of the libraries' own leaks are copied where it may.
cp "$binary" "$work/debtclock"
known_leaks=$(sed -nE 's/(^|.*:)suppressions=([^:]*).*/\2/p' <<<"${LSAN_OPTIONS:-}")
if [[ -n $known_leaks ]]; then
  cp "$known_leaks" "$work/lsan.supp"
  export LSAN_OPTIONS=${LSAN_OPTIONS/"$known_leaks"/"$work/lsan.supp"}
fi
(cd "$work/locked" && HOME="$work/home" exec setpriv --reuid=65534 --regid=65534 --clear-groups \
  "$work/debtclock" --clock "$clock" --scale 1 --script "$work/script.txt" 2>"$work/stderr") &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window: $(cat "$work/stderr")"
sleep 2.5
xdotool key --window "$window" Print
told=""
for _ in $(seq 30); do
  told=$(xdotool getwindowname "$window")
  [[ $told != "$title" ]] && break
  sleep 0.1
done
[[ $told == "$title"*"screenshot"*"ermission denied"* ]] ||
  fail "the title does not tell of the PrintScreen that failed: \"$told\""
for _ in $(seq 100); do
  [[ $(xdotool getwindowname "$window") == "$title" ]] && break
  sleep 0.1
done
[[ $(xdotool getwindowname "$window") == "$title" ]] || fail "the title did not come back"
kill -TERM "$program_pid"
await_end "$program_pid"
program_pid=""
[[ $status == 3 ]] || fail "a PrintScreen that failed ended the run with status $status, not 3"
others=$(grep -v '^debtclock: screenshot: ' "$work/stderr")
[[ -z $others ]] || fail "more than the screenshot's line on stderr: $others"
echo "PrintScreen's failure in the title for a few seconds, status 3; the beeps said nothing"

(cd "$work" && exec "$binary" --clock "$clock" --scale 1 2>"$work/stderr") &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window: $(cat "$work/stderr")"
kill -KILL "$xvfb_pid"
xvfb_pid=""
await_end "$program_pid"
program_pid=""
[[ $status == 1 ]] || fail "the display lost ended the run with status $status, not 1"
[[ $(cat "$work/stderr") == "debtclock: the display was lost" ]] ||
  fail "the display lost was said as: $(cat "$work/stderr")"
echo "the display lost: said so, status 1"
echo "PASS"
