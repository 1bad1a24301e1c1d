#!/usr/bin/env bash
# The performance record: the benchmarks of the clock's own code, a virtual
# hour and day headless, and the real-time window under Xvfb.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
binary="$build/debtclock"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== code benchmarks"
"$build/bench/debtclock_bench" --benchmark_min_time=0.2

headless() {  # label, seconds of virtual time
  printf '%s end\n' "$2" >"$work/script"
  /usr/bin/time -f "%e %M" -o "$work/time" \
    "$binary" --headless --clock "1993-03-15 12:00:00" --script "$work/script" >/dev/null
  read -r wall kb <"$work/time"
  printf '%-28s wall %6.2f s, peak %5.1f MB\n' "$1" "$wall" "$(awk -v k="$kb" 'BEGIN{print k/1024}')"
}
echo
echo "== headless, the parade running"
headless "one virtual hour" 3600
headless "one virtual day" 86400

echo
echo "== the window under Xvfb"
"$here/realtime_window.sh" "$binary" "${BENCH_SECONDS:-60}"
