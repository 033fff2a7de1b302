#!/usr/bin/env bash
# Builds everything with ThreadSanitizer in a tree of its own and runs the whole test suite there once:
# a race report fails its test, and no test gets a second run. Extra arguments go to ctest.
set -euo pipefail
exec "$(dirname "$0")/suite.sh" tsan -DTARVELLO_TSAN=ON -- "$@"
