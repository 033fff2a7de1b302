#!/usr/bin/env bash
# Installs OpenCV (bench-only, as the yardstick for the colour conversions) and runs the transform benchmark
# in the Release tree. Extra arguments go to the benchmark, e.g. --benchmark_filter=Bayer.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
if ! dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q 'install ok installed'; then
  echo "bench-transform: installing libopencv-dev"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends libopencv-dev
fi
build="$top/build/bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELLO_BUILD_TESTS=OFF -DTARVELLO_BUILD_BENCH=ON
cmake --build "$build" --target bench_transform
"$build/bench/bench_transform" "$@"
