#!/usr/bin/env bash
# Builds the benchmarks in a Release tree and runs them all.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
build="$top/build/bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELLO_BUILD_TESTS=OFF -DTARVELLO_BUILD_BENCH=ON
cmake --build "$build"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
