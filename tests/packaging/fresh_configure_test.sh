#!/usr/bin/env bash
# The first `make run` in a fresh clone configures the program's tree
# without a word from CMake: every variable the presets give is one the
# project takes, with the tests built or not.
#
# usage: fresh_configure_test.sh SOURCE-DIR
set -u
source_dir=${1:?usage: fresh_configure_test.sh SOURCE-DIR}
# shellcheck source-path=SCRIPTDIR source=../support/shell_checks.sh
source "$(dirname "$0")/../support/shell_checks.sh"
need_tools git cmake make

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The files a clone would have: those git keeps, as they are now.
git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
  (cd "$source_dir" && xargs -0 cp --parents -t "$work" 2>/dev/null)
[[ -f $work/Makefile ]] || fail "no source tree copied from $source_dir"

# The configure step of `make run`, as the Makefile has it.
configure=$(make -s -n -C "$work" program | grep '^cmake --preset' | head -1)
[[ -n $configure ]] || fail "the Makefile's program target configures nothing"
configure=${configure%%>*}
(cd "$work" && eval "$configure") >"$work/configure.log" 2>&1 ||
  fail "configuring failed: $(tail -5 "$work/configure.log")"
if grep -q 'CMake Warning' "$work/configure.log"; then
  fail "CMake warns: $(grep -A6 'CMake Warning' "$work/configure.log")"
fi
echo "a fresh tree configures for make run without a warning"
