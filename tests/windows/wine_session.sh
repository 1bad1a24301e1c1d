# shellcheck shell=bash
# The Wine prefix every Windows test runs in: made once per build tree (it
# takes seconds), beside the programs, under a lock. One test uses it at a
# time (ctest's wine_prefix lock): the installer's test rewrites its AppData
# and registry. Sourced, with WINDOWS_BUILD set to that tree.
# Neither Mono nor Gecko is wanted (the clock uses neither), nor menu entries
# and icons of what a test installs on the desktop running the tests.
export WINEPREFIX=${WINDOWS_BUILD:?}/wine-prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
need_tools wine flock
(
  flock 9
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    wineboot -i >/dev/null 2>&1 || fail "cannot make the Wine prefix $WINEPREFIX"
    # wineboot returns before the prefix is written out.
    wineserver -w
  fi
) 9>"$WINDOWS_BUILD/wine-prefix.lock" || exit 1
# A session kept from the test before is bound to that test's display, gone
# by now: this test starts its own. It is up (its server and services)
# before the test's first program, and kept a while after the last: a
# program killed while the session is still starting can leave it hanging.
wineserver -k 2>/dev/null
wineserver -w
wineserver -p10 2>/dev/null
wine cmd /c exit >/dev/null 2>&1

# The Windows name of a file here.
windows_path() { winepath -w "$1" 2>/dev/null; }
