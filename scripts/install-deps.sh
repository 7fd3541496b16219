#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, run and test (only what is missing).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang
  libgtk-3-dev libcurl4-openssl-dev libssl-dev libx11-dev libxfixes-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev libpugixml-dev libxml2-utils
  xvfb xauth dbus dbus-x11 at-spi2-core libatk-adaptor python3 python3-pyatspi gir1.2-atspi-2.0 gir1.2-gtk-3.0 python3-gi python3-xlib
  xdotool xclip xdg-utils openbox x11-utils zip unzip squashfs-tools desktop-file-utils ca-certificates fonts-dejavu-core
  acl e2fsprogs
  orca speech-dispatcher libao4
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
