#!/usr/bin/env bash
# Says which tests of a ctest run were skipped and why, from its JUnit file
# (ctest --output-junit): ctest itself names them but gives no reason. The
# reason is the line after GoogleTest's "Skipped", or else the first line
# the test printed.
#
# usage: skipped_tests.sh JUNIT-FILE
set -u
junit=${1:?usage: skipped_tests.sh JUNIT-FILE}
[[ -f $junit ]] || exit 0
awk '
  function unescape(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
    return s
  }
  /<testcase / {
    name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name)
    skipped = 0; first = ""; reason = ""; afterSkipped = 0; inOut = 0
  }
  /<skipped / { skipped = 1 }
  /<system-out>/ { inOut = 1; sub(/.*<system-out>/, "") }
  inOut {
    line = $0; ended = sub(/<\/system-out>.*/, "", line)
    if (afterSkipped && reason == "" && line != "") reason = line
    if (line ~ /: Skipped$/) afterSkipped = 1
    if (first == "" && line != "") first = line
    if (ended) inOut = 0
  }
  /<\/testcase>/ && skipped {
    if (reason == "") reason = first
    lines[++count] = "  " unescape(name) ": " unescape(reason)
  }
  END {
    if (count == 0) exit
    print "Skipped:"
    for (i = 1; i <= count; i++) print lines[i]
  }
' "$junit"
