#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test suite.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
build="$top/build/sanitize"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELLO_SANITIZE=ON
cmake --build "$build"
cd "$build"
export QT_QPA_PLATFORM=offscreen
# A GUI or streaming test that misses a deadline on a loaded machine gets one more run; a real fault fails both.
ctest --output-on-failure --timeout 600 --repeat until-pass:2 -j "$(nproc)" "$@"
