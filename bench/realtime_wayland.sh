#!/usr/bin/env bash
# What the running clock's window costs on Wayland beside the X11 window, in
# the same run: the Wayland window under sway (headless, a 1920 x 1080
# output, the window floating), the X11 window under Xvfb (1920 x 1080), at
# scale 1, at scale 2 and in full screen (scale 2), each also after a round
# trip (F11 twice: through full screen, or from it into a window and back),
# and on sway's output at scale 2 (960 x 540 in the desktop's units) beside
# the X11 window that shows as many pixels.
# The share of a core is the process's CPU time from /proc's schedstat, in
# nanoseconds.
#
# Each run is held to its target, with PASS or FAIL:
#   cpu       the Wayland window at most 1.5 x the X11 window's share
# The exit status is 1 when any target is missed.
#
# usage: realtime_wayland.sh PATH-TO-DEBTCLOCK [SECONDS]   (default 60 s each)
set -u

binary=$(realpath "${1:?usage: realtime_wayland.sh PATH-TO-DEBTCLOCK [SECONDS]}")
seconds=${2:-60}
clock="1993-03-15 12:00:00"
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/wayland_session.sh
source "$(dirname "$0")/../tests/e2e/wayland_session.sh"
# shellcheck source-path=SCRIPTDIR source=judge.sh
source "$(dirname "$0")/judge.sh"
[[ $seconds =~ ^[1-9][0-9]*$ ]] || fail "SECONDS must be a whole number above 0, not $seconds"
need_tools sway wtype Xvfb xdotool setpriv
copy_program "$binary"

cpu_ns() {  # CPU time of every thread of process $1, in nanoseconds
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'
}

# The share of a core process $1 takes over $seconds, as a percentage.
share() {
  local before after started ended
  before=$(cpu_ns "$1")
  started=$(date +%s%N)
  sleep "$seconds"
  after=$(cpu_ns "$1")
  ended=$(date +%s%N)
  awk -v c=$((after - before)) -v w=$((ended - started)) 'BEGIN { printf "%.3f", 100 * c / w }'
}

printf 'output HEADLESS-1 resolution 1920x1080\ndefault_border none\n%s\n' \
  'for_window [app_id="debtclock"] floating enable' >"$work/sway.conf"
chmod 0644 "$work/sway.conf"
start_compositor sway -c "$work/sway.conf"
for _ in $(seq 50); do
  SWAYSOCK=$(find "$work/runtime" -maxdepth 1 -name 'sway-ipc.*' -type s | head -1)
  [[ -n $SWAYSOCK ]] && break
  sleep 0.1
done
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap '[[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null; kill "$xvfb_pid" 2>/dev/null
      [[ -n $compositor_pid ]] && kill "$compositor_pid" 2>/dev/null
      wait 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
[[ -s $work/display ]] || fail "Xvfb did not start"
x_display=":$(head -1 "$work/display")"

# One window run; prints its share of a core. $1: wayland or x11; $2: round
# trip (1) or not (0); the rest: the program's options.
window_run() {
  local kind=$1 trip=$2 cpu
  if [[ $kind == wayland ]]; then
    exec_as_nobody "$work/debtclock" --clock "$clock" "${@:3}" 2>"$work/stderr" >/dev/null &
  else
    DISPLAY=$x_display "$work/debtclock" --clock "$clock" "${@:3}" 2>"$work/stderr" >/dev/null &
  fi
  program_pid=$!
  sleep 2
  kill -0 "$program_pid" 2>/dev/null || fail "the $kind window did not open: $(cat "$work/stderr")"
  if ((trip)); then
    for _ in 1 2; do
      if [[ $kind == wayland ]]; then
        as_nobody wtype -k F11
      else
        DISPLAY=$x_display xdotool key --window \
          "$(DISPLAY=$x_display xdotool search --name "U.S. National Debt Clock" | head -1)" F11
      fi
      sleep 1
    done
  fi
  cpu=$(share "$program_pid")
  kill -0 "$program_pid" 2>/dev/null ||
    fail "the $kind window ended during its run: $(cat "$work/stderr")"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null
  program_pid=""
  echo "$cpu"
}

results=()
# name | sway's output scale | round trip | the Wayland window's options |
# the X11 window's
runs=(
  "scale 1|1|0|--scale 1|--scale 1"
  "scale 2|1|0|--scale 2|--scale 2"
  "full screen|1|0|--fullscreen|--fullscreen"
  "scale 1 after full screen|1|1|--scale 1|--scale 1"
  "scale 2 after full screen|1|1|--scale 2|--scale 2"
  "full screen after a window|1|1|--fullscreen|--fullscreen"
  "output x2: scale 1|2|0|--scale 1|--scale 2"
  "output x2: full screen|2|0|--fullscreen|--fullscreen"
)
for entry in "${runs[@]}"; do
  IFS='|' read -r name output_scale trip options x11_options <<<"$entry"
  as_nobody swaymsg output HEADLESS-1 scale "$output_scale" >/dev/null ||
    fail "sway did not take the output scale $output_scale"
  echo "--- $name: $seconds s each"
  # shellcheck disable=SC2086 # the options are words on purpose
  wayland=$(window_run wayland "$trip" $options)
  # shellcheck disable=SC2086
  x11=$(window_run x11 "$trip" $x11_options)
  [[ -n $wayland && -n $x11 ]] || exit 1
  verdicts=""
  judge cpu "$wayland <= 1.5 * $x11" "Wayland ${wayland}% of a core, X11 ${x11}% (at most 1.5 x)"
  results+=("$(printf '%-26s %10s %8s' "$name" "$wayland" "$x11")$verdicts")
done

echo
echo "the running clock's window on Wayland and on X11, $seconds s per run"
printf '%-26s %10s %8s %8s\n' "window" "Wayland %" "X11 %" "cpu"
printf '%s\n' "${results[@]}"
if ((failures > 0)); then
  echo "FAIL: $failures targets missed"
  exit 1
fi
echo "PASS: every target met in every run"
