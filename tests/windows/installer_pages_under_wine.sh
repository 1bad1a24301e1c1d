#!/usr/bin/env bash
# The installer and the uninstaller as a user goes through them, under Wine
# on Xvfb, driven by real key events: each page's title is the installer's
# name alone; the last page shows the clock's own picture, and its "Start
# the clock" starts the clock as the Start-menu entry does, so that the
# figures it saves go into the user's data folder; while that clock runs, a
# silent install or uninstall waits for it, then stops with status 2 and
# changes nothing, and an install by hand asks for it to be closed and
# carries on once it is; the uninstaller, once the clock has ended, leaves nothing
# of the program but the user's data folder.
#
# usage: installer_pages_under_wine.sh WINDOWS-BUILD SEND-WM-DELETE
set -u
WINDOWS_BUILD=$(cd "${1:?usage: installer_pages_under_wine.sh WINDOWS-BUILD SEND-WM-DELETE}" && pwd)
send_close=${2:?usage: installer_pages_under_wine.sh WINDOWS-BUILD SEND-WM-DELETE}
here=$(cd "$(dirname "$0")" && pwd)
title="U.S. National Debt Clock"
# shellcheck source=../e2e/xvfb_session.sh
source "$here/../e2e/xvfb_session.sh"
setup=$WINDOWS_BUILD/debtclock-setup.exe
picture=$here/../../packaging/windows/finish-page.bmp
[[ -f $setup ]] || fail "no installer at $setup (make windows)"
need_tools Xvfb xdotool xwininfo convert compare
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"
start_xvfb_framebuffer 1024x768x24

windows_folder() { wine cmd /c "echo %$1%" | tr -d '\r'; }
installed="$(windows_folder LOCALAPPDATA)\\Programs\\Debt Clock"
programs=$(winepath -u "$installed")
data="$(winepath -u "$(windows_folder APPDATA)")/Debt Clock"
entry="$(winepath -u "$(windows_folder APPDATA)")/Microsoft/Windows/Start Menu/Programs/Debt Clock.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\DebtClock'
rm -rf "$programs" "$data"

# The dialog titled $1 that is up now, or nothing after 10 s.
await_dialog() { timeout 10 xdotool search --sync --name "^$1" 2>/dev/null | head -1; }

# Holds the dialog's title to $1 on its page now, then presses its default button.
next_page() {  # next_page TITLE PAGE
  local shown
  sleep 1
  shown=$(xdotool getwindowname "$dialog" 2>/dev/null)
  [[ $shown == "$1" ]] || fail "the $2 page is titled \"$shown\", not \"$1\""
  xdotool key --window "$dialog" Return 2>/dev/null
}

# Starts the installer and goes through its pages up to the folder's, whose
# button starts the install.
install_to_the_folder_page() {
  (exec wine "$setup" >"$work/setup.log" 2>&1) &
  dialog=$(await_dialog "Debt Clock Setup")
  [[ -n $dialog ]] || fail "the installer shows no window: $(cat "$work/setup.log")"
  next_page "Debt Clock Setup" licence
  next_page "Debt Clock Setup" components
  next_page "Debt Clock Setup" folder
}

# --- installing, page by page -------------------------------------------------

install_to_the_folder_page
sleep 2  # the files, then the last page
window_geometry "$dialog"
convert "xwd:$framebuffer" -crop "164x314+$window_x+$window_y" +repage "$work/finish.png"
wrong=$(compare -metric AE "$work/finish.png" "$picture" null: 2>&1)
[[ $wrong == 0 ]] || fail "the last page does not show the clock's picture: $wrong pixels differ"
next_page "Debt Clock Setup" last
echo "the installer's pages are titled with its name alone; the last shows the clock's picture"

# "Start the clock", ticked as it comes, on Finish.
window=$(await_window)
[[ -n $window ]] || fail "Finish with \"Start the clock\" ticked starts no clock"
[[ -d $data ]] || fail "the clock the last page started has no data folder: not as the Start-menu entry starts it"
sleep 1
xdotool key --window "$window" --delay 50 h u 2>/dev/null
sleep 0.5
xdotool key --window "$window" --delay 50 Return Return Return y Return 2>/dev/null
sleep 1
[[ -f $data/KORVALDT.DAT ]] || fail "the clock the last page started saved no figures in $data"
[[ ! -e $programs/KORVALDT.DAT ]] || fail "the clock the last page started saved its figures in $programs"
echo "the last page's \"Start the clock\" starts the clock that saves into the user's data folder"

# --- while the clock runs -----------------------------------------------------

touch "$work/installed"
wine "$setup" /S
status=$?
((status == 2)) || fail "a silent install over a running clock ended with status $status, not 2"
changed=$(find "$programs" -newer "$work/installed")
[[ -z $changed ]] || fail "a silent install over a running clock changed $changed"
# The uninstaller runs in place, where its status tells, with _?= and the
# folder as they are: from a batch file, which passes the line unquoted.
printf '"%s\\uninstall.exe" /S _?=%s\r\n' "$installed" "$installed" >"$work/uninstall.bat"
wine cmd /c "$(windows_path "$work/uninstall.bat")" >/dev/null 2>&1
status=$?
((status == 2)) || fail "a silent uninstall under a running clock ended with status $status, not 2"
for file in debtclock.exe debtclock.com uninstall.exe; do
  [[ -f $programs/$file ]] || fail "a silent uninstall under a running clock removed $file"
done
[[ -f $entry ]] || fail "a silent uninstall under a running clock removed the Start-menu entry"
wine reg query "$key" >/dev/null 2>&1 || fail "a silent uninstall under a running clock removed the list-of-apps entry"
echo "with the clock running, a silent install and a silent uninstall wait, then end with status 2, changing nothing"

# Installed again by hand: the installer asks for the clock to be closed,
# and carries on once it is.
install_to_the_folder_page
sleep 1.5
question=$(xdotool search --name "^Debt Clock Setup$" 2>/dev/null | grep -vx "$dialog" | head -1)
[[ -n $question ]] || fail "an install over a running clock does not ask for it to be closed"
[[ -z $(find "$programs" -newer "$work/installed") ]] || fail "the installer changed files before the clock was closed"
end_clock() {  # closes the clock's window, as its close button does
  "$send_close" "$window" || fail "cannot ask the clock's window to close"
  for _ in $(seq 50); do
    [[ -z $(find_window) ]] && break
    sleep 0.1
  done
  [[ -z $(find_window) ]] || fail "the clock does not end when its window is closed"
}
end_clock
xdotool windowfocus "$question" 2>/dev/null
xdotool key --window "$question" Return 2>/dev/null  # Retry
for _ in $(seq 100); do
  [[ -n $(find "$programs" -name uninstall.exe -newer "$work/installed") ]] && break
  sleep 0.1
done
[[ -n $(find "$programs" -name uninstall.exe -newer "$work/installed") ]] ||
  fail "the installer did not carry on once the clock was closed"
sleep 1
next_page "Debt Clock Setup" last
window=$(await_window)
[[ -n $window ]] || fail "the last page started no clock the second time"
sleep 1
end_clock
echo "an install by hand over a running clock asks for it to be closed, then carries on"

# --- uninstalling, page by page -----------------------------------------------

(exec wine "$installed\\uninstall.exe" >"$work/uninstall.log" 2>&1) &
dialog=$(await_dialog "Debt Clock Uninstall")
[[ -n $dialog ]] || fail "the uninstaller shows no window: $(cat "$work/uninstall.log")"
next_page "Debt Clock Uninstall" confirmation
sleep 1  # the files, then the last page
next_page "Debt Clock Uninstall" last
for _ in $(seq 100); do
  [[ -e $programs ]] || break
  sleep 0.1
done
[[ ! -e $programs ]] || fail "the uninstaller left $(ls -A "$programs")"
[[ ! -e $entry ]] || fail "the uninstaller left the Start-menu entry"
[[ $(ls -A "$data") == KORVALDT.DAT ]] || fail "the uninstaller did not keep the data folder as it was"
rm -rf "$data"
echo "PASS: the installer's and uninstaller's pages, the clock they start and the clock they wait for"
