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
source "$here/../support/killed_saves.sh"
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

killed_saves_leave_a_record 20 2 "$qemu" "$program"
echo "PASS: under $qemu the program does what the native build does"
