#!/bin/sh
# Runs one fuzzer for a fixed number of inputs.
# Usage: run_fuzz.sh TARGET FUZZ_TREE [OUTPUT_DIR]   (FUZZ_RUNS overrides the number of inputs)
#   entry      the number syntax as file items and typed entries meet it
#   data_file  the data file reader over arbitrary file bytes
# FUZZ_TREE is the fuzzers' build tree (cmake --preset fuzz; build_fuzzers.sh).
# Exits non-zero when an input breaks a check or trips a sanitizer; the input
# is then saved in OUTPUT_DIR as crash-*.
set -eu
usage="usage: run_fuzz.sh entry|data_file FUZZ_TREE [OUTPUT_DIR]"
target=${1:?$usage}
tree=${2:?$usage}
out=${3:-$tree/runs}/$target
mkdir -p "$out"

case $target in
  entry) runs=${FUZZ_RUNS:-300000} ;;
  # Each input is a file written and read back: slower per input.
  data_file) runs=${FUZZ_RUNS:-100000} ;;
  *)
    echo "run_fuzz.sh: unknown target $target" >&2
    exit 2
    ;;
esac
fuzzer="$tree/tests/fuzz/${target}_fuzzer"

# A fresh corpus each run, grown from a few seeds, so runs repeat exactly.
rm -rf "$out/corpus" "$out/seeds"
mkdir -p "$out/corpus" "$out/seeds"
n=0
seed() {  # backslash escapes as printf knows them
  n=$((n + 1))
  printf '%b' "$1" >"$out/seeds/$n"
}
# Longer than the digits an item keeps, so the dropped-digit path is reached.
ones=$(head -c 900 /dev/zero | tr '\0' '1')
case $target in
  entry)
    for s in "483000000000" "4.217332692117D+12" "1.124922E+08" "4 217 332 692 117" \
             "-.5E-3#" "&HFFFF%" "&O777&" "&17!" "12abc" "1,2" "\"a,b\"" "  y  " "1E39" \
             "0.000000000000000000001e+21" "9999999999999999999999999999999"; do
      seed "$s"
    done
    printf '%s5E-900' "$ones" >"$out/seeds/long-mantissa"
    printf '0.%s9d+850' "$ones" >"$out/seeds/long-fraction"
    ;;
  data_file)
    seed '483000000000,4217332692117,1.124922E+08\r\n'
    seed '1 2 3'
    seed '1\n2\n3\n'
    seed '\r\n500000000000\r\n4200000000000\r\n112000000\r\n'
    seed '1 ,  2\r3\r\n4'
    seed '1,2\00323'  # a byte 26 ends the contents
    seed '1E39,1D309,40000%,&H10000%,-.5#'
    seed ',,,   ,\r\n\r\n'
    # Across the fuzzers' 512-byte read blocks: an item, a line end split
    # between its carriage return and line feed, and a run of blanks.
    blanks() { head -c "$1" /dev/zero | tr '\0' ' '; }
    printf '%s4830000000,42173,1.1E+08\r\n' "$(blanks 505)" >"$out/seeds/item-across"
    printf '%s7\r\n8' "$(blanks 510)" >"$out/seeds/line-end-across"
    printf '1%s,2' "$(blanks 520)" >"$out/seeds/blanks-across"
    printf '%s 5E-900,7\r\n' "$ones" >"$out/seeds/long-item"
    ;;
esac

exec "$fuzzer" -runs="$runs" -seed=1 -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" "$out/seeds"
