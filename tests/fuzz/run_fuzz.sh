#!/bin/sh
# Builds one fuzzer with clang and runs it for a fixed number of inputs.
# Usage: run_fuzz.sh TARGET [OUTPUT_DIR]   (FUZZ_RUNS overrides the number of inputs)
#   entry      the number syntax as file items and typed entries meet it
#   data_file  the data file reader over arbitrary file bytes
# Exits non-zero when an input breaks a check or trips a sanitizer; the input
# is then saved in OUTPUT_DIR as crash-*.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
target=${1:?usage: run_fuzz.sh entry|data_file [OUTPUT_DIR]}
out=${2:-$root/build-fuzz}/$target
mkdir -p "$out"

platform="$root/src/platform"
case $target in
  entry)
    runs=${FUZZ_RUNS:-300000}
    sources="$platform/bounded_number_text.cpp $platform/conversions.cpp $platform/entry_conversion.cpp"
    ;;
  data_file)
    # Each input is a file written and read back: slower per input.
    runs=${FUZZ_RUNS:-100000}
    sources="$platform/bounded_number_text.cpp $platform/conversions.cpp $platform/entry_conversion.cpp
             $platform/file_channels.cpp $platform/number_text.cpp $platform/run_time_error.cpp
             $root/src/hosts/posix/posix_file_system.cpp"
    ;;
  *)
    echo "run_fuzz.sh: unknown target $target" >&2
    exit 2
    ;;
esac

# shellcheck disable=SC2086 # the source list is words on purpose
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$here/${target}_fuzz.cpp" $sources -o "$out/fuzzer"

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
    # Items across the channel's 512-byte buffer boundary.
    pad=$(head -c 505 /dev/zero | tr '\0' ' ')
    printf '%s4830000000,42173,1.1E+08\r\n' "$pad" >"$out/seeds/boundary"
    printf '%s 5E-900,7\r\n' "$ones" >"$out/seeds/long-item"
    ;;
esac

exec "$out/fuzzer" -runs="$runs" -seed=1 -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" "$out/seeds"
