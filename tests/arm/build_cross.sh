#!/usr/bin/env bash
# Brings a cross build for another architecture up to date with the sources
# before its tests run it under qemu-user, so that they never hold a stale
# program to this build's outputs: the preset's tree, configured first where
# it is not yet, then its package.
#
# usage: build_cross.sh SOURCE-DIR PRESET BUILD-DIR
set -eu
source_dir=${1:?usage: build_cross.sh SOURCE-DIR PRESET BUILD-DIR}
preset=${2:?usage: build_cross.sh SOURCE-DIR PRESET BUILD-DIR}
build=${3:?usage: build_cross.sh SOURCE-DIR PRESET BUILD-DIR}
cd "$source_dir"
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" --preset "$preset" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
(cd "$build" && cpack >cpack.log 2>&1) || { cat "$build/cpack.log" >&2; exit 1; }
