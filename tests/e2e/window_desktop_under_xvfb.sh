#!/usr/bin/env bash
# The window as a person at a desktop, or a wall display, expects it, under
# Xvfb with no window manager:
#   - it carries the program's icon;
#   - PrintScreen writes a dated PNG into the user's pictures folder with the
#     same bytes as a scripted screenshot of that moment, and the title says
#     where for five seconds; F11 and
#     Alt+Enter switch full screen; none of them reaches the program (the
#     help screen, which any key leaves, stays);
#   - full screen covers the screen, and the pointer hides after two seconds
#     still and shows again when moved; in a window it never hides;
#   - whatever the window's size, the picture stands in whole multiples
#     between black bars;
#   - --fullscreen covers the screen from the start and follows it when
#     xrandr resizes it;
#   - a --scale the screen has no room for falls back to the largest that
#     fits, with a line that says so, and a window made smaller than
#     640 x 480 grows back to it;
#   - with a window manager (openbox) full screen is the window manager's,
#     and F11 asks it for full screen and back.
#
# usage: window_desktop_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-POINTER_SHOWN
set -u

binary=$(realpath "${1:?usage: window_desktop_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-POINTER_SHOWN}")
pointer_shown=${2:?usage: window_desktop_under_xvfb.sh PATH-TO-DEBTCLOCK PATH-TO-POINTER_SHOWN}
title="U.S. National Debt Clock"
# shellcheck source-path=SCRIPTDIR source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
[[ -x $binary ]] || fail "no program at $binary"
need_tools Xvfb xdotool xwininfo xprop xrandr od cmp timeout openbox

# Without -noreset the server would forget xrandr's new mode as soon as
# xrandr, its only client then, leaves.
start_xvfb_framebuffer 1920x1080x24 -noreset
echo "Xvfb on $DISPLAY"

# Fails unless window $window is $1 within 3 s: WIDTHxHEIGHT wherever it is,
# or WIDTHxHEIGHT+X+Y there. $2 says when.
window_is() {
  local _ seen
  for _ in $(seq 30); do
    window_geometry "$window"
    seen=${window_width}x${window_height}
    [[ $1 == *+* ]] && seen+=+${window_x}+${window_y}
    [[ $seen == "$1" ]] && return 0
    sleep 0.1
  done
  fail "$2: the window is $seen, not $1"
}

# The picture at whole-number scale $1 from ($2, $3) on the screen: two
# pixels of the upper figure box, and black beside and above the picture
# where the bars are.
picture_at() {  # scale x y what
  local s=$1 x=$2 y=$3 entry px py expected actual
  for entry in "24 60 85 85 255" "34 70 255 85 255" "639 479 0 0 0"; do
    read -r px py expected <<<"$entry"
    actual=$(screen_pixel $((x + px * s + s - 1)) $((y + py * s + s - 1)))
    [[ $actual == "$expected" ]] || fail "$4: pixel ($px,$py) of the picture at scale $s from ($x,$y) shows $actual, not $expected"
  done
  ((x > 0)) && { [[ $(screen_pixel $((x - 1)) $((y + 60 * s))) == "0 0 0" ]] || fail "$4: the bar left of the picture is not black"; }
  ((y > 0)) && { [[ $(screen_pixel $((x + 24 * s)) $((y - 1))) == "0 0 0" ]] || fail "$4: the bar above the picture is not black"; }
  return 0
}

settled_picture_at() {  # as picture_at, retried for up to 3 s while the window redraws
  local _
  for _ in $(seq 30); do
    (picture_at "$@") 2>/dev/null && return 0
    sleep 0.1
  done
  picture_at "$@"
}

# --- a window: icon, PrintScreen, F11, Alt+Enter, the pointer, resizing -------
mkdir "$work/run"
# A home whose pictures folder has a name of its own, as xdg-user-dirs
# gives it in another language.
mkdir -p "$work/home/.config" "$work/home/Bilder"
# shellcheck disable=SC2016 # $HOME as the file writes it, for the clock to read
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$work/home/.config/user-dirs.dirs"
# The help screen stands still (the clock loop waits for its key), so a
# screenshot taken any time after second 2 shows what the one at 2 shows. A
# text dump every second tells which screen is shown at the end.
{
  printf '1 key h\n2 screenshot scripted.png\n'
  for ((i = 3; i <= 300; i++)); do echo "$i text"; done
} >"$work/run/script"
(cd "$work/run" && HOME=$work/home XDG_CONFIG_HOME='' exec "$binary" --clock "1993-03-15 12:00:00" --scale 1 --script script >stdout 2>stderr) &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window: $(cat "$work/run/stderr")"

icon=$(xprop -id "$window" -notype 32c _NET_WM_ICON)
[[ $icon == "_NET_WM_ICON = 32, 32, "* ]] || fail "the window has no 32 x 32 icon: ${icon:0:80}"
(($(tr ',' '\n' <<<"$icon" | wc -l) == 2 + 32 * 32)) || fail "the window's icon is not 32 x 32 pixels"
echo "the window shows the program's 32 x 32 icon"
window_is 640x480+640+300 "at scale 1"

sleep 3
before=$(date +%Y-%m-%d-%H%M%S)
xdotool key --window "$window" Print
shots=()
for _ in $(seq 30); do
  shopt -s nullglob
  shots=("$work"/home/Bilder/debtclock-*.png "$work"/run/debtclock-*.png)
  shopt -u nullglob
  ((${#shots[@]})) && break
  sleep 0.1
done
after=$(date +%Y-%m-%d-%H%M%S)
((${#shots[@]} == 1)) || fail "PrintScreen wrote ${#shots[@]} files: ${shots[*]}"
[[ ${shots[0]} == "$work/home/Bilder/"* ]] || fail "PrintScreen wrote ${shots[0]}, not into the pictures folder"
name=$(basename "${shots[0]}" .png)
stamp=${name#debtclock-}
[[ $stamp =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}-[0-9]{6}$ && ! $stamp < $before && ! $stamp > $after ]] ||
  fail "PrintScreen's file $name is not named by the date and time it was taken ($before to $after)"
cmp -s "${shots[0]}" "$work/run/scripted.png" || fail "PrintScreen's picture differs from a scripted screenshot of the same screen"
echo "PrintScreen wrote $name.png, byte for byte a screenshot of the screen"
title_is() {  # fails unless the window's title is $1 within 3 s; $2 says when
  local _ seen
  for _ in $(seq 30); do
    seen=$(xprop -id "$window" -notype _NET_WM_NAME 2>/dev/null)
    [[ $seen == "_NET_WM_NAME = \"$1\"" ]] && return 0
    sleep 0.1
  done
  fail "$2: the title is ${seen#_NET_WM_NAME = }, not \"$1\""
}
title_is "$title - screenshot saved: ${shots[0]}" "after PrintScreen"
echo "the title says where the picture went"

# True once the pointer is $1 (shown or hidden), polled for up to $2 s: the
# hide comes 2 s after the last move, as the program counts them, which a
# loaded machine may deliver late.
pointer_becomes() {
  local _
  for _ in $(seq $(($2 * 10))); do
    [[ $("$pointer_shown") == "$1" ]] && return 0
    sleep 0.1
  done
  return 1
}

xdotool mousemove 700 400
sleep 3.5
[[ $("$pointer_shown") == shown ]] || fail "the pointer hides in a window"

xdotool key --window "$window" F11
window_is 1920x1080+0+0 "after F11"
settled_picture_at 2 320 60 "full screen"
xdotool mousemove 800 400
pointer_becomes shown 1 || fail "the pointer is hidden just after moving in full screen"
pointer_becomes hidden 6 || fail "the pointer still shows after 6 s still in full screen"
xdotool mousemove 810 400
pointer_becomes shown 1 || fail "the pointer stays hidden when moved"
echo "F11 covers the screen; the pointer hides after 2 s still and shows when moved"

xdotool key --window "$window" alt+Return
window_is 640x480+640+300 "after Alt+Enter"
echo "Alt+Enter gives the window back"
# More than five seconds after the PrintScreen the title is the clock's own.
title_is "$title" "6 s after PrintScreen"
echo "the title is the clock's own again"

# size | scale and place of the picture in the window
sizes=(
  "1000x700|1 180 110"
  "1300x1000|2 10 20"
  "1919x500|1 639 10"
)
for entry in "${sizes[@]}"; do
  size=${entry%%|*}
  read -r scale dx dy <<<"${entry#*|}"
  xdotool windowsize "$window" "${size%x*}" "${size#*x}"
  window_is "${size}+640+300" "resized to $size"
  settled_picture_at "$scale" $((640 + dx)) $((300 + dy)) "resized to $size"
  echo "at $size the picture stands at scale $scale between black bars"
done

sleep 1
kill -TERM "$program_pid"
await_end "$program_pid"
[[ $status == 0 ]] || fail "the program ended with status ${status:-running} after SIGTERM: $(cat "$work/run/stderr")"
program_pid=""
last_screen=$(awk '/^--- screen at / { n = 0; next } { row[++n] = $0; if (n == 30) for (i = 1; i <= 30; i++) last[i] = row[i] }
  END { for (i = 1; i <= 30; i++) print last[i] }' "$work/run/stdout")
grep -q "Press any key to continue." <<<"$last_screen" ||
  fail "a key of the window's own reached the program: the help screen is gone:"$'\n'"$last_screen"
echo "the help screen stayed: PrintScreen, F11 and Alt+Enter never reached the program"

# --- --fullscreen with no window manager, and xrandr ---------------------------
xrandr --newmode wall1024 63.5 1024 1072 1176 1328 768 771 775 798 -hsync +vsync
xrandr --addmode screen wall1024
"$binary" --clock "1993-03-15 12:00:00" --fullscreen >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window with --fullscreen: $(cat "$work/stderr")"
window_is 1920x1080+0+0 "--fullscreen"
settled_picture_at 2 320 60 "--fullscreen"
xrandr --output screen --mode wall1024 || fail "xrandr cannot resize the screen"
window_is 1024x768+0+0 "after xrandr to 1024x768"
read_header
settled_picture_at 1 192 144 "after xrandr to 1024x768"
xrandr --output screen --mode 1920x1080
window_is 1920x1080+0+0 "after xrandr back to 1920x1080"
read_header
settled_picture_at 2 320 60 "after xrandr back"
running "$program_pid" || fail "the program ended while the screen was resized"
echo "--fullscreen covers the screen and follows xrandr"
kill "$program_pid"
await_end "$program_pid"
program_pid=""

# --- a scale the screen has no room for, and a window made too small ----------
xrandr --newmode desk1280 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
xrandr --addmode screen desk1280
xrandr --output screen --mode desk1280 || fail "xrandr cannot resize the screen"
"$binary" --clock "1993-03-15 12:00:00" --scale 3 >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window with --scale 3: $(cat "$work/stderr")"
window_is 1280x960+0+32 "--scale 3 on a 1280 x 1024 screen"
[[ $(cat "$work/stderr") == "debtclock: --scale 3 does not fit the screen's 1280 x 1024; using --scale 2" ]] ||
  fail "--scale 3 on a 1280 x 1024 screen said: $(cat "$work/stderr")"
echo "--scale 3 on a 1280 x 1024 screen opens at scale 2, whole on the screen, and says so"
xdotool windowsize "$window" 500 400
window_is 640x480+0+32 "made 500 x 400"
settled_picture_at 1 0 32 "made 500 x 400"
echo "a window made 500 x 400 grows back to 640 x 480"
kill "$program_pid"
await_end "$program_pid"
program_pid=""
xrandr --output screen --mode 1920x1080

# --- with a window manager: full screen is the window manager's to give -------
# It ends by itself when the X server does, should the script fail first.
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start"
"$binary" --clock "1993-03-15 12:00:00" --scale 1 >"$work/stdout" 2>"$work/stderr" &
program_pid=$!
window=$(await_window)
[[ -n $window ]] || fail "no window under openbox: $(cat "$work/stderr")"
window_is 640x480 "under openbox"
xdotool key --window "$window" F11
window_is 1920x1080+0+0 "F11 under openbox"
settled_picture_at 2 320 60 "F11 under openbox"
xdotool key --window "$window" F11
window_is 640x480 "F11 again under openbox"
echo "under a window manager F11 asks it for full screen and back"
kill "$wm_pid"

echo "PASS: icon, PrintScreen, full screen, pointer, scaling and resizing as a desktop expects"
