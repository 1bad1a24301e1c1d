#!/usr/bin/env bash
# The performance record: the benchmarks of the clock's own code, a virtual
# hour and day headless, a virtual month of every screen, the real-time
# window under Xvfb and on Wayland, the Windows window under Wine, the clock in a
# terminal and the Raspberry Pi's builds under qemu-user. Each measured figure is held
# to its target with PASS or FAIL; the exit status is 1 when any target is
# missed.
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
binary="$build/debtclock"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=()

echo "== code benchmarks"
"$build/bench/debtclock_bench" --benchmark_min_time=0.2 || failed+=("code benchmarks")

verdict() {  # an awk condition that holds when the target is met
  if awk "BEGIN { exit !($1) }"; then echo PASS; else echo FAIL; fi
}

headless() {  # label, seconds of virtual time, most seconds of wall time
  printf '%s end\n' "$2" >"$work/script"
  /usr/bin/time -f "%e %M" -o "$work/time" \
    "$binary" --headless --clock "1993-03-15 12:00:00" --script "$work/script" >/dev/null
  read -r wall kb <"$work/time"
  mb=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
  time_verdict=$(verdict "$wall <= $3")
  memory_verdict=$(verdict "$mb <= 8.0")
  printf '%-18s wall %6.2f s %s (at most %s s), peak %5.1f MB %s (at most 8 MB)\n' \
    "$1" "$wall" "$time_verdict" "$3" "$mb" "$memory_verdict"
  [[ $time_verdict == PASS ]] || failed+=("$1: time")
  [[ $memory_verdict == PASS ]] || failed+=("$1: memory")
}
echo
echo "== headless, the parade running"
headless "one virtual hour" 3600 0.25
headless "one virtual day" 86400 6

echo
echo "== a virtual month of every screen, headless (tests/e2e/long_run_test.cpp)"
DEBTCLOCK_LONG_RUN_DAYS=31 "$build/tests/e2e_tests" --gtest_filter='LongRun.*' --gtest_brief=1 ||
  failed+=("the month run")

echo
echo "== the window under Xvfb"
"$here/realtime_window.sh" "$binary" "${BENCH_SECONDS:-60}" || failed+=("the window")

echo
echo "== the window on Wayland under sway, beside the X11 window under Xvfb"
"$here/realtime_wayland.sh" "$binary" "${BENCH_SECONDS:-60}" || failed+=("the Wayland window")

echo
echo "== in a terminal, over a pseudo-terminal"
"$here/terminal_pty.sh" "$binary" "${BENCH_SECONDS:-60}" || failed+=("the terminal")

echo
echo "== the Windows window under Wine, beside the Linux window"
"$here/windows_under_wine.sh" "$binary" "${WINDOWS_BUILD:-build-windows}" "${BENCH_SECONDS:-60}" ||
  failed+=("the Windows window")

echo
echo "== the web page in chromium, against a plain JavaScript debt clock"
NODE_PATH="$here/../tests/web/node_modules" node "$here/web_page.js" "${WEB_SITE:-build-web/site}" ||
  failed+=("the web page")

echo
echo "== the Raspberry Pi's builds under qemu-user, beside the native one"
"$here/arm_under_qemu.sh" "$build" "${ARM64_BUILD:-build-arm64}" "${ARMHF_BUILD:-build-armhf}" \
  "${BENCH_SECONDS:-30}" || failed+=("the Raspberry Pi's builds")

echo
if ((${#failed[@]} > 0)); then
  printf 'FAIL: %s\n' "${failed[@]}"
  exit 1
fi
echo "PASS: every target met"
