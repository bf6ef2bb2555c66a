#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that the Windows build (`make windows`) needs:
# the mingw-w64 cross compilers, Wine to run the tests, NSIS for the
# installer, and the host's Qt tools and X test tools. Only the missing ones
# are installed, with apt-get as root or via sudo.
set -euo pipefail

packages=(
  # the build: the cross compilers with posix threads (std::thread, Qt's mingw build)
  cmake make g++ gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # the host side of the cross build: moc, uic, rcc, the icon tool's Qt, and
  # GoogleTest's sources, built for Windows with the tests
  qt6-base-dev qt6-base-dev-tools libgl-dev librsvg2-bin googletest
  # the tests under Wine; fonts-wine has Wine's own Tahoma, and the X
  # extensions let Wine's X11 driver draw smooth fonts and take the clipboard
  wine wine64 fonts-wine libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxinerama1 libxcomposite1
  xvfb xdotool xclip x11-utils imagemagick
  # the installer
  nsis
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Other builds on the machine may hold dpkg's lock for a while.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo[@]}" apt-get "${lock[@]}" update -qq
"${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
