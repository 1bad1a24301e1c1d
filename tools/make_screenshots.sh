#!/usr/bin/env bash
# Makes the pictures the README shows: the program runs headless from a fixed
# clock reading, each scene is one script, and the screenshots are its own.
# ImageMagick joins the parade's frames into an animated GIF.
#
# usage: make_screenshots.sh PATH-TO-DEBTCLOCK OUTPUT-DIR   (make screenshots)
set -euo pipefail

binary=$(realpath "${1:?usage: make_screenshots.sh PATH-TO-DEBTCLOCK OUTPUT-DIR}")
mkdir -p "${2:?usage: make_screenshots.sh PATH-TO-DEBTCLOCK OUTPUT-DIR}"
out=$(realpath "$2")
magick=convert-im6.q16  # Debian's ImageMagick by its own name
command -v "$magick" >/dev/null || { echo "$magick is not installed" >&2; exit 1; }

# Runs in an empty folder, so a data file lying about cannot change the figures.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # $1: the script's name; the script's lines on standard input
  cat >"$work/$1"
  (cd "$work" && "$binary" --headless --clock "1993-03-15 12:00:00" --script "$1" >/dev/null)
}

# At second 39 the second pass has placed eighteen cars beside the first
# pass's figures.
run main-screen <<<"39 screenshot $out/main-screen.png"
run house-view <<<"1 key t
8 screenshot $out/house-view.png"
# Help and the dialog over a parade half way through its pass; the dialog
# in the middle of an entry.
run help-screen <<<"12 key h
13 screenshot $out/help-screen.png"
run update-dialog <<<"12 key h
13 key u
14 type 43500
15 screenshot $out/update-dialog.png"
run background-page <<<"1 key h
2 key b
3 screenshot $out/background-page.png"

# One whole pass of the parade, a frame every half second, shown in real time.
for ((i = 1; i <= 42; i++)); do
  echo "$((i / 2)).$((i % 2 * 5)) screenshot frame$((100 + i)).png"
done | run parade
"$magick" -delay 50 -loop 0 "$work"/frame*.png -layers Optimize "$out/parade.gif"

# The main screen in a terminal of 80 x 30, in UTF-8 and 24-bit colour: the
# same moment's screenshot through the terminal host's frame writer, its
# bytes played on a terminal and rendered.
"$(dirname "$binary")/terminal_capture" "$out/main-screen.png" "$out/terminal-main-screen.png"
