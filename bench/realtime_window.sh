#!/usr/bin/env bash
# What the running clock costs in a real window under Xvfb: its share of one
# core and its peak memory, at scale 1, at scale 3 and in full screen, and
# as XScreenSaver's hack drawing on the same full screen's root. The X
# server's share is shown beside it, since that is where the window's updates
# are put on screen.
#
# Each run is held to its targets, with PASS or FAIL for each:
#   cpu       at most 1% of one core
#   memory    at most 25 MB at its peak
#   ticks     every clock step read, and as many ticks as a headless run
#             makes over the same steps from the same clock reading
#   lateness  every step (and so every tick) read within one step of its start
# The exit status is 1 when any target is missed.
#
# usage: realtime_window.sh PATH-TO-DEBTCLOCK [SECONDS]   (default 60 s each)
set -u

binary=${1:?usage: realtime_window.sh PATH-TO-DEBTCLOCK [SECONDS]}
seconds=${2:-60}
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/xvfb_session.sh
source "$(dirname "$0")/../tests/e2e/xvfb_session.sh"

[[ -x $binary ]] || fail "no program at $binary"
[[ $seconds =~ ^[1-9][0-9]*$ ]] || fail "SECONDS must be a whole number above 0, not $seconds"
need_tools Xvfb xdotool xwininfo od timeout
clock_ticks=$(getconf CLK_TCK)
# A clock step: 65536 counts of the PC's 1193180 Hz timer.
timer_counts_per_step=65536
timer_counts_per_second=1193180
step_ms=$(awk -v t=$timer_counts_per_step -v r=$timer_counts_per_second 'BEGIN { printf "%.2f", 1000 * t / r }')
# shellcheck source-path=SCRIPTDIR source=judge.sh
source "$(dirname "$0")/judge.sh"

cpu_ticks() {  # user + system time of process $1, in clock ticks
  sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Where the window shows the upper figure box of the main screen: the picture
# sits at a whole scale, centred. Sets box_x and box_y; false until the
# window is there.
box_x=""
box_y=""
find_box() {
  local window w h scale
  if [[ $ending == signal ]]; then
    window=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  else
    window=$(find_window)
  fi
  [[ -n $window ]] || return 1
  window_geometry "$window" 2>/dev/null || return 1
  w=$window_width
  h=$window_height
  scale=$((w / 640 < h / 480 ? w / 640 : h / 480))
  ((scale >= 1)) || return 1
  box_x=$((window_x + (w - 640 * scale) / 2 + 24 * scale))
  box_y=$((window_y + (h - 480 * scale) / 2 + 60 * scale))
}

# --- one measured run -------------------------------------------------------

results=()

# name | Xvfb screen | the program's window options | how it is ended: by
# its key, or as XScreenSaver's daemon ends its hack
runs=(
  "scale 1|1024x768x24|--scale 1|key"
  "scale 3|2048x1536x24|--scale 3|key"
  "full screen 1920x1080|1920x1080x24|--fullscreen|key"
  "screen saver 1920x1080|1920x1080x24|--xscreensaver-hack --root|signal"
)

for entry in "${runs[@]}"; do
  IFS='|' read -r name screen options ending <<<"$entry"
  echo "--- $name: $seconds s on a $screen screen"
  start_xvfb_framebuffer "$screen"

  started=$(now_ms)
  # shellcheck disable=SC2086 # the options are words on purpose
  "$binary" --clock "$clock" --stats "$work/stats" $options >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  first_frame=""
  box_x=""
  while (($(now_ms) - started < 10000)); do
    # A bare Xvfb has no window manager: in full screen the program covers
    # the screen itself.
    if [[ -z $box_x ]]; then
      find_box
    elif [[ $(screen_pixel "$box_x" "$box_y") == "85 85 255" ]]; then
      first_frame=$(($(now_ms) - started))
      break
    fi
    running "$program_pid" || fail "the program ended early: $(cat "$work/stderr")"
    sleep 0.005
  done
  [[ -n $first_frame ]] || fail "the window did not show the main screen within 10 s"

  cpu_before=$(cpu_ticks "$program_pid")
  x_before=$(cpu_ticks "$xvfb_pid")
  wall_before=$(now_ms)
  sleep "$seconds"
  running "$program_pid" || fail "the program ended during the run: $(cat "$work/stderr")"
  cpu_after=$(cpu_ticks "$program_pid")
  x_after=$(cpu_ticks "$xvfb_pid")
  wall=$(($(now_ms) - wall_before))
  peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$program_pid/status")

  if [[ $ending == signal ]]; then
    kill -TERM "$program_pid"
  else
    xdotool key --window "$(xdotool search --name "$title" | head -1)" q
  fi
  await_end "$program_pid"
  [[ $status == 0 ]] || fail "the program did not end with status 0 on its $ending (status: ${status:-still running})"
  program_pid=""
  # The program's own figures: ticks run, clock steps read and never read, and
  # the latest first reading of a step after the step began.
  stat() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
  steps=$(stat steps_seen "$work/stats")
  tick_count=$(stat ticks "$work/stats")
  unread=$(stat steps_skipped "$work/stats")
  lateness=$(stat max_step_lateness_ms "$work/stats")
  shown=$(stat first_frame_ms "$work/stats")
  # The ticks due over those steps: a headless run that reads steps 0 to
  # steps - 1 and ends as the next one begins.
  printf '%s end\n' "$(awk -v n="$steps" -v t="$timer_counts_per_step" -v r="$timer_counts_per_second" \
    'BEGIN { us = int((n * t * 1000000 + r - 1) / r); printf "%d.%06d", us / 1000000, us % 1000000 }')" \
    >"$work/headless_script"
  "$binary" --headless --clock "$clock" --script "$work/headless_script" --stats "$work/headless_stats" \
    >/dev/null || fail "the headless run for the expected ticks failed"
  expected_ticks=$(stat ticks "$work/headless_stats")

  cpu=$(awk -v t=$((cpu_after - cpu_before)) -v hz="$clock_ticks" -v ms="$wall" \
    'BEGIN { printf "%.2f", 100 * t / hz / (ms / 1000) }')
  x_cpu=$(awk -v t=$((x_after - x_before)) -v hz="$clock_ticks" -v ms="$wall" \
    'BEGIN { printf "%.2f", 100 * t / hz / (ms / 1000) }')
  peak=$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1024 }')
  echo "cpu ${cpu}% of a core (X server ${x_cpu}%), peak ${peak} MB, first frame shown ${shown} ms after launch (seen in the X server's framebuffer after ${first_frame} ms of polling)"
  echo "ticks: $tick_count in $steps clock steps, $expected_ticks due; $unread steps unread; latest step read $lateness ms after it began (a step is $step_ms ms)"

  verdicts=""
  judge cpu "$cpu <= 1.0" "${cpu}% of a core (at most 1%)"
  judge memory "$peak <= 25.0" "${peak} MB (at most 25 MB)"
  judge ticks "$unread == 0 && $tick_count == $expected_ticks" \
    "$tick_count of $expected_ticks ticks, $unread steps unread (none missed)"
  judge lateness "$lateness < $step_ms" "${lateness} ms (within one step, $step_ms ms)"
  judge start "$shown <= 100" "${shown} ms from launch to the first frame (at most 100 ms)"
  results+=("$(printf '%-24s %8s %10s %9s %12s' "$name" "$cpu" "$x_cpu" "$peak" "$shown")$verdicts")
  stop_all
done

echo
echo "the running clock in a window under Xvfb, $seconds s per run"
printf '%-24s %8s %10s %9s %12s %8s %8s %8s %8s %8s\n' "window" "cpu %" "X cpu %" "peak MB" "first frame" \
  "cpu" "memory" "ticks" "lateness" "start"
printf '%s\n' "${results[@]}"
echo "(first frame: ms from launch until the program first showed the window's frame, by its --stats)"
if ((failures > 0)); then
  echo "FAIL: $failures targets missed"
  exit 1
fi
echo "PASS: every target met in every run"
