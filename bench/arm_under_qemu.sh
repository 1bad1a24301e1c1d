#!/usr/bin/env bash
# The Raspberry Pi's builds beside the native one, in one run: the binary's
# and the package's sizes, a virtual day headless and the window's share of
# a core at scale 1 under Xvfb, each under qemu-user, with its ratio to the
# native figure. qemu translates every instruction, so a ratio here is
# emulation's cost, not a Pi's speed: the native figures, with each
# architecture's instruction count (callgrind's, under qemu-user too), are
# what to expect of a board's core within a few times.
# Its one target: the emulated window keeps every clock step.
#
# usage: arm_under_qemu.sh NATIVE-BUILD ARM64-BUILD ARMHF-BUILD [SECONDS]   (default 30 s)
set -u
native_build=${1:?usage: arm_under_qemu.sh NATIVE-BUILD ARM64-BUILD ARMHF-BUILD [SECONDS]}
arm64_build=${2:?usage: arm_under_qemu.sh NATIVE-BUILD ARM64-BUILD ARMHF-BUILD [SECONDS]}
armhf_build=${3:?usage: arm_under_qemu.sh NATIVE-BUILD ARM64-BUILD ARMHF-BUILD [SECONDS]}
seconds=${4:-30}
title="U.S. National Debt Clock"
clock="1993-03-15 12:00:00"
# shellcheck source-path=SCRIPTDIR source=../tests/e2e/xvfb_session.sh
source "$(dirname "$0")/../tests/e2e/xvfb_session.sh"
# shellcheck source-path=SCRIPTDIR source=judge.sh
source "$(dirname "$0")/judge.sh"
need_tools Xvfb xdotool qemu-aarch64 qemu-arm dpkg-deb /usr/bin/time
clock_ticks=$(getconf CLK_TCK)

# architecture | build | how it is run
builds=(
  "amd64|$native_build|"
  "arm64|$arm64_build|qemu-aarch64"
  "armhf|$armhf_build|qemu-arm"
)

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

printf '%s end\n' 86400 >"$work/day.txt"
start_xvfb 1024x768x24
declare -A day_s window_pct
printf '  %-6s %10s %10s %12s %14s\n' arch binary package "virtual day" "window, scale 1"
for entry in "${builds[@]}"; do
  IFS='|' read -r arch build runner <<<"$entry"
  # The binary as the package holds it: stripped.
  debs=("$build"/debtclock_*_"$arch".deb)
  [[ -f ${debs[0]} ]] || (cd "$build" && cpack >/dev/null 2>&1)
  debs=("$build"/debtclock_*_"$arch".deb)
  [[ -f ${debs[0]} ]] || fail "no $arch package in $build"
  rm -rf "$work/unpacked" && dpkg -x "${debs[0]}" "$work/unpacked"
  binary_kb=$(($(stat -c %s "$work/unpacked/usr/bin/debtclock") / 1024))
  package_kb=$(($(stat -c %s "${debs[0]}") / 1024))

  # shellcheck disable=SC2086 # no runner natively
  /usr/bin/time -f "%e" -o "$work/time" $runner "$build/debtclock" --headless --clock "$clock" \
    --script "$work/day.txt" >/dev/null
  day_s[$arch]=$(cat "$work/time")

  # shellcheck disable=SC2086
  $runner "$build/debtclock" --clock "$clock" --scale 1 --stats "$work/stats" >/dev/null 2>"$work/stderr" &
  program_pid=$!
  window=$(timeout 30 xdotool search --sync --name "$title" 2>/dev/null | head -1)
  [[ -n $window ]] || fail "no $arch window within 30 s: $(cat "$work/stderr")"
  sleep 3
  before=$(cpu_ticks "$program_pid")
  sleep "$seconds"
  after=$(cpu_ticks "$program_pid")
  window_pct[$arch]=$(awk -v c=$((after - before)) -v t="$clock_ticks" -v s="$seconds" \
    'BEGIN { printf "%.2f", 100 * c / t / s }')
  xdotool key --window "$window" q
  await_end "$program_pid"
  program_pid=""
  skipped=$(awk '$1 == "steps_skipped" { print $2 }' "$work/stats")
  printf '  %-6s %7d KB %7d KB %10.2f s %12s %%\n' "$arch" "$binary_kb" "$package_kb" \
    "${day_s[$arch]}" "${window_pct[$arch]}"
  judge steps "${skipped:-1} == 0" "$arch: ${skipped:-?} clock steps went unread in the window"
done
for arch in arm64 armhf; do
  echo "  $arch under qemu: the virtual day $(awk -v a="${day_s[$arch]}" -v n="${day_s[amd64]}" \
    'BEGIN { printf "%.1f", a / n }') times the native time, the window $(awk \
    -v a="${window_pct[$arch]}" -v n="${window_pct[amd64]}" \
    'BEGIN { if (n > 0) printf "%.1f", a / n; else print "n/a" }') times its share of a core"
done
# Callgrind's count of instructions for a virtual hour headless, each
# architecture's own. Valgrind is built for one architecture, and Debian's
# for another cannot be installed beside the machine's, so its package is
# unpacked into the cross build's tree once; its launcher would exec the tool,
# which qemu-user cannot follow without binfmt, so the tool is started as the
# launcher starts it.
printf '%s end\n' 3600 >"$work/hour.txt"
callgrind_for() {  # architecture, build, runner: callgrind's command line, in $callgrind
  local arch=$1 build=$2 runner=$3 root=$2/valgrind
  callgrind=()
  if [[ -z $runner ]]; then
    if command -v valgrind >/dev/null; then callgrind=(valgrind --tool=callgrind); fi
    return
  fi
  if [[ ! -x $root/usr/bin/valgrind.bin ]]; then
    (cd "$work" && apt-get download "valgrind:$arch" >/dev/null 2>&1) &&
      dpkg -x "$work"/valgrind_*_"$arch".deb "$root" || return
  fi
  callgrind=(env "VALGRIND_LAUNCHER=$root/usr/bin/valgrind.bin" "VALGRIND_LIB=$root/usr/libexec/valgrind"
    "$runner" "$root"/usr/libexec/valgrind/callgrind-*-linux --tool=callgrind)
}
for entry in "${builds[@]}"; do
  IFS='|' read -r arch build runner <<<"$entry"
  callgrind_for "$arch" "$build" "$runner"
  ((${#callgrind[@]} > 0)) || { echo "  $arch: no valgrind for callgrind"; continue; }
  rm -f "$work/callgrind.out"
  "${callgrind[@]}" --callgrind-out-file="$work/callgrind.out" "$build/debtclock" \
    --headless --clock "$clock" --script "$work/hour.txt" >/dev/null 2>"$work/callgrind.log"
  echo "  $arch${runner:+ under $runner}: $(awk '/^summary:/ { printf "%.0f million", $2 / 1e6 }' \
    "$work/callgrind.out" 2>/dev/null) instructions for a virtual hour headless"
done
((failures == 0))
