#!/usr/bin/env bash
# Makes the program's icons from its own picture: the Earth as the house view
# leaves it, wound with the rings of homes. The clock runs headless, takes a
# screenshot of that view, and ImageMagick cuts the disc out, makes what lies
# round it transparent and scales it to each size of the icon theme.
#
# usage: make_icons.sh PATH-TO-DEBTCLOCK OUTPUT-DIR   (make icons)
set -euo pipefail

binary=${1:?usage: make_icons.sh PATH-TO-DEBTCLOCK OUTPUT-DIR}
out=${2:?usage: make_icons.sh PATH-TO-DEBTCLOCK OUTPUT-DIR}
# Debian's ImageMagick by its own name, whatever else is called convert.
magick=convert-im6.q16
command -v "$magick" >/dev/null || { echo "$magick is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fixed clock makes the stars, and so the icon, the same on every run. The
# Earth's animation is over well before second 8.
printf '1 key t\n8 screenshot %s\n' "$work/house.png" >"$work/script"
"$binary" --headless --clock "1993-03-15 12:00:00" --script "$work/script" >/dev/null

# The picture rests at (340, 140) and its disc fills columns 4 to 94 and rows
# 5 to 95 of it: 91 pixels across from (344, 145), centred on (45, 45).
"$magick" "$work/house.png" -crop 91x91+344+145 +repage \
  \( -size 91x91 xc:black -fill white -draw "circle 45,45 45,-0.5" \) \
  -alpha off -compose CopyOpacity -composite "$work/earth.png"

# Enlarged three times pixel by pixel first, so that every size is an average
# of whole pixels rather than a blur of them.
for size in 16 32 48 64 128 256; do
  mkdir -p "$out/${size}x${size}"
  "$magick" "$work/earth.png" -filter point -resize 300% -filter box -resize "${size}x${size}" \
    -strip -define png:exclude-chunks=date,time "$out/${size}x${size}/debtclock.png"
done
