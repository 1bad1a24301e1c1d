#!/usr/bin/env bash
# What the running clock costs in a terminal: the bytes it sends over a
# pseudo-terminal of 80 x 30, per tick, and its share of one core, in a
# terminal of 16 colours and in one of 24-bit colour. The program's own
# --stats give the frames (one write each); the bytes that came out of the
# terminal are counted as well, so the two can be held against each other.
# Then the screen as an image, twice its size, in a terminal of 220 x 76
# cells of 6 x 13 pixels that answers as one of sixel or of kitty does
# (driven by the tests' terminal_images).
#
# Targets, each with PASS or FAIL:
#   figures   a tick that changes the two figures (the median frame) under 200
#             bytes; as an image under 4 KB
#   cars      the largest frame, which places a car or prints the parade's
#             statistics, under 2 KB; as an image under 16 KB
#   cpu       at most 1% of one core; as an image 2%
# The exit status is 1 when any target is missed.
#
# usage: terminal_pty.sh PATH-TO-DEBTCLOCK [SECONDS]   (default 60 s)
set -u
binary=${1:?usage: terminal_pty.sh PATH-TO-DEBTCLOCK [SECONDS]}
seconds=${2:-60}
binary=$(realpath "$binary")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source-path=SCRIPTDIR source=judge.sh
source "$(dirname "$0")/judge.sh"

printf '%s end\n' "$seconds" >"$work/script"
# Each kind of terminal the clock tells apart by its environment, judged on
# its own: the standard 16 colours and the exact 24-bit ones, both in UTF-8
# (quarter blocks); the 24-bit sequences are the longest the clock writes.
measure() {  # $1 the kind's name, then its environment
  local name=$1
  shift
  rm -f "$work/stats" "$work/time"
  # The built-in figures: no data file in the working directory.
  (cd "$work" && env "$@" script -qefc "stty cols 80 rows 30; exec /usr/bin/time -o time \
    -f '%U %S %e' '$binary' --terminal --clock '1993-03-15 12:00:00' --script script --stats stats" \
    /dev/null >pty.out </dev/null) || {
    echo "FAIL: the clock did not run in the pseudo-terminal ($name)"
    failures=$((failures + 1))
    return
  }
  stat() { awk -v k="$1" '$1 == k { print $2 }' "$work/stats"; }
  local user system wall cpu ticks median largest per_tick whole received
  read -r user system wall <"$work/time"
  cpu=$(awk -v u="$user" -v s="$system" -v w="$wall" 'BEGIN { printf "%.2f", 100 * (u + s) / w }')
  ticks=$(stat ticks)
  median=$(stat terminal_frame_bytes_median)
  largest=$(stat terminal_frame_bytes_max)
  per_tick=$(stat terminal_bytes_per_tick)
  whole=$(stat terminal_whole_screen_bytes)
  received=$(wc -c <"$work/pty.out")
  echo "$name, $seconds s in a terminal of 80 x 30: $ticks ticks, $received bytes out of the" \
    "terminal, of them $whole for the first whole screen; $per_tick bytes a tick on average"
  judge figures "$median < 200" "$median bytes for a tick that changes the figures (under 200)"
  judge cars "$largest < 2048" "$largest bytes for the largest tick (under 2048)"
  judge cpu "$cpu <= 1.0" "${cpu}% of a core (at most 1%)"
}
measure "16 colours" LANG=C.UTF-8 LC_ALL= TERM=xterm COLORTERM= NO_COLOR=
measure "24-bit colour" LANG=C.UTF-8 LC_ALL= TERM=xterm COLORTERM=truecolor NO_COLOR=

images=$(dirname "$binary")/tests/terminal_images
measureImage() {  # $1 sixel or kitty
  (cd "$work" && "$images" bench "$binary" "$1" "$seconds" >image-stats) || {
    echo "FAIL: the clock did not run as $1 images"
    failures=$((failures + 1))
    return
  }
  stat() { awk -v k="$1" '$1 == k { print $2 }' "$work/image-stats"; }
  local median largest cpu
  median=$(stat terminal_frame_bytes_median)
  largest=$(stat terminal_frame_bytes_max)
  cpu=$(stat cpu_percent)
  echo "$1 images, twice the screen's size, $seconds s: $(stat ticks) ticks, the first whole" \
    "screen $(stat terminal_whole_screen_bytes) bytes; $(stat terminal_bytes_per_tick) bytes a" \
    "tick on average"
  judge figures "$median < 4096" "$median bytes for a tick that changes the figures (under 4096)"
  judge cars "$largest < 16384" "$largest bytes for the largest tick (under 16384)"
  judge cpu "$cpu <= 2.0" "${cpu}% of a core (at most 2%)"
}
if [[ -x $images ]]; then
  measureImage sixel
  measureImage kitty
else
  echo "FAIL: no $images (the tests' build)"
  failures=$((failures + 1))
fi
((failures == 0))
