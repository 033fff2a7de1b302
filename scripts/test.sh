#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs the whole test suite once.
# Extra arguments go to ctest.
set -euo pipefail
exec "$(dirname "$0")/suite.sh" sanitize -DTARVELLO_SANITIZE=ON -- "$@"
