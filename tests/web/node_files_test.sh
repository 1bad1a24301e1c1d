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
# shellcheck source=../support/every_screen_runs.sh
source "$here/../support/every_screen_runs.sh"
[[ -f $web ]] || { echo "FAIL: no web build at $web (make web)"; exit 1; }
# pako, which the node build deflates its screenshots with.
export NODE_PATH=$here/node_modules

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
every_screen_run "$work/native" "$native"
every_screen_run "$work/web" node "$web"
status=0
same_run_files "$work/native" "$work/web" || status=1
files=$(cd "$work/native" && ls)
[[ $status -eq 0 ]] && echo "PASS: the same files: $(echo $files)"
exit $status
