#!/usr/bin/env bash
# The Windows build run by Wine must write exactly what the native build
# writes over a script that visits every screen: the text dumps, the exit
# status, every screenshot and the data file, byte for byte; and answer on
# its console and with its exit statuses as the native build does.
#
# usage: identity_under_wine.sh NATIVE-DEBTCLOCK WINDOWS-BUILD
set -u
native=$(realpath "${1:?usage: identity_under_wine.sh NATIVE WINDOWS-BUILD}")
WINDOWS_BUILD=$(cd "${2:?usage: identity_under_wine.sh NATIVE WINDOWS-BUILD}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/shell_checks.sh"
exe=$WINDOWS_BUILD/debtclock.exe
[[ -f $exe ]] || fail "no Windows build at $exe (make windows)"
source "$here/wine_session.sh"
script=$here/../web/every_screen.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run DIR COMMAND...: the files of one run in DIR
  mkdir -p "$1"
  (cd "$1" && "${@:2}" --headless --clock "1993-03-15 23:59:30" --script "$script" \
    >dump.txt 2>err.txt; echo "exit status $?" >>dump.txt)
}
run "$work/native" "$native"
run "$work/windows" wine "$exe"

status=0
files=$(cd "$work/native" && ls)
[[ $(cd "$work/windows" && ls) == "$files" ]] || {
  echo "FAIL: the runs wrote different files"
  diff <(cd "$work/native" && ls) <(cd "$work/windows" && ls)
  status=1
}
for file in $files; do
  if ! cmp -s "$work/native/$file" "$work/windows/$file"; then
    echo "FAIL: $file differs"
    [[ $file == *.txt ]] && diff "$work/native/$file" "$work/windows/$file" | head -20
    status=1
  fi
done
# Two runs that both failed early would match too.
for file in KORVALDT.DAT s13_done.png; do
  [[ -f $work/native/$file ]] || { echo "FAIL: the native run wrote no $file"; status=1; }
done
[[ $(tail -1 "$work/native/dump.txt") == "exit status 0" ]] ||
  { echo "FAIL: the native run ended with $(tail -1 "$work/native/dump.txt")"; status=1; }

# The console's answers, each with its exit status, redirected to a file.
for args in "--version" "--help" "--no-such-option" "--headless --script missing.txt" \
  "--scale 0"; do
  # shellcheck disable=SC2086
  expected=$(cd "$work" && "$native" $args 2>&1; echo "exit status $?")
  # shellcheck disable=SC2086
  actual=$(cd "$work" && wine "$exe" $args 2>&1; echo "exit status $?")
  [[ $actual == "$expected" ]] || {
    echo "FAIL: debtclock $args answers differently under Wine:"
    diff <(echo "$expected") <(echo "$actual") | head -10
    status=1
  }
done
[[ $status -eq 0 ]] && echo "PASS: the same files and answers: $(echo $files)"
exit $status
