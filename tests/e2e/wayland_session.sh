# shellcheck shell=bash disable=SC2034,SC2154 # sets variables its scripts read, reads their clock
# A headless Wayland compositor (sway or cage) for the window's tests. Both
# refuse to run as root, so the compositor, the clock and the tools that
# talk to them run as the user "nobody", in a runtime folder of its own.
# Sourced; it makes work and ends what it started however the script exits.

# shellcheck source-path=SCRIPTDIR source=../support/shell_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_checks.sh"

work=$(mktemp -d)
chmod 0755 "$work"
mkdir -p "$work/runtime" "$work/home"
chown 65534:65534 "$work/runtime" "$work/home"
chmod 0700 "$work/runtime"
compositor_pid=""
program_pid=""
trap '[[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
      [[ -n $compositor_pid ]] && kill "$compositor_pid" 2>/dev/null
      wait 2>/dev/null; rm -rf "$work"' EXIT

# The sanitizers' options go along, but for the leak check: SDL's Wayland
# driver and xkbcommon keep memory for the life of the process, and Mesa's,
# loaded with every SDL window on Wayland, is unloaded before the check can
# name it. The X11 window's tests and the headless ones check for leaks.
[[ -n ${ASAN_OPTIONS:-} ]] && ASAN_OPTIONS+=":detect_leaks=0"

# Becomes the command, run as nobody with the session's environment and no
# X display: started with & it keeps the pid $! names.
exec_as_nobody() {
  cd "$work/home" || exit 1
  exec env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
    ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY=$WAYLAND_DISPLAY} ${SWAYSOCK:+SWAYSOCK=$SWAYSOCK} \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}

# Runs a command as nobody, as above, and waits for it.
as_nobody() { (exec_as_nobody "$@"); }

# nobody may not reach the checkout (under /root, say): the program is
# copied where it may.
copy_program() {  # $1: the program
  cp "$1" "$work/debtclock"
  chmod 0755 "$work/debtclock"
}

# Starts the compositor given (its command line) and waits for its socket;
# sets WAYLAND_DISPLAY.
start_compositor() {
  local _ socket
  exec_as_nobody "$@" >"$work/compositor.log" 2>&1 &
  compositor_pid=$!
  for _ in $(seq 100); do
    socket=$(find "$work/runtime" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' | head -1)
    [[ -n $socket ]] && break
    sleep 0.1
  done
  [[ -n $socket ]] || fail "$1 did not start: $(tail -5 "$work/compositor.log")"
  WAYLAND_DISPLAY=$socket
}

# A capture of the compositor's output, or of the area "X,Y WxH", into
# $work/home, where nobody may write.
capture() {  # $1: file name; $2: area (optional)
  if [[ -n ${2:-} ]]; then
    as_nobody grim -g "$2" "$work/home/$1"
  else
    as_nobody grim "$work/home/$1"
  fi
}

# The headless host's screenshots of the same clock, for comparing.
headless_shots() {  # $1: the program; $2: the script
  printf '%s\n' "$2" >"$work/headless.txt"
  (cd "$work" && "$1" --headless --clock "$clock" --script "$work/headless.txt" >/dev/null) ||
    fail "the headless run failed"
}
