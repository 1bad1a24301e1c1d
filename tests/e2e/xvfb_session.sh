# shellcheck shell=bash disable=SC2034 # sets variables its scripts read
# The helpers every script that runs the window under Xvfb needs, kept here
# so that they cannot drift apart. Sourced after the script sets title; it
# makes work and ends xvfb_pid and program_pid however the script exits.

# shellcheck source=../support/shell_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_checks.sh"

running() {  # true while process $1 runs (a zombie has ended)
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [[ -n $state && $state != Z ]]
}

# Sets status to process $1's exit status, or to "" if it still runs after 5 s.
await_end() {
  local _
  status=""
  for _ in $(seq 50); do
    if ! running "$1"; then
      wait "$1"
      status=$?
      return
    fi
    sleep 0.1
  done
}

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
# Also called between runs, so it forgets what it has ended.
stop_all() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  program_pid=""
  xvfb_pid=""
}
trap 'stop_all; rm -rf "$work"' EXIT

# Xvfb picks a free display itself and tells us which on fd 3. A server
# before it may have left its files, which must not be taken for this one's.
start_xvfb() {  # $1: the screen as WIDTHxHEIGHTxDEPTH; the rest go to Xvfb
  local _
  rm -f "$work/display" "$work/Xvfb_screen0"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp "${@:2}" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
  done
  [[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -1 "$work/display")"
}

# --- the window ---------------------------------------------------------------

find_window() {  # the id of the window titled $title, or nothing
  xdotool search --name "$title" 2>/dev/null | head -1
}

# 30 s: a loaded machine, or Wine starting its session, can take many
# seconds over a window that opens in a fraction of one.
await_window() {  # the id of the window titled $title, or nothing after 30 s
  timeout 30 xdotool search --sync --name "$title" 2>/dev/null | head -1
}

# Sets window_x, window_y, window_width and window_height of window $1 on the
# screen, empty where xwininfo cannot tell, and fails as xwininfo does.
window_geometry() {
  local geometry found
  geometry=$(xwininfo -id "$1")
  found=$?
  window_x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")
  window_y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")
  window_width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
  window_height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
  return $found
}

# --- the screen's pixels, off the XWD framebuffer of Xvfb -fbdir --------------

start_xvfb_framebuffer() {  # start_xvfb, keeping the screen in $framebuffer
  start_xvfb "$1" -fbdir "$work" "${@:2}"
  framebuffer="$work/Xvfb_screen0"
  read_header
}

word_at() {  # the big-endian 32-bit header word at byte offset $1
  local b
  read -ra b <<<"$(od -An -tu1 -j "$1" -N 4 "$framebuffer")"
  echo $(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))
}

channel() {  # the bits of $2 under mask $1, shifted down
  local mask=$1 value=$2
  while ((mask && !(mask & 1))); do
    mask=$((mask >> 1))
    value=$((value >> 1))
  done
  echo $((value & mask))
}

read_header() {  # the framebuffer's layout, once per X server
  header_size=$(word_at 0)
  byte_order=$(word_at 28)
  bits_per_pixel=$(word_at 44)
  bytes_per_line=$(word_at 48)
  red_mask=$(word_at 56)
  green_mask=$(word_at 60)
  blue_mask=$(word_at 64)
  pixels_at=$((header_size + $(word_at 76) * 12))
}

screen_pixel() {  # "R G B" of the X screen at ($1, $2)
  local offset=$((pixels_at + $2 * bytes_per_line + $1 * bits_per_pixel / 8))
  local b value=0 i
  read -ra b <<<"$(od -An -tu1 -j "$offset" -N $((bits_per_pixel / 8)) "$framebuffer")"
  if ((byte_order == 0)); then
    for ((i = ${#b[@]} - 1; i >= 0; i--)); do value=$(((value << 8) | b[i])); done
  else
    for ((i = 0; i < ${#b[@]}; i++)); do value=$(((value << 8) | b[i])); done
  fi
  echo "$(channel "$red_mask" "$value") $(channel "$green_mask" "$value") $(channel "$blue_mask" "$value")"
}

# A run that beeped once, at second $3 of its clock: its text dump ($1)
# counts the beep, and its --stats file ($2) has every clock step read,
# none 30 ms late or more: a bell that held the clock up for its 100 ms
# would leave the step that began 55 ms into it some 45 ms late, while a
# loaded machine may be 20 ms late. Sets `late`, the latest step's lateness
# in ms.
check_beep_on_time() {  # check_beep_on_time STDOUT STATS SECOND
  grep -qx -- "--- screen at $3, beeps 1" "$1" ||
    fail "the text dump does not count the beep: $(grep -- '^---' "$1")"
  local skipped
  skipped=$(awk '$1 == "steps_skipped" { print $2 }' "$2")
  late=$(awk '$1 == "max_step_lateness_ms" { print $2 }' "$2")
  [[ $skipped == 0 ]] || fail "$skipped clock steps went unread around the beep"
  awk -v l="$late" 'BEGIN { exit !(l < 30) }' || fail "a clock step was read $late ms late"
}

# Sets `screenshots` to the headless build $1's screenshots, every 0.3 s
# (out of step with the figures' round sums) for $3 s from the clock
# reading $2, with the figures in folder $4: what a picture's every pixel
# that stands still over that span shows.
headless_screenshots() {
  local shot
  screenshots=()
  mkdir -p "$work/shots"
  for ((shot = 1; shot * 3 <= $3 * 10; shot++)); do
    echo "$((shot * 3 / 10)).$((shot * 3 % 10)) screenshot $work/shots/$shot.png"
    screenshots+=("$work/shots/$shot.png")
  done >"$work/shots/script"
  echo "$(($3 + 1)) end" >>"$work/shots/script"
  "$1" --headless --clock "$2" --data-dir "$4" --script "$work/shots/script" >/dev/null ||
    fail "the headless run for the screenshots failed"
}

# Sets `captures` to $2 copies of the screen (XWD, as the framebuffer keeps
# it), a second apart, named $1-N.
capture_screens() {
  local i
  captures=()
  for ((i = 0; i < $2; i++)); do
    ((i > 0)) && sleep 1
    cp "$framebuffer" "$work/$1-$i.xwd"
    captures+=("$work/$1-$i.xwd")
  done
}

# Waits up to 10 s for the screen pixel ($1, $2) to turn the light blue of
# the main screen's upper figure box; false if it does not.
await_figure_box() {
  local _
  for _ in $(seq 100); do
    [[ $(screen_pixel "$1" "$2") == "85 85 255" ]] && return 0
    sleep 0.1
  done
  return 1
}
