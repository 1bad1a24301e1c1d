#!/usr/bin/env bash
# Kills saves written in place, and counts what they leave. The data file
# sits in a directory the user (nobody) may not write, so each save goes over
# it in place; the runs save a short and a long record in turn and are killed
# with SIGKILL at a random moment 5 to 45 ms after they start. After each
# kill the file is one of: the long record, the short record, either of them
# followed by the end-of-file mark and perhaps an old tail (which the reader
# takes as that record), or anything else (which it would not).
# Run as root, which makes the user's files.
#
# usage: tools/kill_saves_in_place.sh PATH-TO-DEBTCLOCK [KILLS]
set -u
binary=$(realpath "${1:?usage: kill_saves_in_place.sh PATH-TO-DEBTCLOCK [KILLS]}")
kills=${2:-1000}
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 0755 "$work"
mkdir "$work/locked"
long=$'600000000000,4300000000000,1.2E+08\r'
for second in $(seq 3000); do
  if ((second % 2)); then figures=(1 2 3); else figures=(4300000000000 600000000000 120000000); fi
  printf '%s key H\n%s.1 key U\n' "$second" "$second"
  printf '%s.2 type %s\n%s.25 key enter\n' "$second" "${figures[0]}" "$second"
  printf '%s.3 type %s\n%s.35 key enter\n' "$second" "${figures[1]}" "$second"
  printf '%s.4 type %s\n%s.45 key enter\n' "$second" "${figures[2]}" "$second"
  printf '%s.5 type y\n%s.6 key enter\n' "$second" "$second"
done >"$work/script.txt"
data=$work/locked/KORVALDT.DAT
printf '%s\n' "$long" >"$data"
chmod 0666 "$data"
chmod 0555 "$work/locked"
declare -A left=()
for _ in $(seq "$kills"); do
  (cd "$work/locked" && exec setpriv --reuid=65534 --regid=65534 --clear-groups "$binary" \
    --headless --clock "1993-03-15 12:00:00" --script "$work/script.txt" >/dev/null 2>&1) &
  pid=$!
  sleep "$(printf '0.%03d' $((5 + RANDOM % 41)))"
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  # The file as cat -v shows it, and what the reader takes: all that comes
  # before the end-of-file mark (^Z).
  shown=$(cat -v "$data" && echo .)
  shown=${shown%.}
  taken=${shown%%^Z*}
  after=""
  if [[ $taken != "$shown" ]]; then
    after=" and the mark"
    [[ -n ${shown#*^Z} ]] && after=", the mark and the old tail"
  fi
  case $taken in
    "${long%$'\r'}^M"$'\n') kind="the long record$after" ;;
    [0-9],[0-9],[0-9]^M$'\n') kind="the short record$after" ;;
    *) kind="anything else: $shown" after="" ;;
  esac
  [[ -n $after ]] && kind+=" (read as that record)"
  left[$kind]=$((${left[$kind]:-0} + 1))
  [[ $(ls -A "$work/locked") == KORVALDT.DAT ]] || left["another name in the directory"]=$((${left["another name in the directory"]:-0} + 1))
done
echo "$kills kills of saves in place:"
for kind in "${!left[@]}"; do printf '  %5d  %s\n' "${left[$kind]}" "$kind"; done | sort -rn
