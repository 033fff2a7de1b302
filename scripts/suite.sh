#!/usr/bin/env bash
# Installs what is missing, builds everything in one tree under build/ and runs the whole test suite there.
# Usage: suite.sh <tree> <CMake option>... [-- <ctest argument>...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build/$1"
shift
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  options+=("$1")
  shift
done
[ $# -gt 0 ] && shift
"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${options[@]}"
cmake --build "$build"
cd "$build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --timeout 600 -j "$(nproc)" "$@"
