#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev qt6-svg-dev libgl-dev
  mdbtools mdbtools-dev libglib2.0-dev python3
  libsimpleini-dev
  libxrandr-dev libx11-dev
  libespeak-ng-dev qt6-multimedia-dev espeak-ng python3-yaswfp
  qt6-webengine-dev qt6-webengine-dev-tools libqt6webenginecore6-bin nodejs
  libgtest-dev libgmock-dev
  xvfb xauth x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy
  imagemagick x11-apps xdotool
  fonts-wqy-microhei fonts-comic-neue
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
