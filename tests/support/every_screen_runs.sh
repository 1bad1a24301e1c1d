# shellcheck shell=bash
# The script over every screen (tests/web/every_screen.txt) run by the native
# build and by another build of the program, and the files the two runs
# wrote held to each other byte for byte. Sourced.

every_screen_script="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/web/every_screen.txt"

every_screen_run() {  # every_screen_run DIR COMMAND...: the files of one run in DIR
  mkdir -p "$1"
  (cd "$1" && "${@:2}" --headless --clock "1993-03-15 23:59:30" --script "$every_screen_script" \
    >dump.txt 2>err.txt; echo "exit status $?" >>dump.txt)
}

# Prints each way the run in $2 differs from the native run in $1, and
# whether the native run did all it should; false when anything is wrong.
same_run_files() {
  local native=$1 other=$2 files file wrong=0
  files=$(cd "$native" && ls)
  [[ $(cd "$other" && ls) == "$files" ]] || {
    echo "FAIL: the runs wrote different files"
    diff <(cd "$native" && ls) <(cd "$other" && ls)
    wrong=1
  }
  for file in $files; do
    if ! cmp -s "$native/$file" "$other/$file"; then
      echo "FAIL: $file differs"
      [[ $file == *.txt ]] && diff "$native/$file" "$other/$file" | head -20
      wrong=1
    fi
  done
  # Two runs that both failed early would match too.
  for file in KORVALDT.DAT s13_done.png; do
    [[ -f $native/$file ]] || { echo "FAIL: the native run wrote no $file"; wrong=1; }
  done
  [[ $(tail -1 "$native/dump.txt") == "exit status 0" ]] ||
    { echo "FAIL: the native run ended with $(tail -1 "$native/dump.txt")"; wrong=1; }
  return $wrong
}
