#!/usr/bin/env bash
# Collects the translatable texts of the application's sources and forms into translations/german.ts.
# Existing translations are kept; entries whose class or form is not built yet stay in the file
# (lupdate marks them vanished) and are still compiled into german.qm by the build.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
lupdate -locations none -target-language de_DE Source -ts translations/german.ts "$@"
