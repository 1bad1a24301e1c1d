#!/usr/bin/env bash
# Brings the web build up to date with the sources before its tests read it,
# so that they never hold a stale site or node build to this build's
# outputs: the `web` preset's tree, configured first where it is not yet.
#
# usage: build_web.sh SOURCE-DIR WEB-BUILD
set -eu
source_dir=${1:?usage: build_web.sh SOURCE-DIR WEB-BUILD}
build=${2:?usage: build_web.sh SOURCE-DIR WEB-BUILD}
cd "$source_dir"
# The preset's own environment: Emscripten finds node's modules there.
export NODE_PATH=/usr/share/nodejs
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" --preset web >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
