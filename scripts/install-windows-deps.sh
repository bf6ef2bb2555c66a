#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the missing Debian packages that the Windows build (`make windows`)
# needs, with apt-get as root or via sudo: Debian 13's, as the host's Qt tools
# must be 6.8.2 (on Debian 12 the build runs in a Debian 13 root).
#   install-windows-deps.sh [--list]   (--list: print the packages, one a line)
# More in docs/building.md (Windows).
set -euo pipefail

# The host side of the cross build is the native build's own set: moc, uic,
# rcc, the icon tool's Qt, the icon's renderer.
mapfile -t native < <("$(dirname "$0")/install-deps.sh" --list run)
packages=(
  # the build: the cross compilers with posix threads (std::thread, Qt's mingw build)
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  # the compiler cache that CMake puts before them, as before every build's compiler
  ccache
  "${native[@]}"
  # GoogleTest's sources, built for Windows with the tests
  googletest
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
