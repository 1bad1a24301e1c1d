#!/usr/bin/env bash
# The Windows build run by Wine must write exactly what the native build
# writes over a script that visits every screen: the text dumps, the exit
# status, every screenshot and the data file, byte for byte; and answer on
# its console and with its exit statuses as the native build does, but for
# its help, which names Windows' folders and only the options it takes; an
# answer the console program could not write (a full disk, a closed output)
# ends with status 3.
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
source "$here/../support/every_screen_runs.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
every_screen_run "$work/native" "$native"
every_screen_run "$work/windows" wine "$exe"
status=0
same_run_files "$work/native" "$work/windows" || status=1
files=$(cd "$work/native" && ls)

# The console's answers, each with its exit status, redirected to a file.
for args in "--version" "--no-such-option" "--headless --script missing.txt" \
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

# The help of this build: Windows' folders and screen saver, and no
# terminal or XScreenSaver hack, which it has not.
help=$(wine "$exe" --help 2>&1)
for wanted in '%APPDATA%\Debt Clock' 'in the current folder' 'PrintScreen is left to Windows' \
  debtclock.scr; do
  [[ $help == *"$wanted"* ]] || { echo "FAIL: the help does not say $wanted: $help"; status=1; }
done
for unwanted in --terminal --xscreensaver-hack XDG xdg-user-dir '~/'; do
  [[ $help != *"$unwanted"* ]] || { echo "FAIL: the help names $unwanted: $help"; status=1; }
done

# The console program's answers to an output that takes nothing.
com=$WINDOWS_BUILD/debtclock.com
for args in --help --version; do
  wine "$com" $args >/dev/full 2>/dev/null
  answer=$?
  ((answer == 3)) || { echo "FAIL: debtclock.com $args to a full disk ends with status $answer, not 3"; status=1; }
  wine "$com" $args >&- 2>/dev/null
  answer=$?
  ((answer == 3)) || { echo "FAIL: debtclock.com $args to a closed output ends with status $answer, not 3"; status=1; }
done
[[ $status -eq 0 ]] && echo "PASS: the same files and answers: $(echo $files)"
exit $status
