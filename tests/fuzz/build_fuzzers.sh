#!/bin/sh
# Builds the fuzzers with clang in their own tree: build_fuzzers.sh TREE
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
tree=${1:?usage: build_fuzzers.sh TREE}
cmake -S "$root" --preset fuzz -B "$tree" >/dev/null
cmake --build "$tree" -j "$(nproc)" --target entry_fuzzer data_file_fuzzer >/dev/null
