#!/usr/bin/env bash
# The Windows deliverables: the programs import no DLL beyond Windows' own,
# carry their version and, like the installer, ask for no administrator
# rights; the portable zip holds the programs and their documents; the
# per-user installer, run silently under Wine, installs the programs, the
# Start-menu entry (which starts the clock with --user-data, in the
# programs' folder) and the entry of Windows' list of apps; the installed
# clock, started so, makes its data folder and saves there; the uninstaller
# removes all of it but the figures saved. The user's screen saver is left
# as it is, unless /SCREENSAVER (the option, off by default) makes it the
# clock's: the uninstaller then gives back the user's own, or none.
#
# usage: installer_under_wine.sh WINDOWS-BUILD
set -u
WINDOWS_BUILD=$(cd "${1:?usage: installer_under_wine.sh WINDOWS-BUILD}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/shell_checks.sh"
need_tools x86_64-w64-mingw32-objdump strings cmake
setup=$WINDOWS_BUILD/debtclock-setup.exe
[[ -f $setup ]] || fail "no installer at $setup (make windows)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- what the programs need of Windows ----------------------------------------

system_dlls="advapi32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll winmm.dll"
for program in debtclock.exe debtclock.com debtclock.scr; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$WINDOWS_BUILD/$program" |
    sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]'); do
    [[ " $system_dlls " == *" $dll "* ]] || fail "$program imports $dll, which Windows does not have"
  done
done
echo "the programs import Windows' own DLLs only"
# Their version resource, which Explorer's properties show.
for program in debtclock.exe debtclock.com debtclock.scr; do
  resources=$(strings -el "$WINDOWS_BUILD/$program" | tr '\n' '|')
  for pair in "FileDescription|U.S. National Debt Clock" "ProductVersion|1.0.0" \
    "OriginalFilename|$program"; do
    [[ $resources == *"|$pair|"* ]] || fail "$program has no version resource with $pair"
  done
done
echo "the programs carry their version resource"
# What Windows reads in their manifests: none of the three asks for more than
# the user's own rights, and the clock draws in each monitor's own pixels.
for program in debtclock.exe debtclock.com debtclock-setup.exe; do
  strings "$WINDOWS_BUILD/$program" | grep -q 'requestedExecutionLevel level="asInvoker"' ||
    fail "$program does not run with the user's own rights"
done
for program in debtclock.exe debtclock.com; do
  strings "$WINDOWS_BUILD/$program" | grep -q '>PerMonitorV2<' ||
    fail "$program is not per-monitor DPI aware"
done
echo "the programs and the installer ask for no administrator rights; the programs are per-monitor DPI aware"

# --- the portable zip ------------------------------------------------------------

zip=$(ls "$WINDOWS_BUILD"/debtclock-*-windows.zip)
contents=$(cd "$work" && cmake -E tar tf "$zip" | grep -v "/$" | sort | tr "\n" " ")
folder=$(basename "$zip" .zip)
[[ $contents == "$folder/LICENSE.txt $folder/README.txt $folder/debtclock.com $folder/debtclock.exe $folder/debtclock.scr " ]] ||
  fail "the zip holds: $contents"
echo "the zip holds the programs, the README and the licence"

# --- installing ----------------------------------------------------------------

source "$here/wine_session.sh"
unix_path() {  # the Linux path of a Windows folder named by an environment variable
  winepath -u "$(wine cmd /c "echo %$1%" | tr -d '\r')"
}
programs="$(unix_path LOCALAPPDATA)/Programs/Debt Clock"
data="$(unix_path APPDATA)/Debt Clock"
entry="$(unix_path APPDATA)/Microsoft/Windows/Start Menu/Programs/Debt Clock.lnk"
desktop="$(unix_path USERPROFILE)/Desktop/Debt Clock.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\DebtClock'
rm -rf "$programs" "$data"

# The user's screen saver, in the values Windows reads: "none" for a value
# not there. Given back as it was at the end.
desktop_key='HKCU\Control Panel\Desktop'
saver_value() {
  wine reg query "$desktop_key" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v name="$1" '$1 == name && $2 == "REG_SZ" { sub(/^ *[^ ]+ +REG_SZ +/, ""); print; found = 1 }
      END { if (!found) print "none" }'
}
set_saver_value() {  # set_saver_value NAME VALUE|none
  if [[ $2 == none ]]; then
    wine reg delete "$desktop_key" /v "$1" /f >/dev/null 2>&1
  else
    wine reg add "$desktop_key" /v "$1" /d "$2" /f >/dev/null 2>&1
  fi
}
saver_values() { echo "$(saver_value SCRNSAVE.EXE)|$(saver_value ScreenSaveActive)"; }
users_saver=$(saver_values)
trap 'IFS="|" read -r a b <<<"$users_saver"; set_saver_value SCRNSAVE.EXE "$a";
  set_saver_value ScreenSaveActive "$b"; rm -rf "$work"' EXIT
own_saver='C:\windows\system32\scrnsave.scr|0'
set_saver_value SCRNSAVE.EXE "${own_saver%|*}"
set_saver_value ScreenSaveActive "${own_saver#*|}"

wine "$setup" /S || fail "the installer ended with status $?"
for file in debtclock.exe debtclock.com debtclock.scr README.txt LICENSE.txt uninstall.exe; do
  [[ -f $programs/$file ]] || fail "the installer put no $file in $programs"
done
[[ -f $entry ]] || fail "the installer made no Start-menu entry"
[[ ! -e $desktop ]] || fail "a silent install made the desktop shortcut, which is left to choose"
shortcut=$(strings -el "$entry")
grep -q -- '--user-data$' <<<"$shortcut" ||
  fail "the Start-menu entry does not start the clock with --user-data: $shortcut"
# Its working folder is the programs' own, which is there whenever the entry
# is (the data folder is the clock's to make); the other lines naming that
# folder are the program's path.
grep -v 'debtclock.exe$' <<<"$shortcut" | grep -qF "$(windows_path "$programs")" ||
  fail "the Start-menu entry's working folder is not $(windows_path "$programs"): $shortcut"
[[ ! -e $data ]] || fail "the installer made the data folder, which the clock makes"
registry=$(wine reg query "$key" | tr -d '\r')
for value in "DisplayName    REG_SZ    Debt Clock" "DisplayVersion    REG_SZ    1.0.0" \
  "Publisher    REG_SZ    The Debt Clock authors" "DisplayIcon    REG_SZ    .*debtclock.exe,0" \
  "UninstallString    REG_SZ    \".*uninstall.exe\"" "EstimatedSize    REG_DWORD    0x"; do
  grep -q "^ *$value" <<<"$registry" || fail "the list of apps lacks $value: $registry"
done
[[ $(saver_values) == "$own_saver" ]] || fail "a plain install changed the screen saver: $(saver_values)"
echo "the installer puts the programs, the Start-menu entry and the list-of-apps entry in place"

# --- the installed clock, as the entry starts it --------------------------------

(cd "$work" && wine "$programs/debtclock.exe" --user-data --headless \
  --clock "1993-03-15 12:00:00" --script "$here/../web/every_screen.txt" >"$work/dump.txt" 2>&1) ||
  fail "the installed clock ended with status $?: $(tail -3 "$work/dump.txt")"
[[ -f $data/KORVALDT.DAT ]] || fail "the installed clock saved no figures in its data folder"
echo "the installed clock makes its data folder and saves its figures there"

# --- uninstalling ------------------------------------------------------------------

# The uninstaller runs from a copy of itself and returns at once.
wine "$programs/uninstall.exe" /S || fail "the uninstaller ended with status $?"
for _ in $(seq 100); do
  [[ -e $programs ]] || break
  sleep 0.1
done
[[ ! -e $programs ]] || fail "the uninstaller left $(ls -A "$programs")"
[[ ! -e $entry ]] || fail "the uninstaller left the Start-menu entry"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstaller left the list-of-apps entry"
[[ $(ls -A "$data") == KORVALDT.DAT ]] || fail "the uninstaller did not keep the figures alone"
rm -rf "$data"

# --- the option that makes the clock the screen saver ---------------------------

await_uninstalled() {
  for _ in $(seq 100); do
    [[ -e $programs ]] || return 0
    sleep 0.1
  done
  fail "the uninstaller left $(ls -A "$programs")"
}
for before in "$own_saver" "none|none"; do
  set_saver_value SCRNSAVE.EXE "${before%|*}"
  set_saver_value ScreenSaveActive "${before#*|}"
  wine "$setup" /S /SCREENSAVER || fail "the installer with /SCREENSAVER ended with status $?"
  chosen="$(windows_path "$programs")\debtclock.scr|1"
  [[ $(saver_values) == "$chosen" ]] ||
    fail "/SCREENSAVER over $before made the screen saver $(saver_values), not $chosen"
  wine "$programs/uninstall.exe" /S || fail "the uninstaller ended with status $?"
  await_uninstalled
  [[ $(saver_values) == "$before" ]] ||
    fail "the uninstaller gave back the screen saver $(saver_values), not $before"
done
rm -rf "$data"
echo "/SCREENSAVER makes the clock the screen saver; the uninstaller gives back the user's own, or none"
echo "PASS: the programs, the zip, the installer and the uninstaller"
