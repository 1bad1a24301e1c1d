#!/usr/bin/env bash
# The program compiled to WebAssembly and run by node must write exactly what
# the native build writes over a script that visits every screen: the text
# dumps, the exit status, every screenshot and the data file, byte for byte.
#
# usage: node_files_test.sh NATIVE-DEBTCLOCK WEB-NODE-DEBTCLOCK.JS
set -u
native=${1:?usage: node_files_test.sh NATIVE WEB-JS}
web=${2:?usage: node_files_test.sh NATIVE WEB-JS}
here=$(cd "$(dirname "$0")" && pwd)
script=$here/every_screen.txt
[[ -f $web ]] || { echo "FAIL: no web build at $web (make web)"; exit 1; }
# pako, which the node build deflates its screenshots with.
export NODE_PATH=$here/node_modules

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {  # run DIR COMMAND...: the files of one run in DIR
  mkdir -p "$1"
  (cd "$1" && "${@:2}" --headless --clock "1993-03-15 23:59:30" --script "$script" \
    >dump.txt 2>err.txt; echo "exit status $?" >>dump.txt)
}
run "$work/native" "$native"
run "$work/web" node "$web"

status=0
files=$(cd "$work/native" && ls)
[[ $(cd "$work/web" && ls) == "$files" ]] || {
  echo "FAIL: the runs wrote different files"
  diff <(cd "$work/native" && ls) <(cd "$work/web" && ls)
  status=1
}
for file in $files; do
  if ! cmp -s "$work/native/$file" "$work/web/$file"; then
    echo "FAIL: $file differs"
    [[ $file == *.txt ]] && diff "$work/native/$file" "$work/web/$file" | head -20
    status=1
  fi
done
# Two runs that both failed early would match too.
for file in KORVALDT.DAT s13_done.png; do
  [[ -f $work/native/$file ]] || { echo "FAIL: the native run wrote no $file"; status=1; }
done
[[ $(tail -1 "$work/native/dump.txt") == "exit status 0" ]] ||
  { echo "FAIL: the native run ended with $(tail -1 "$work/native/dump.txt")"; status=1; }
[[ $status -eq 0 ]] && echo "PASS: the same files: $(echo $files)"
exit $status
