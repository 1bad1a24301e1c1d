# shellcheck shell=bash
# Saves killed at random moments, for a program run by another runner (Wine,
# qemu-user): after every kill the data file is there and holds the old
# record or the new one, whole, with nothing beside it but the one file of
# the save the kill cut short; the next start removes that too. Sourced
# after shell_checks.sh; needs `work` and `clock`.

killed_saves_old_record=$'600000000000,4300000000000,1.2E+08\r'
killed_saves_new_record=$'483000000000,4217332692117,1.124922E+08\r'

# killed_saves_leave_a_record RUNS PAUSE-TENTHS COMMAND...: COMMAND, the
# program with its runner, is started RUNS times in a data folder of its
# own on one save a second of the virtual clock and killed after a pause of
# PAUSE-TENTHS tenths of a second plus up to a tenth more at random.
killed_saves_leave_a_record() {
  local runs=$1 pause=$2 data="$work/killed-saves" second run pid record others left
  shift 2
  mkdir -p "$data"
  printf '%s\n' "$killed_saves_old_record" >"$data/KORVALDT.DAT"
  for ((second = 1; second < 3000; ++second)); do
    printf '%s key H\n%s.1 key U\n%s.2 key enter\n%s.3 key enter\n%s.4 key enter\n%s.5 type y\n%s.6 key enter\n' \
      $second $second $second $second $second $second $second
  done >"$work/saves.txt"
  RANDOM=14
  for ((run = 0; run < runs; ++run)); do
    (cd "$data" && exec "$@" --headless --clock "$clock" --script "$work/saves.txt" >/dev/null 2>&1) &
    pid=$!
    sleep "0.$((pause + RANDOM % 5))$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    [[ -f $data/KORVALDT.DAT ]] || fail "a killed save left no data file"
    record=$(cat "$data/KORVALDT.DAT")
    [[ $record == "$killed_saves_old_record" || $record == "$killed_saves_new_record" ]] ||
      fail "a killed save left the data file as \"$record\""
    others=$(cd "$data" && ls -A | grep -vx KORVALDT.DAT | grep -cv '^\.KORVALDT\.DAT\.')
    ((others == 0)) || fail "a killed save left beside the data file: $(cd "$data" && ls -A)"
  done
  # What a save killed between its last write and its rename would leave,
  # by a process long gone.
  printf '600000000000,43' >"$data/.KORVALDT.DAT.99999999-0"
  echo "0.5 key q" >"$work/quit.txt"
  (cd "$data" && "$@" --headless --clock "$clock" --script "$work/quit.txt" >"$work/quit.log" 2>&1) ||
    fail "the clean start ended with status $?: $(cat "$work/quit.log")"
  left=$(cd "$data" && ls -A)
  [[ $left == KORVALDT.DAT ]] || fail "after the next start the folder holds: $left"
  echo "saves killed at random leave a whole record, and the next start removes what they left"
}
