#!/usr/bin/env bash
# The committed icons (with the window's icon table) are what their generator
# makes from the icon's drawing, and the README's pictures what theirs makes
# from the program as it is now: none was edited by hand, and none shows a
# screen the program no longer draws.
#
# usage: generated_pictures_test.sh PATH-TO-DEBTCLOCK SOURCE-DIR
set -u
binary=${1:?usage: generated_pictures_test.sh PATH-TO-DEBTCLOCK SOURCE-DIR}
source_dir=${2:?usage: generated_pictures_test.sh PATH-TO-DEBTCLOCK SOURCE-DIR}
# shellcheck source-path=SCRIPTDIR source=packaging_checks.sh
source "$(dirname "$0")/packaging_checks.sh"

# generator | what it makes them from | committed folder | committed table, if it makes one |
# what regenerates them
generated=(
  "tools/make_icons.sh|$source_dir/tools/debtclock_icon.txt|packaging/icons|src/hosts/window/window_icon.cpp|make icons"
  "tools/make_screenshots.sh|$binary|docs||make screenshots"
)
for entry in "${generated[@]}"; do
  IFS='|' read -r generator input folder table target <<<"$entry"
  out="$work/${folder//\//_}"
  made_table=${table:+$work/$(basename "$table")}
  # shellcheck disable=SC2086 # no table, no argument
  "$source_dir/$generator" "$input" "$out" $made_table || fail "$generator failed"
  committed=$(cd "$source_dir/$folder" && find . -type f \( -name '*.png' -o -name '*.gif' -o -name '*.ico' \) | LC_ALL=C sort)
  made=$(cd "$out" && find . -type f | LC_ALL=C sort)
  [[ $committed == "$made" ]] ||
    fail "$folder holds other pictures than $generator makes (< committed, > made; run $target):"$'\n'"$(diff <(echo "$committed") <(echo "$made"))"
  while read -r file; do
    cmp -s "$source_dir/$folder/$file" "$out/$file" ||
      fail "$folder/${file#./} is not what $generator makes now; run $target"
  done <<<"$committed"
  if [[ -n $table ]]; then
    cmp -s "$source_dir/$table" "$made_table" || fail "$table is not what $generator makes now; run $target"
  fi
  echo "$folder${table:+ and $table}: as $generator makes them"
done
echo "PASS: the committed pictures are the generators' own"
