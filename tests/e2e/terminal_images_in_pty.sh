#!/usr/bin/env bash
# The clock's images in a pseudo-terminal driven by terminal_images: the
# kitty pieces against the headless screenshots of the same seconds, and Q
# typed while a slow reader holds the output back, with the cell picture
# and with kitty's.
# The figures are kept still (a deficit of 0), so that what changes over
# the run is the year marker's blink alone, which the check leaves out.
set -euo pipefail
binary=$1
images=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '0,4217332692117,112492216\r\n' >KORVALDT.DAT
# Every clock step of the run's first half second, then the rest, still.
shots=()
for t in $(seq 0 0.05 4); do
  printf '%s screenshot shot-%s.png\n' "$t" "$t"
  [[ $t == 0.50 ]] && shots+=(+)
  shots+=("shot-$t.png")
done >headless.txt
"$binary" --headless --clock "1993-03-15 12:00:00" --script headless.txt >/dev/null
printf '4 end\n' >terminal.txt
status=0
"$images" kitty "$binary" terminal.txt "${shots[@]}" || status=1
"$images" slow "$binary" cells || status=1
"$images" slow "$binary" kitty || status=1
"$images" storm "$binary" || status=1
exit $status
