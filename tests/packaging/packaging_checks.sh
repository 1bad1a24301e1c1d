# shellcheck shell=bash
# What the packaging tests share: failing, a scratch folder, and the check
# that a binary taken out of an installed tree or a package runs headless
# exactly as the one just built does. Sourced; it sets work.

# shellcheck source=../support/shell_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/shell_checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The main screen as text and as a screenshot, from binary $1 run in an empty
# folder of its own (named $2), so that no data file is found.
run_headless() {
  mkdir -p "$work/$2"
  printf '1 text\n1 screenshot shot.png\n' >"$work/$2/script"
  (cd "$work/$2" && "$1" --headless --clock "1993-03-15 12:00:00" --script script >text 2>errors) ||
    fail "$1 ended with status $? headless: $(cat "$work/$2/errors")"
}

# Binary $1 shows what the built binary $2 shows.
runs_like_built() {
  run_headless "$1" installed
  run_headless "$2" built
  grep -q "U.S. NATIONAL DEBT - 1993" "$work/installed/text" ||
    fail "$1 does not show the main screen: $(head -5 "$work/installed/text")"
  cmp -s "$work/installed/text" "$work/built/text" || fail "$1 shows other text than $2"
  cmp -s "$work/installed/shot.png" "$work/built/shot.png" ||
    fail "$1 makes another screenshot than $2"
  [[ -s $work/installed/errors ]] && fail "$1 said: $(cat "$work/installed/errors")"
  return 0
}
