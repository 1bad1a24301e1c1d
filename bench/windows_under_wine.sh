#!/usr/bin/env bash
# What the running clock costs in the Windows window under Wine on Xvfb,
# beside the Linux window in the same run: each one's share of one core (and
# the X server's, and for Wine its server's), its peak memory and its first
# frame, at scale 1, and the screen saver's, debtclock.scr /s, on the same
# screen; and the sizes of the .exe and the installer.
#
# Targets, with PASS or FAIL for each:
#   cpu        the Windows window at most twice the Linux window's share,
#              and under 1% of one core
#   saver      the screen saver likewise
#   exe        debtclock.exe under 2 MB
#   installer  debtclock-setup.exe under 1.5 MB
# The exit status is 1 when any target is missed.
#
# usage: windows_under_wine.sh NATIVE-DEBTCLOCK WINDOWS-BUILD [SECONDS]  (default 60 s each)
set -u
native=$(realpath "${1:?usage: windows_under_wine.sh NATIVE WINDOWS-BUILD [SECONDS]}")
WINDOWS_BUILD=$(cd "${2:?usage: windows_under_wine.sh NATIVE WINDOWS-BUILD [SECONDS]}" && pwd)
seconds=${3:-60}
here=$(cd "$(dirname "$0")" && pwd)
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"
# shellcheck source=../tests/e2e/xvfb_session.sh
source "$here/../tests/e2e/xvfb_session.sh"
# shellcheck source=judge.sh
source "$here/judge.sh"
need_tools Xvfb xdotool xwininfo
# shellcheck source=../tests/windows/wine_session.sh
source "$here/../tests/windows/wine_session.sh"
clock_ticks=$(getconf CLK_TCK)

cpu_ticks() {  # user + system time of process $1, in clock ticks
  sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}
share() {  # share TICKS MILLISECONDS: per cent of one core
  awk -v t="$1" -v hz="$clock_ticks" -v ms="$2" 'BEGIN { printf "%.2f", 100 * t / hz / (ms / 1000) }'
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
figure() { awk -v k="$1" '$1 == k { print $2 }' "$work/stats"; }
wine_server() {  # the server of this Wine prefix, if one runs
  local pid
  for pid in $(pgrep -x wineserver64; pgrep -x wineserver); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$pid"
  done | head -1
}

start_xvfb 1024x768x24
# measure NAME KEY COMMAND...: sets cpu, x_cpu, server_cpu (under Wine), peak,
# shown (by --stats, where the command writes them); KEY ends the run.
measure() {
  echo "--- $1: $seconds s"
  rm -f "$work/stats"
  "${@:3}" >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  window=$(await_window)
  [[ -n $window ]] || fail "$1: no window within 30 s: $(cat "$work/stderr")"
  sleep 2  # past the start, the wine server's included
  local server before x_before server_before=0 wall_before wall
  server=""
  [[ $3 == wine ]] && server=$(wine_server)
  before=$(cpu_ticks "$program_pid")
  x_before=$(cpu_ticks "$xvfb_pid")
  [[ -n $server ]] && server_before=$(cpu_ticks "$server")
  wall_before=$(now_ms)
  sleep "$seconds"
  running "$program_pid" || fail "$1 ended during the run: $(cat "$work/stderr")"
  wall=$(($(now_ms) - wall_before))
  cpu=$(share $(($(cpu_ticks "$program_pid") - before)) "$wall")
  x_cpu=$(share $(($(cpu_ticks "$xvfb_pid") - x_before)) "$wall")
  server_cpu="-"
  [[ -n $server ]] && server_cpu=$(share $(($(cpu_ticks "$server") - server_before)) "$wall")
  peak=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$program_pid/status")
  xdotool key --window "$window" "$2" 2>/dev/null
  await_end "$program_pid"
  [[ $status == 0 ]] || fail "$1 did not end with status 0 on $2 (status: ${status:-still running})"
  program_pid=""
  shown="-"
  [[ -f $work/stats ]] && shown=$(figure first_frame_ms)
  echo "cpu ${cpu}% of a core (X server ${x_cpu}%, Wine's server ${server_cpu}%), peak ${peak} MB, first frame ${shown} ms after launch"
}

row() { printf '%-22s %8s %10s %13s %9s %12s' "$1" "$cpu" "$x_cpu" "$server_cpu" "$peak" "$shown"; }
options=(--clock "$clock" --scale 1 --stats "$work/stats")
measure "the Linux window" q "$native" "${options[@]}"
linux_cpu=$cpu
linux_row=$(row "Linux (SDL)")
measure "the Windows window" q wine "$WINDOWS_BUILD/debtclock.exe" "${options[@]}"
windows_cpu=$cpu
windows_row=$(row "Windows (GDI, Wine)")
# Full screen, which is the same 640 x 480 on this screen, between bars.
measure "the Windows screen saver" space wine "$WINDOWS_BUILD/debtclock.scr" /s
saver_cpu=$cpu
saver_row=$(row "Windows screen saver")

exe_kb=$(($(stat -c %s "$WINDOWS_BUILD/debtclock.exe") / 1024))
setup_kb=$(($(stat -c %s "$WINDOWS_BUILD/debtclock-setup.exe") / 1024))
echo
judge cpu "$windows_cpu <= 2 * $linux_cpu + 0.05 && $windows_cpu < 1.0" \
  "${windows_cpu}% of a core, the Linux window ${linux_cpu}% (at most twice that, under 1%)"
judge saver "$saver_cpu <= 2 * $linux_cpu + 0.05 && $saver_cpu < 1.0" \
  "${saver_cpu}% of a core, the Linux window ${linux_cpu}% (at most twice that, under 1%)"
judge exe "$exe_kb < 2048" "debtclock.exe ${exe_kb} KB (under 2 MB)"
judge installer "$setup_kb < 1536" "debtclock-setup.exe ${setup_kb} KB (under 1.5 MB)"
echo
echo "the running clock's window under Xvfb, $seconds s each, at scale 1"
printf '%-22s %8s %10s %13s %9s %12s\n' "window" "cpu %" "X cpu %" "wineserver %" "peak MB" "first frame"
echo "$linux_row"
echo "$windows_row"
echo "$saver_row"
echo "(first frame: ms from launch to the first frame shown, by the program's --stats; Wine's own start-up comes before the program's launch)"
if ((failures > 0)); then
  echo "FAIL: $failures targets missed"
  exit 1
fi
echo "PASS: every target met"
