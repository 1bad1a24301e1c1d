#!/usr/bin/env bash
# The clock in a terminal: runs the binary in tmux at 80 x 30, types keys
# with send-keys and holds each screen tmux shows against the headless text
# dump of the same screen; resizes the terminal below 80 x 30 and back; and
# checks that the terminal's modes come back after Q, SIGTERM, SIGHUP, a
# crash and Ctrl+C in line input.
# The figures are kept still (a deficit of 0, then 1 dollar a year), so a
# screen does not depend on the moment it is read; each wait polls for the
# expected screen rather than sleeping a fixed time.
set -euo pipefail
binary=$1
features=$2
work=$(mktemp -d)
socket="$work/tmux.socket"
tm() { tmux -S "$socket" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
printf 'set -g status off\n' >"$work/tmux.conf"
clock="1993-03-15 12:00:00"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The same keys headless, with a text dump after each.
printf '0,4217332692117,112492216\r\n' >"$work/KORVALDT.DAT"
cat >"$work/script.txt" <<'SCRIPT'
1 text
1 screenshot main.png
2 key h
3 text
3 screenshot help.png
4 key esc
5 text
6 key t
20 text
20 screenshot house.png
21 key t
22 text
23 key h
24 key u
25 text
26 type 4300000000000
27 key enter
28 text
29 type 1
30 key enter
31 text
32 key enter
33 text
34 key n
35 text
36 key enter
37 text
SCRIPT
(cd "$work" && "$binary" --headless --clock "$clock" --script script.txt >dumps.txt)
# The chart's axis numbers are pictures to a text dump but characters in the
# terminal: the rows are held against each other without the axis column,
# which is checked on its own.
withoutAxis() {
  awk 'NR >= 14 && NR <= 27 { $0 = sprintf("%-2s", "") substr($0, 3) } { sub(/ +$/, ""); print }'
}
# In ASCII the lines of the pictures are the characters - _ | +, which a dump
# does not have: with $ascii set they are read as blanks on both sides.
linesAsBlanks() { if [[ -n ${ascii:-} ]]; then tr -- '-_|+' '    '; else cat; fi; }
dump() {  # the dump headed "--- screen at $1", all 30 rows
  awk -v head="--- screen at $1" '$0 == head { n = 30; next } n > 0 { print; n-- }' "$work/dumps.txt"
}
expected() { dump "$1" | linesAsBlanks | withoutAxis; }
pane() {  # what the pane shows, block and line characters read as blanks, as a dump reads them
  tm capture-pane -p -t clock |
    LC_ALL=C sed 's/\xe2\x96[\x80-\x9f]/ /g; s/\xe2\x94[\x80-\xbf]/ /g; s/ *$//'
}
shown() { pane | linesAsBlanks | withoutAxis; }
# Waits up to ten seconds for the pane to show the dump of moment $1.
expectScreen() {
  local want
  want=$(expected "$1")
  for _ in $(seq 100); do
    [[ "$(shown)" == "$want" ]] && return 0
    sleep 0.1
  done
  fail "after $2 the terminal does not show the screen of moment $1"
  diff <(echo "$want") <(shown) >&2 || true
}
waitFor() {  # a shell condition, up to $2 seconds (ten unless told)
  for _ in $(seq "$(awk -v s="${2:-10}" 'BEGIN { print int(s * 10) }')"); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
# The pane runs a shell that notes the terminal's settings before and after
# the clock, and its exit status. With "auto" the clock is started as from an
# SSH session, without --terminal and without a display.
# With "env ..." the clock runs with those variables set; what it writes is
# kept in $work/bytes. $extra is added to the clock's arguments.
startClock() {
  local run="'$binary' --terminal ${extra:-}"
  [[ ${1:-} == auto ]] && run="env -u DISPLAY -u WAYLAND_DISPLAY '$binary' 2>notice"
  [[ ${1:-} == env ]] && run="$* '$binary' --terminal"
  rm -f "$work/before" "$work/after" "$work/status"
  printf '0,4217332692117,112492216\r\n' >"$work/KORVALDT.DAT"
  tm new-session -d -s clock -x "${columns:-80}" -y "${rows:-30}" -c "$work" \
    "ulimit -c 0; stty -g >before; $run --clock '$clock'; echo \$? >status;
     stty -g >after; echo after; exec sleep 600"
  : >"$work/bytes"
  tm pipe-pane -t clock "cat >>'$work/bytes'"
  waitFor '[[ -s $work/before ]]' || fail "the shell did not start"
}
clockPid() { cat "/proc/$(tm display -p -t clock '#{pane_pid}')/task/"*/children 2>/dev/null; }
# After the clock has ended: status $2 (0 unless told), the settings as
# before, the main screen back with the cursor shown, autowrap on and colours
# reset.
expectRestored() {
  waitFor '[[ -s $work/after ]]' || {
    fail "$1: the clock did not end"
    return
  }
  [[ $(cat "$work/status") == "${2:-0}" ]] || fail "$1: exit status $(cat "$work/status")"
  cmp -s "$work/before" "$work/after" || fail "$1: the terminal settings differ afterwards"
  local modes
  modes=$(tm display -p -t clock '#{alternate_on} #{cursor_flag} #{wrap_flag}')
  [[ $modes == "0 1 1" ]] || fail "$1: alternate screen, cursor, wrap are $modes, not 0 1 1"
  waitFor 'tm capture-pane -p -e -t clock | grep -qx after' ||
    fail "$1: text written afterwards is not in plain colours"
  tm kill-session -t clock
}

startClock
expectScreen 1 "the start"
[[ $(pane | sed -n 14,27p | cut -c1-2 | tr -d ' ' | grep . | paste -sd ' ') == "10 9 8 7 6 5 4 3 2 1" ]] ||
  fail "the axis column does not read 10 down to 1: $(pane | sed -n 14,27p | cut -c1-2 | paste -sd '|')"
# Each number in the row of its grid line, drawn through the row (the top
# one the frame's top edge).
unlined=$(paste -d '|' <(pane | sed -n 14,27p | cut -c1-2) <(tm capture-pane -p -t clock | sed -n 14,27p) |
  grep -v '^ *|' | grep -v -e '─' -e '▔' -c || true)
((unlined == 0)) || fail "$unlined of the axis numbers are not in the row of a grid line"
tm send-keys -t clock h && expectScreen 3 "H"
# Esc on its own, told from the start of a sequence by the pause after it.
tm send-keys -t clock Escape && expectScreen 5 "Esc"
# Larger: the screen in the middle. Too small: the message, wrapped to the
# width, whole. Back to full size: all of it.
tm resize-window -t clock -x 120 -y 40
waitFor '[[ $(pane | sed -n 6p) == "$(printf "%20s" "")$(expected 5 | head -1)" ]]' ||
  fail "the screen is not in the middle of 120 x 40: $(pane | sed -n 6p)"
[[ -z $(pane | head -5 | tr -d ' ') && -z $(pane | sed -n '36,$p' | tr -d ' ') ]] ||
  fail "something above or below the screen in 120 x 40"
message() { pane | paste -sd ' ' | sed 's/  */ /g; s/ *$//'; }
for size in 70x25 40x10 10x3 1x1; do
  tm resize-window -t clock -x "${size%x*}" -y "${size#*x}"
  want="The debt clock needs a terminal of at least 80 x 30; this one is ${size%x*} x ${size#*x}."
  [[ $size == 10x3 ]] && want="Needs 80 x 30, not 10 x 3"
  [[ $size == 1x1 ]] && want=""
  waitFor '[[ "$(message)" == "$want" ]]' || fail "in $size the message is \"$(message)\""
done
tm resize-window -t clock -x 80 -y 30
expectScreen 5 "the terminal grew again"
tm send-keys -t clock t && expectScreen 20 "T"
tm send-keys -t clock t && expectScreen 22 "T again"
tm send-keys -t clock h u && expectScreen 25 "H and U"
# Up has no place in a typed entry: the terminal's bell, nothing else.
[[ $(tm display -p -t clock '#{window_bell_flag}') == 0 ]] || fail "a bell before Up"
tm send-keys -t clock Up
waitFor '[[ $(tm display -p -t clock "#{window_bell_flag}") == 1 ]]' || fail "no bell on Up"
expectScreen 25 "Up"
tm send-keys -t clock -l 4300000000000 && tm send-keys -t clock Enter && expectScreen 28 "the debt"
tm send-keys -t clock 1 Enter && expectScreen 31 "the deficit"
tm send-keys -t clock Enter && expectScreen 33 "the taxpayers"
tm send-keys -t clock n && expectScreen 35 "N"
tm send-keys -t clock Enter && expectScreen 37 "Enter"
tm send-keys -t clock q
expectRestored "Q"

# The pictures: every feature of the window's picture of the same moment
# (the headless screenshot) shows in the terminal, in 24-bit colour for the
# exact colours. In the house view the Earth's specks are only counted: a
# cell shows two colours, and the Earth has four or five in many; so is the
# shutter right of the middle window, in the roof's grey between the pane's
# blue and the wall's white.
expectFeatures() {  # $1 the screenshot, $2 what for, then areas only counted
  tm capture-pane -p -e -t clock >"$work/capture"
  "$features" "$work/capture" "$work/$1" "${@:3}" >"$work/features" ||
    fail "$2: features lost in the terminal: $(cat "$work/features")"
  echo "$2: $(tail -1 "$work/features")"
}
chart=20,220,312,432  # the bar chart, its grid lines one pixel thick
startClock env LANG=C.UTF-8 COLORTERM=truecolor
expectScreen 1 "the start" && expectFeatures main.png "the main screen" --lines $chart
tm send-keys -t clock h && expectScreen 3 "H" && expectFeatures help.png "the help screen"
tm send-keys -t clock Escape && expectScreen 5 "Esc"
tm send-keys -t clock t && expectScreen 20 "T" &&
  expectFeatures house.png "the house view" 340,140,439,239 568,112,583,143
tm kill-session -t clock
# The parade after 20 cars, with the built-in figures: the 20th car comes at
# 19.8 s, the 21st at 20.8 s.
rm -f "$work/KORVALDT.DAT"
printf '20.3 screenshot parade.png\n' >"$work/parade.txt"
(cd "$work" && "$binary" --headless --clock "$clock" --script parade.txt)
tm new-session -d -s clock -x 80 -y 30 -c "$work" \
  "LANG=C.UTF-8 COLORTERM=truecolor '$binary' --terminal --clock '$clock'; sleep 600"
waitFor 'pane | grep -q "20 Cars in"' 25 || fail "the parade: no 20 cars"
# Every car keeps its wheels' hubs, though hub, tyre, body and ground meet
# in each of their cells.
expectFeatures parade.png "the parade after 20 cars"
tm kill-session -t clock

# In a terminal of 160 x 60 each cell of the screen is 2 x 2 of the
# terminal's: the same features and bars, the grid lines no heavier, and
# each row's text on the upper of its two rows, its runs of words in the
# middle of the cells they cover: word for word as in the window.
words() { sed 's/^ *//; s/  */ /g; s/ *$//'; }
wordsShown() {  # the upper row of each screen row, the axis columns left out
  pane | awk 'NR % 2 == 1 && NR <= 60 { if (NR >= 27 && NR <= 54) $0 = sprintf("%-4s", "") substr($0, 5); print }' |
    words
}
expectWords() {
  local want
  want=$(expected "$1" | words)
  waitFor '[[ "$(wordsShown)" == "$want" ]]' ||
    { fail "160 x 60, $2: the text differs"; diff <(echo "$want") <(wordsShown) >&2 || true; }
}
columns=160 rows=60 startClock env LANG=C.UTF-8 COLORTERM=truecolor
expectWords 1 "the start" && expectFeatures main.png "160 x 60, the main screen" --scale 2 --lines $chart
tm send-keys -t clock h && expectWords 3 "H" && expectFeatures help.png "160 x 60, the help screen" --scale 2
tm send-keys -t clock Escape && expectWords 5 "Esc"
tm send-keys -t clock t && expectWords 20 "T" &&
  expectFeatures house.png "160 x 60, the house view" --scale 2 340,140,439,239 568,112,583,143
# The scale follows the terminal's size both ways.
tm resize-window -t clock -x 80 -y 30 && expectScreen 20 "160 x 60 made 80 x 30"
tm resize-window -t clock -x 160 -y 60 && expectWords 20 "80 x 30 made 160 x 60 again"
tm kill-session -t clock

# Ctrl+C ends the run as Q does on the main screen, the help screen and the
# background page; Ctrl+L draws the whole screen again.
for keys in C-c "h C-c" "h b C-c"; do
  startClock
  expectScreen 1 "the start"
  # shellcheck disable=SC2086
  tm send-keys -t clock $keys
  expectRestored "$keys"
done
startClock
expectScreen 1 "the start"
clears() { grep -o $'\x1b\\[2J' "$work/bytes" | wc -l; }
before=$(clears)
tm send-keys -t clock C-l
waitFor '(($(clears) > before))' 5 || fail "Ctrl+L drew nothing again"
expectScreen 1 "Ctrl+L"
tm send-keys -t clock q
expectRestored "Q after Ctrl+L"

# Terminals as they are. Not UTF-8: ASCII alone, the text as ever. No
# colours: not one colour written, the text rows all there. 256 colours and
# 24-bit colour: the palette's colours (dark grey as the cube's grey 240 and
# as itself).
colourIn() { grep -q "$1" <(tm capture-pane -p -e -t clock) ; }
startClock env LANG=C LC_ALL= LC_CTYPE=
ascii=1 expectScreen 1 "LANG=C"
LC_ALL=C grep -q $'[\x80-\xff]' "$work/bytes" && fail "LANG=C: bytes above 127 were written"
colourIn '\[4[0-9;]*m\|;4[0-7]m\|10[0-7]m' || fail "LANG=C: no colours"
tm kill-session -t clock
startClock env NO_COLOR=1
expectScreen 1 "NO_COLOR"
grep -qE $'\x1b\\[[0-9;]*(3[0-9]|4[0-9]|9[0-7]|10[0-7])[;m]' "$work/bytes" &&
  fail "NO_COLOR: colours were written"
tm kill-session -t clock
startClock env TERM=xterm-256color COLORTERM=
expectScreen 1 "TERM=xterm-256color"
colourIn '48;5;240' || fail "xterm-256color: no dark grey of the cube's greys"
tm kill-session -t clock
startClock env COLORTERM=truecolor
expectScreen 1 "COLORTERM=truecolor"
colourIn '48;2;85;85;85' || fail "truecolor: no dark grey 85, 85, 85"
tm kill-session -t clock

# Ctrl+Z gives the terminal back to the shell and stops; fg draws the whole
# screen again and the clock has gone on (with the built-in figures the
# debt changes every tick).
rm -f "$work/KORVALDT.DAT"
tm new-session -d -s clock -x 80 -y 30 -c "$work" "env PS1='$ ' bash --norc -i"
tm send-keys -t clock "'$binary' --terminal --clock '$clock'" Enter
waitFor 'pane | grep -q "U.S. NATIONAL DEBT"' || fail "Ctrl+Z: the clock did not start"
# Ctrl+Z, the shell's terminal back with $1 jobs stopped so far, then fg.
stop_and_go_on() {  # $1: the count of "Stopped" lines; $2: where, for the failure
  tm send-keys -t clock C-z
  waitFor '[[ $(tm display -p -t clock "#{alternate_on}") == 0 && $(pane | grep -c Stopped) == '"$1"' ]]' ||
    fail "Ctrl+Z$2: the shell did not get the terminal back"
  tm send-keys -t clock fg Enter
}
stop_and_go_on 1
waitFor 'pane | grep -q "U.S. NATIONAL DEBT"' || fail "fg: the screen did not come back"
first=$(pane)
waitFor '[[ $(pane) != "$first" ]]' 3 || fail "fg: the clock does not go on"
# The same in the middle of a figure in the update dialog: fg comes back to
# the figure as typed so far, and the save takes it whole.
tm send-keys -t clock h u
waitFor 'pane | grep -q "Enter National Debt"' || fail "H and U: no update dialog"
tm send-keys -t clock 4300
waitFor 'pane | grep -q "? 4300"' || fail "the dialog's figure is not shown"
stop_and_go_on 2 " in the dialog"
waitFor 'pane | grep -q "? 4300"' || fail "fg in the dialog: the figure typed so far is gone"
tm send-keys -t clock 000000000 Enter 600000000000 Enter 120000000 Enter y Enter
waitFor '[[ $(cat "$work/KORVALDT.DAT" 2>/dev/null) == "600000000000,4300000000000,1.2E+08"$'"'"'\r'"'"' ]]' ||
  fail "the save after Ctrl+Z in the dialog: $(cat -v "$work/KORVALDT.DAT" 2>&1)"
tm send-keys -t clock q
waitFor '[[ $(tm display -p -t clock "#{alternate_on}") == 0 ]]' || fail "Q after fg: no end"
tm send-keys -t clock 'echo status $?' Enter
waitFor 'pane | grep -q "^status 0"' || fail "Q after fg: not status 0"
tm kill-session -t clock

# The stop signals end the run as Q does; a crash (SIGSEGV) or any other
# signal whose default ends the process still gives the terminal back before
# the process dies of it.
for signal in TERM:0 HUP:0 SEGV:139 USR1:138 ALRM:142; do
  startClock
  expectScreen 1 "the start"
  kill -s "${signal%:*}" "$(clockPid)"
  expectRestored "SIG${signal%:*}" "${signal#*:}"
done

# A script pipe that floods the clock with lines of one moment: a stop signal
# still ends the run, and the terminal comes back.
mkfifo "$work/flood"
extra="--script '$work/flood'" startClock
yes '0 key a' >"$work/flood" 2>/dev/null &
waitFor '[[ -n $(clockPid) ]]' || fail "the flooded clock did not start"
sleep 0.5
kill -TERM "$(clockPid)"
expectRestored "SIGTERM in a flood of script lines"

# A reader that has stopped (a paused pane, a dead SSH session): whole
# screens, asked for by SIGWINCH, fill the terminal until writes block; a
# stop signal still ends the run within a second, and the settings come back.
startClock
expectScreen 1 "the start"
pid=$(clockPid)
server=$(tm display -p '#{pid}')
kill -STOP "$server"
for _ in $(seq 60); do
  kill -WINCH "$pid"
  sleep 0.01
done
kill -TERM "$pid"
waitFor '[[ -s $work/after ]]' 1 || fail "SIGTERM with the reader stopped: still running after a second"
kill -CONT "$server"
expectRestored "SIGTERM with the reader stopped"

# Ctrl+C in line input: the report stands on the terminal's own screen, and
# the terminal is given back after the key that ends it.
startClock auto
expectScreen 1 "the start without a display"
grep -q "running in the terminal" "$work/notice" || fail "no notice of the terminal: $(cat "$work/notice")"
tm send-keys -t clock h u && expectScreen 25 "H and U"
tm send-keys -t clock 12 C-c
waitFor 'shown | grep -qx "Hit any key to return to system"' || fail "no report after Ctrl+C"
[[ $(tm display -p -t clock '#{alternate_on} #{cursor_flag}') == "0 1" ]] ||
  fail "the report is not on the terminal's own screen"
shown | grep -qx '\*Break\*' || fail "no *Break* in the report"
# Keys struck in the moment of the report are dropped: a key until it ends.
for _ in $(seq 20); do
  tm send-keys -t clock x
  waitFor '[[ -s $work/after ]]' 0.5 && break
done
expectRestored "Ctrl+C in line input"

((failures == 0)) && echo "PASS"
exit $((failures > 0))
