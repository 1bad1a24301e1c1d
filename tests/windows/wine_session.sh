# shellcheck shell=bash
# The Wine prefix every Windows test runs in: made once per build tree (it
# takes seconds), beside the programs, and shared by the tests that run at the
# same time under a lock. Sourced, with WINDOWS_BUILD set to that tree.
# Neither Mono nor Gecko is wanted: the clock uses neither.
export WINEPREFIX=${WINDOWS_BUILD:?}/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
need_tools wine flock
(
  flock 9
  [[ -f $WINEPREFIX/system.reg ]] || wineboot -i >/dev/null 2>&1 ||
    fail "cannot make the Wine prefix $WINEPREFIX"
  # wineboot returns before the prefix is written out.
  wineserver -w
) 9>"$WINDOWS_BUILD/wine-prefix.lock" || exit 1

# The Windows name of a file here.
windows_path() { winepath -w "$1" 2>/dev/null; }
