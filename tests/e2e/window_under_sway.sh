#!/usr/bin/env bash
# The window on a Wayland desktop with no X display: sway, headless, on a
# 1920 x 1080 output, the window floating as on a desktop.
#   - it is a native xdg-shell window whose app id is the menu entry's, and
#     the compositor is told its minimum size;
#   - grim's captures show the headless host's pixels exactly, at scale 1 in
#     the window and at scale 2 in full screen between black bars (every
#     pixel that does not change from 2 s to 20 s);
#   - Alt+Enter goes full screen and back, H shows the help screen and Q
#     ends the clock with status 0, the keys typed by wtype;
#   - with WAYLAND_DISPLAY naming no socket: one line with the reason, 1;
#   - opened on a second, smaller output, it takes the scale that fits there,
#     and started in full screen it fills that output;
#   - on an output of scale 2 its picture's buffers are at buffer scale 2,
#     the output's own pixels, and grim's capture of them is the headless
#     host's at scale 2.
#
# usage: window_under_sway.sh PATH-TO-DEBTCLOCK PATH-TO-STEADY_PIXELS
set -u

binary=$(realpath "${1:?usage: window_under_sway.sh PATH-TO-DEBTCLOCK PATH-TO-STEADY_PIXELS}")
steady_pixels=$(realpath "${2:?usage: window_under_sway.sh PATH-TO-DEBTCLOCK PATH-TO-STEADY_PIXELS}")
clock="1993-03-15 12:00:00"
# shellcheck source-path=SCRIPTDIR source=wayland_session.sh
source "$(dirname "$0")/wayland_session.sh"
need_tools sway swaymsg grim wtype jq setpriv
copy_program "$binary"

# No compositor behind the name: the reason, in one line.
said=$(as_nobody env WAYLAND_DISPLAY=wayland-none "$work/debtclock" --clock "$clock" \
  2>&1 >/dev/null </dev/null)
status=$?
[[ $status == 1 && $(wc -l <<<"$said") == 1 && $said == *"WAYLAND_DISPLAY=wayland-none"* &&
  $said == *"DISPLAY unset"* ]] ||
  fail "with no Wayland socket it said (status $status): $said"
echo "no Wayland socket: one line with the reason"

# The main screen every half second from 2 s to 20 s: a pixel steady in all
# of them does not change over that time (the figures' last digits do).
main_shots=()
script=""
for tenths in $(seq 20 5 200); do
  main_shots+=("$work/main$tenths.png")
  script+="$((tenths / 10)).$((tenths % 10)) screenshot main$tenths.png"$'\n'
done
headless_shots "$binary" "${script}20.5 key h
21.5 screenshot help21.png
23.5 screenshot help23.png
23.5 end"

cat >"$work/sway.conf" <<'EOF'
output HEADLESS-1 resolution 1920x1080
default_border none
for_window [app_id="debtclock"] floating enable
EOF
chmod 0644 "$work/sway.conf"
start_compositor sway -c "$work/sway.conf"
SWAYSOCK=$(find "$work/runtime" -maxdepth 1 -name 'sway-ipc.*' -type s | head -1)
for _ in $(seq 50); do
  [[ -n $SWAYSOCK ]] && break
  sleep 0.1
  SWAYSOCK=$(find "$work/runtime" -maxdepth 1 -name 'sway-ipc.*' -type s | head -1)
done

# "shell fullscreen x y width height" of the clock's window; false until
# there is one.
window_state() {
  local state
  state=$(as_nobody swaymsg -t get_tree | jq -r '.. | objects | select(.app_id? == "debtclock") |
    "\(.shell) \(.fullscreen_mode) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"' | head -1)
  [[ -n $state ]] && echo "$state"
}

# The compositor is told the window's minimum size, which keeps a user's
# resizing from shrinking the picture; libwayland's log of the requests
# shows it.
exec_as_nobody env WAYLAND_DEBUG=client "$work/debtclock" --clock "$clock" --scale 1 \
  2>"$work/home/requests" &
program_pid=$!
for _ in $(seq 50); do
  grep -q 'set_min_size(640, 480)' "$work/home/requests" && break
  sleep 0.1
done
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""
grep -q 'xdg_toplevel@[0-9]*\.set_min_size(640, 480)' "$work/home/requests" ||
  fail "the compositor was not told the minimum size: $(grep -m 3 'xdg_toplevel' "$work/home/requests")"
echo "the minimum size, 640 x 480, told to the compositor"

started=$(date +%s%N)
exec_as_nobody "$work/debtclock" --clock "$clock" --scale 1 2>"$work/home/stderr" &
program_pid=$!
state=""
for _ in $(seq 50); do
  state=$(window_state) && break
  sleep 0.1
done
[[ -n $state ]] || fail "no window of app id debtclock: $(cat "$work/home/stderr")"
read -r shell full x y w h <<<"$state"
[[ $shell == xdg_shell && $full == 0 && $w == 640 && $h == 480 ]] ||
  fail "the window is not a native 640 x 480 xdg-shell window: $state"
echo "a native xdg-shell window, app id debtclock"

# Each wtype is a new virtual keyboard; a pause lets its keymap reach the
# window before the keys do.
type_keys() { as_nobody wtype -s 200 "$@"; }

sleep_until() {  # $1: seconds since the clock started
  local now
  now=$((($(date +%s%N) - started) / 1000000))
  ((now < $1 * 1000)) && sleep "$(awk -v ms=$(($1 * 1000 - now)) 'BEGIN { print ms / 1000 }')"
}
same_as_headless() {  # $1: capture; $2 $3 $4: X Y SCALE; the rest: options
  "$steady_pixels" "${@:5}" "$work/home/$1" "$2" "$3" "$4" "${main_shots[@]}" >"$work/compared.txt" ||
    fail "$1 differs from the headless host's screenshots: $(cat "$work/compared.txt")"
}

sleep_until 3
capture window3.png "$x,$y ${w}x$h"
same_as_headless window3.png 0 0 1
echo "the window at scale 1 shows the headless pixels"

type_keys -M alt -k Return -m alt
for _ in $(seq 30); do
  read -r _ full _ _ w h < <(window_state)
  [[ $full == 1 && $w == 1920 ]] && break
  sleep 0.1
done
[[ $full == 1 ]] || fail "Alt+Enter did not go full screen: $(window_state)"
sleep 1
capture full.png
# Scale 2 in 1920 x 1080: 1280 x 960, centred.
same_as_headless full.png 320 60 2
echo "full screen: scale 2 between black bars"

type_keys -M alt -k Return -m alt
for _ in $(seq 30); do
  read -r _ full x y w h < <(window_state)
  [[ $full == 0 && $w == 640 ]] && break
  sleep 0.1
done
[[ $full == 0 && $w == 640 && $h == 480 ]] || fail "Alt+Enter did not come back: $(window_state)"
sleep_until 18
# The window's first frame at its old size may come a moment after sway has
# given it back that size.
for _ in $(seq 12); do
  capture window18.png "$x,$y ${w}x$h"
  "$steady_pixels" "$work/home/window18.png" 0 0 1 "${main_shots[@]}" >/dev/null && break
  sleep 0.25
done
same_as_headless window18.png 0 0 1
echo "back in the window, the same pixels"

sleep_until 21
type_keys h
# The help's text, below the figure boxes, within a few seconds.
clock_shots=("${main_shots[@]}")
main_shots=("$work/help21.png" "$work/help23.png")
for _ in $(seq 20); do
  sleep 0.25
  capture help.png "$x,$y ${w}x$h"
  "$steady_pixels" --rows 330 460 "$work/home/help.png" 0 0 1 "${main_shots[@]}" >/dev/null && break
done
same_as_headless help.png 0 0 1 --rows 330 460
echo "H: the help screen"

# Any key leaves the help screen.
type_keys -k space
sleep 1
type_keys q
status=""
for _ in $(seq 50); do
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    status=$?
    break
  fi
  sleep 0.1
done
program_pid=""
[[ $status == 0 ]] || fail "Q ended with status '$status': $(cat "$work/home/stderr")"
echo "Q: status 0"

# A second, smaller output, in use: the compositor puts the window there,
# and it opens at the scale that fits that output, not the first one's.
if ! as_nobody swaymsg create_output >/dev/null ||
  ! as_nobody swaymsg output HEADLESS-2 resolution 800x600 position 1920 0 >/dev/null ||
  ! as_nobody swaymsg focus output HEADLESS-2 >/dev/null; then
  fail "sway made no second output"
fi
exec_as_nobody "$work/debtclock" --clock "$clock" 2>"$work/home/stderr" &
program_pid=$!
placed=""
for _ in $(seq 50); do
  sleep 0.1
  placed=$(as_nobody swaymsg -t get_tree | jq -r '.. | objects | select(.type? == "output") |
    .name as $output | .. | objects | select(.app_id? == "debtclock") |
    "\($output) \(.geometry.width)x\(.geometry.height)"' | head -1)
  [[ $placed == "HEADLESS-2 640x480" ]] && break
done
[[ $placed == "HEADLESS-2 640x480" ]] ||
  fail "on the 800 x 600 output the window is not 640 x 480: $placed"
echo "on a second, smaller output: the scale that fits it"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""

# Started in full screen, it fills the output the compositor puts it on,
# not the first one.
exec_as_nobody "$work/debtclock" --clock "$clock" --fullscreen 2>"$work/home/stderr" &
program_pid=$!
for _ in $(seq 50); do
  sleep 0.1
  placed=$(as_nobody swaymsg -t get_tree | jq -r '.. | objects | select(.type? == "output") |
    .name as $output | .. | objects | select(.app_id? == "debtclock") |
    "\($output) \(.fullscreen_mode) \(.rect.width)x\(.rect.height)"' | head -1)
  [[ $placed == "HEADLESS-2 1 800x600" ]] && break
done
[[ $placed == "HEADLESS-2 1 800x600" ]] ||
  fail "started in full screen with the second output in use, it is not full screen there: $placed"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""
echo "--fullscreen: full screen on the output in use"

# The first output at scale 2, 960 x 540 in the desktop's units: a window
# of 640 x 480 units holds the picture at scale 2 in the output's pixels.
# Sway enlarges a buffer of scale 1 by whole pixels, which a capture alone
# would not tell from a buffer of scale 2: libwayland's log shows which.
if ! as_nobody swaymsg output HEADLESS-1 scale 2 >/dev/null ||
  ! as_nobody swaymsg focus output HEADLESS-1 >/dev/null; then
  fail "sway did not set the output's scale"
fi
started=$(date +%s%N)
exec_as_nobody env WAYLAND_DEBUG=client "$work/debtclock" --clock "$clock" --scale 1 \
  2>"$work/home/requests" &
program_pid=$!
for _ in $(seq 50); do
  read -r _ full x y w h < <(window_state) && [[ $w == 640 ]] && break
  sleep 0.1
done
[[ $w == 640 && $h == 480 ]] || fail "on the scale 2 output the window is not 640 x 480: $(window_state)"
main_shots=("${clock_shots[@]}")
sleep_until 3
capture scaled.png "$x,$y ${w}x$h"
same_as_headless scaled.png 0 0 2
grep -q 'wl_surface@[0-9]*\.set_buffer_scale(2)' "$work/home/requests" ||
  fail "no buffer at scale 2: $(grep -m 3 'set_buffer_scale' "$work/home/requests")"
grep -q 'wl_shm_pool@[0-9]*\.create_buffer(new id wl_buffer@[0-9]*, 0, 1280, 960, 5120' \
  "$work/home/requests" ||
  fail "no buffer of 1280 x 960 pixels: $(grep -m 3 'create_buffer' "$work/home/requests")"
echo "on an output of scale 2: buffers of its pixels, the headless pixels at scale 2"
echo PASS
