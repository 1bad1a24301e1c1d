#!/usr/bin/env bash
# A cross-built program run under qemu-user: the script over every screen
# writes the same text dumps, screenshots and data file, byte for byte, as
# the native build; saves killed at random moments leave the old record or
# the new one, whole, after every kill, and the next start removes what they
# left beside it.
#
# usage: program_under_qemu.sh NATIVE-DEBTCLOCK CROSS-BUILD-DIR QEMU
set -u
native=$(realpath "${1:?usage: program_under_qemu.sh NATIVE CROSS-BUILD QEMU}")
build=$(cd "${2:?usage: program_under_qemu.sh NATIVE CROSS-BUILD QEMU}" && pwd)
qemu=${3:?usage: program_under_qemu.sh NATIVE CROSS-BUILD QEMU}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/shell_checks.sh"
source "$here/../support/every_screen_runs.sh"
need_tools "$qemu"
program=$build/debtclock
[[ -x $program ]] || fail "no cross build at $program"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clock="1993-03-15 12:00:00"

every_screen_run "$work/native" "$native"
every_screen_run "$work/cross" "$qemu" "$program"
same_run_files "$work/native" "$work/cross" ||
  fail "under $qemu the program writes other files than the native build"
echo "the script over every screen writes the native build's files, byte for byte"

# --- saves killed at random moments --------------------------------------------

old_record=$'600000000000,4300000000000,1.2E+08\r'
new_record=$'483000000000,4217332692117,1.124922E+08\r'
mkdir "$work/data"
printf '%s\n' "$old_record" >"$work/data/KORVALDT.DAT"
# One save a second of the virtual clock, of the built-in figures.
for ((second = 1; second < 3000; ++second)); do
  printf '%s key H\n%s.1 key U\n%s.2 key enter\n%s.3 key enter\n%s.4 key enter\n%s.5 type y\n%s.6 key enter\n' \
    $second $second $second $second $second $second $second
done >"$work/saves.txt"
RANDOM=14
for ((run = 0; run < 20; ++run)); do
  (cd "$work/data" && exec "$qemu" "$program" --headless --clock "$clock" --script "$work/saves.txt" \
    >/dev/null 2>&1) &
  pid=$!
  sleep "0.$((2 + RANDOM % 7))$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [[ -f $work/data/KORVALDT.DAT ]] || fail "a killed save left no data file"
  record=$(cat "$work/data/KORVALDT.DAT")
  [[ $record == "$old_record" || $record == "$new_record" ]] ||
    fail "a killed save left the data file as \"$record\""
  # Beside it at most the one file of the save the kill cut short.
  others=$(cd "$work/data" && ls -A | grep -vx KORVALDT.DAT | grep -cv '^\.KORVALDT\.DAT\.')
  ((others == 0)) || fail "a killed save left beside the data file: $(cd "$work/data" && ls -A)"
done
echo "0.5 key q" >"$work/quit.txt"
(cd "$work/data" && "$qemu" "$program" --headless --clock "$clock" --script "$work/quit.txt" \
  >"$work/quit.log" 2>&1) || fail "the clean start ended with status $?: $(cat "$work/quit.log")"
left=$(cd "$work/data" && ls -A)
[[ $left == KORVALDT.DAT ]] || fail "after the next start the folder holds: $left"
echo "saves killed at random leave a whole record, and the next start removes what they left"
echo "PASS: under $qemu the program does what the native build does"
