#!/usr/bin/env bash
# The Windows build's files under Wine: saves killed at random moments leave
# the old record or the new one, whole, and nothing else after the next
# start; a read-only data file stays as it is and the dialog says why, as
# does a save on a full disk, where a screenshot or a --stats file that
# cannot be written leaves nothing; outputs named after Windows' devices
# are refused and make nothing; a folder named in Japanese, and one
# beyond the old limit of 260 characters, hold the data file, the script and
# the screenshots as any other does; the user's data folder is made on a
# share, below the share's own name.
#
# usage: files_under_wine.sh NATIVE-DEBTCLOCK WINDOWS-BUILD
set -u
native=$(realpath "${1:?usage: files_under_wine.sh NATIVE WINDOWS-BUILD}")
WINDOWS_BUILD=$(cd "${2:?usage: files_under_wine.sh NATIVE WINDOWS-BUILD}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/shell_checks.sh"
source "$here/../support/killed_saves.sh"
exe=$WINDOWS_BUILD/debtclock.exe
[[ -f $exe ]] || fail "no Windows build at $exe (make windows)"
source "$here/wine_session.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
clock="1993-03-15 12:00:00"
old_record=$'600000000000,4300000000000,1.2E+08\r'
new_record=$'483000000000,4217332692117,1.124922E+08\r'

run() {  # run DIR SCRIPT: the Windows build headless in DIR; its dump in DIR/../dump.txt
  (cd "$1" && wine "$exe" --headless --clock "$clock" --script "$2" >"$work/dump.txt" 2>&1)
}

# --- saves killed at random moments --------------------------------------------

killed_saves_leave_a_record 15 3 wine "$exe"
mkdir "$work/data"

# --- a read-only data file -----------------------------------------------------

printf '%s\n' "$old_record" >"$work/data/KORVALDT.DAT"
chmod a-w "$work/data/KORVALDT.DAT"  # what Windows calls read-only
printf '%s\n' "1 key h" "1.1 key u" "1.2 key enter" "1.3 key enter" "1.4 key enter" \
  "1.5 type y" "1.6 key enter" "2 text" "2.5 key q" >"$work/save.txt"
run "$work/data" "$work/save.txt"
grep -q "Could not save KORVALDT.DAT: access is refused. Press any key." "$work/dump.txt" ||
  fail "a save over a read-only file does not say why on the dialog's row: $(cat "$work/dump.txt")"
[[ $(cat "$work/data/KORVALDT.DAT") == "$old_record" ]] || fail "the read-only file was changed"
chmod u+w "$work/data/KORVALDT.DAT"
echo "a read-only data file stays, and the dialog says why"

# --- two saves in place at once, and a read ------------------------------------

# Where no new file can be made beside the data file, a save writes over it
# in place; here (where root makes files anywhere) a probe of the program's
# file system makes such saves. A long record is written and its cut held
# up; a short one and a read come meanwhile: the short save waits for the
# long one's cut, the read for the save before it, so the read gets one
# whole record and the file holds the short one alone, where without the
# lock the long save's cut would pad it out with zeros.
probe=$WINDOWS_BUILD/file_lock_probe.exe
long_record=600000000000,4300000000000,1.2E+08
short_record=4000000,1,1
mkdir "$work/in_place"
printf '%s\r\n' "$old_record" >"$work/in_place/KORVALDT.DAT"
file=$(windows_path "$work/in_place/KORVALDT.DAT")
wine "$probe" save "$file" "$long_record" 1500 >"$work/long.txt" 2>&1 &
long_pid=$!
for _ in $(seq 100); do
  [[ -s $work/long.txt ]] && break
  sleep 0.05
done
[[ $(cat "$work/long.txt") == written ]] || fail "the long save in place: $(cat "$work/long.txt")"
wine "$probe" save "$file" "$short_record" 0 >"$work/short.txt" 2>&1 &
short_pid=$!
wine "$probe" read "$file" >"$work/read.txt" 2>&1 &
read_pid=$!
for pid in $long_pid $short_pid $read_pid; do
  wait "$pid" || fail "a save in place or the read beside it failed: $(cat "$work/short.txt" "$work/read.txt")"
done
# Compared as files: a shell's $(...) would drop the zeros.
printf '%s\r\n' "$long_record" >"$work/long_record"
printf '%s\r\n' "$short_record" >"$work/short_record"
cmp -s "$work/in_place/KORVALDT.DAT" "$work/short_record" ||
  fail "two saves in place left $(od -c "$work/in_place/KORVALDT.DAT" | head -3)"
cmp -s "$work/read.txt" "$work/long_record" || cmp -s "$work/read.txt" "$work/short_record" ||
  fail "a read beside saves in place got $(od -c "$work/read.txt" | head -3)"
echo "two saves in place one after the other, and a read between them, each whole"

# --- a full disk ------------------------------------------------------------------

# A file system of 4 KB, filled: the save cannot be made and the dialog says
# so as on Linux, and nothing is left behind. Mounting needs root; without
# it this part is passed over, and says so.
mkdir "$work/full"
if mount -t tmpfs -o size=4k tmpfs "$work/full" 2>/dev/null; then
  trap 'umount "$work/full" 2>/dev/null; rm -rf "$work"' EXIT
  head -c 4096 /dev/zero >"$work/full/filler" 2>/dev/null
  run "$work/full" "$work/save.txt"
  grep -q "Could not save KORVALDT.DAT: the disk is full. Press any key." "$work/dump.txt" ||
    fail "a save on a full disk does not say so on the dialog's row: $(cat "$work/dump.txt")"
  left=$(cd "$work/full" && ls -A)
  [[ $left == filler ]] || fail "a save on a full disk left: $left"
  printf '%s\n' "0.5 screenshot shot.png" "1 key q" >"$work/shot.txt"
  (cd "$work/full" && wine "$exe" --headless --clock "$clock" --script "$work/shot.txt" \
    --stats stats.txt >"$work/dump.txt" 2>&1)
  status=$?
  ((status == 3)) || fail "a screenshot and --stats on a full disk ended with status $status, not 3"
  left=$(cd "$work/full" && ls -A)
  [[ $left == filler ]] || fail "a screenshot and --stats on a full disk left: $left"
  umount "$work/full"
  echo "a save, a screenshot and --stats on a full disk say so, and leave nothing"
else
  echo "a full disk: passed over, no tmpfs can be mounted here (not root)"
fi

# --- reserved names ------------------------------------------------------------

# Outputs named after Windows' devices (NUL, CON with a suffix, COM1 in any
# case) are refused each in one line; the run goes on and makes no file.
mkdir "$work/reserved"
printf '%s\n' "1 screenshot NUL" "1.5 screenshot CON.png" "2 text" "2.5 key q" >"$work/reserved.txt"
(cd "$work/reserved" && wine "$exe" --headless --clock "$clock" --script "$work/reserved.txt" \
  --stats com1 >"$work/dump.txt" 2>"$work/err.txt")
status=$?
((status == 3)) || fail "outputs with reserved names ended with status $status, not 3"
for name in "screenshot at line 1: NUL:" "screenshot at line 2: CON.png:" "--stats com1:"; do
  grep -qF "debtclock: $name" "$work/err.txt" || fail "no line for $name: $(cat "$work/err.txt")"
done
grep -q "^--- screen at 2" "$work/dump.txt" || fail "the run with reserved names did not go on"
[[ -z $(ls -A "$work/reserved") ]] || fail "outputs with reserved names left $(ls -A "$work/reserved")"
echo "outputs named NUL, CON.png and com1 are refused, and the run goes on"

# --- a folder named in Japanese -------------------------------------------------

folder="$work/データ"
mkdir -p "$folder" "$work/native"
printf '%s\n' "1 key h" "1.1 key u" "1.2 key enter" "1.3 key enter" "1.4 key enter" \
  "1.5 type y" "1.6 key enter" "2 screenshot 画面.png" "2.5 key q" >"$folder/台本.txt"
run "$folder" "$folder/台本.txt" || fail "the run in $folder ended with status $?: $(cat "$work/dump.txt")"
(cd "$work/native" && "$native" --headless --clock "$clock" --script "$folder/台本.txt" >/dev/null) ||
  fail "the native run failed"
for file in KORVALDT.DAT 画面.png; do
  cmp -s "$folder/$file" "$work/native/$file" || fail "$file in a Japanese folder differs or is missing"
done
echo "a Japanese folder holds the data file, the script and a screenshot"

# --- a long folder -------------------------------------------------------------

# Some 330 characters, read and written as the Japanese folder is: the data
# file read at the start, the script, a screenshot and the save. Its Windows
# name is made here (winepath stops at 260).
long=$work/long
for i in $(seq 11); do long+=/a-folder-with-a-long-name-$i; done
windows_long="Z:${long//\//\\}"
((${#windows_long} > 300)) || fail "the long folder is only ${#windows_long} characters"
mkdir -p "$long" "$work/long_native"
printf '%s\n' "$old_record" | tee "$long/KORVALDT.DAT" >"$work/long_native/KORVALDT.DAT"
script=("0.5 text" "1 key h" "1.1 key u" "1.2 key enter" "1.3 key enter" "1.4 key enter"
  "1.5 type y" "1.6 key enter" "2 screenshot SHOT" "2.5 key q")
printf '%s\n' "${script[@]/SHOT/$windows_long\\shot.png}" >"$long/save.txt"
printf '%s\n' "${script[@]/SHOT/shot.png}" >"$work/long_native/save.txt"
(cd "$work/long_native" && "$native" --headless --clock "$clock" --script save.txt \
  >"$work/long_native/dump.txt") || fail "the native run failed"
# The data folder as it is and in the \\?\ form, which takes no '/'; the
# script and the screenshot as they are.
for data_dir in "$windows_long" "\\\\?\\$windows_long"; do
  printf '%s\n' "$old_record" >"$long/KORVALDT.DAT"
  rm -f "$long/shot.png"
  (cd "$work" && wine "$exe" --headless --clock "$clock" --data-dir "$data_dir" \
    --script "$windows_long\\save.txt" >"$work/dump.txt" 2>&1) ||
    fail "the run with --data-dir $data_dir ended with status $?: $(tail -3 "$work/dump.txt")"
  cmp -s "$work/dump.txt" "$work/long_native/dump.txt" ||
    fail "with --data-dir $data_dir the data file is not read as the native build reads it"
  for file in KORVALDT.DAT shot.png; do
    cmp -s "$long/$file" "$work/long_native/$file" ||
      fail "$file in a long folder, --data-dir $data_dir, differs or is missing"
  done
done
echo "a folder of ${#windows_long} characters holds the data file, the script and a screenshot"

# --- the user's data folder on a share ----------------------------------------

# %APPDATA% on \\localhost\SHARE (a folder redirected to a server), Wine's
# share of a folder here, and the same in the \\?\UNC form: the data folder
# is made there, below the share's name, and the figures saved.
share=debtclock-test-$$
mkdir -p "$WINEPREFIX/dosdevices/unc/localhost"
ln -s "$work/share" "$WINEPREFIX/dosdevices/unc/localhost/$share"
trap 'umount "$work/full" 2>/dev/null; rm -f "$WINEPREFIX/dosdevices/unc/localhost/$share"; rm -rf "$work"' EXIT
for roaming in "\\\\localhost\\$share\\Roaming" "\\\\?\\UNC\\localhost\\$share\\Roaming"; do
  rm -rf "$work/share"
  mkdir -p "$work/share/Roaming"
  # Wine sets APPDATA itself for a program it starts; cmd passes it on.
  printf 'set APPDATA=%s\r\n"%s" --headless --user-data --clock "%s" --script "%s"\r\n' \
    "$roaming" "$(windows_path "$exe")" "$clock" "$(windows_path "$work/save.txt")" >"$work/share.bat"
  wine cmd /c "$(windows_path "$work/share.bat")" >"$work/dump.txt" 2>&1 ||
    fail "the run with %APPDATA% at $roaming ended with status $?: $(tail -1 "$work/dump.txt")"
  [[ $(cat "$work/share/Roaming/Debt Clock/KORVALDT.DAT" 2>/dev/null) == "$new_record" ]] ||
    fail "no figures saved in the data folder under $roaming: $(tail -1 "$work/dump.txt")"
done
echo "PASS: killed saves, a read-only data file, a full disk, reserved names, a Japanese folder, a long one and a share"
