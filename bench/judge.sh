# shellcheck shell=bash
# What the bench scripts share: judge prints one figure against its target,
# counts a miss in $failures and adds the verdict to $verdicts (for a
# table row of several figures).
failures=0
verdicts=""
judge() {  # target, an awk condition that holds when it is met, what was measured
  local verdict=PASS
  if ! awk "BEGIN { exit !($2) }"; then
    verdict=FAIL
    failures=$((failures + 1))
  fi
  printf '  %-8s %s  %s\n' "$1" "$verdict" "$3"
  verdicts+="$(printf ' %8s' "$verdict")"
}
