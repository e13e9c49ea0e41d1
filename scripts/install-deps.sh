#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Lumivex need, when missing.
# Usage: scripts/install-deps.sh [run|test]   (test adds the test tools)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-svg-dev qt6-webengine-dev libqt6webenginecore6-bin
  zlib1g-dev xdg-utils fonts-wqy-microhei fonts-dejavu-core
)
if [ "${1:-run}" = test ]; then
  packages+=(
    libgtest-dev libgmock-dev python3
    xvfb xauth openbox trayer xdotool x11-utils imagemagick icoutils iproute2
    clang libclang-rt-14-dev
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
