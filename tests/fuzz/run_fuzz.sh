#!/bin/sh
# Builds the entry fuzzer with clang and runs it for a fixed number of inputs.
# Usage: run_fuzz.sh [OUTPUT_DIR]  (FUZZ_RUNS overrides the number of inputs)
# Exits non-zero when an input breaks a check or trips a sanitizer; the input
# is then saved in OUTPUT_DIR as crash-*.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build-fuzz}
runs=${FUZZ_RUNS:-300000}
mkdir -p "$out"

clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$here/entry_fuzz.cpp" \
  "$root/src/platform/bounded_number_text.cpp" \
  "$root/src/platform/conversions.cpp" \
  "$root/src/platform/entry_conversion.cpp" \
  -o "$out/entry_fuzz"

# A fresh corpus each run, grown from a few seeds, so runs repeat exactly.
rm -rf "$out/corpus" "$out/seeds"
mkdir -p "$out/corpus" "$out/seeds"
n=0
for seed in "483000000000" "4.217332692117D+12" "1.124922E+08" "4 217 332 692 117" \
            "-.5E-3#" "&HFFFF%" "&O777&" "&17!" "12abc" "1,2" "\"a,b\"" "  y  " "1E39" \
            "0.000000000000000000001e+21" "9999999999999999999999999999999"; do
  n=$((n + 1))
  printf '%s' "$seed" >"$out/seeds/$n"
done
# Longer than the digits an item keeps, so the dropped-digit path is reached.
ones=$(head -c 900 /dev/zero | tr '\0' '1')
printf '%s5E-900' "$ones" >"$out/seeds/long-mantissa"
printf '0.%s9d+850' "$ones" >"$out/seeds/long-fraction"

exec "$out/entry_fuzz" -runs="$runs" -seed=1 -max_len=2048 -print_final_stats=1 \
  -artifact_prefix="$out/" "$out/corpus" "$out/seeds"
