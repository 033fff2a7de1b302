#!/usr/bin/env bash
# Builds the application and starts it (on the virtual cameras when no real camera is present).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/install-deps.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELLO_BUILD_TESTS=OFF
cmake --build "$build" --target Tarvello
# Tarvello.ini and Tarvello.cache go to the directory the application is started from.
exec "$build/Source/Tarvello" "$@"
