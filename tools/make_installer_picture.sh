#!/usr/bin/env bash
# Makes the picture of the Windows installer's last page (164 x 314, the
# size that page shows unscaled, a 24-bit bitmap as the installer tool
# takes it) from the program's own pictures: the icon enlarged by a whole
# factor, over a part of the main screen's chart at its own pixels, on the
# screen's black.
#
# usage: make_installer_picture.sh ICON-128 MAIN-SCREEN.png OUTPUT.bmp   (make screenshots)
set -euo pipefail

usage="usage: make_installer_picture.sh ICON-128 MAIN-SCREEN.png OUTPUT.bmp"
icon=${1:?$usage}
screen=${2:?$usage}
out=${3:?$usage}
# Debian's ImageMagick by its own name, whatever else is called convert.
magick=convert-im6.q16
command -v "$magick" >/dev/null || { echo "$magick is not installed" >&2; exit 1; }

# The chart's right half: the bars of the last years, the worst case on top.
"$magick" -size 164x314 xc:black \
  "$icon" -geometry +18+16 -composite \
  \( "$screen" -crop 164x150+86+292 +repage \) -geometry +0+160 -composite \
  -type TrueColor -strip "BMP3:$out"
