#!/usr/bin/env bash
# Brings the Windows build up to date with the sources before its tests run
# it, so that they never hold a stale .exe to this build's outputs: the
# `windows` preset's tree, configured first where it is not yet.
#
# usage: build_windows.sh SOURCE-DIR WINDOWS-BUILD
set -eu
source_dir=${1:?usage: build_windows.sh SOURCE-DIR WINDOWS-BUILD}
build=${2:?usage: build_windows.sh SOURCE-DIR WINDOWS-BUILD}
cd "$source_dir"
[[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" --preset windows >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
