#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Runs apt-get only when something is missing, and says what it installs.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev libqt5x11extras5-dev
  libboost-dev libboost-thread-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  python3 librsvg2-bin fonts-open-sans
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present."
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
