#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that the Windows build (`make windows`) needs:
# the mingw-w64 cross compilers, Wine to run the tests, NSIS for the
# installer, and the host's Qt tools and X test tools. Only the missing ones
# are installed, with apt-get as root or via sudo. The host's Qt tools must be
# the Qt for Windows' version, 6.8.2: Debian 13's (on Debian 12 the build runs
# in a Debian 13 root, scripts/debian13-windows.sh).
#   install-windows-deps.sh [--list]   (--list: print the packages, one a line)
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
  xvfb xdotool xclip x11-utils imagemagick python3
  # the installer; the .zip's entries put in order with fixed times; the
  # SBOM's tool reading the installer (scripts/sbom.py)
  nsis strip-nondeterminism 7zip
)

if [ "${1:-}" = --list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

# shellcheck source=scripts/install-missing.sh
source "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
