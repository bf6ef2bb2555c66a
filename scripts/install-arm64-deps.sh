#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that the arm64 build (`make arm64`) needs: the
# aarch64 cross compilers, Qt's development files for arm64, the host's Qt
# tools, qemu-user to run the tests, and the packaging checks' tools. Only the
# missing ones are installed, with apt-get as root or via sudo.
#
# The arm64 packages come from the arm64 architecture of the machine's own
# Debian archive: this script adds that architecture to dpkg (a change to the
# machine's dpkg configuration that `dpkg --remove-architecture arm64` undoes
# once no arm64 package is left). No other target does.
set -euo pipefail

# The host side of the cross build is the native build's own set: moc, uic
# and rcc, the icon tool's Qt and compiler, the icon's renderer.
mapfile -t native < <("$(dirname "$0")/install-deps.sh" --list run)
packages=(
  # the build: the cross compilers and Qt built for arm64 (with the X and
  # OpenGL development files that Qt's CMake packages look for)
  crossbuild-essential-arm64
  qt6-base-dev:arm64 libxkbcommon-dev:arm64 libgl-dev:arm64
  "${native[@]}"
  # GoogleTest's sources, built for arm64 with the tests
  googletest
  # the tests under emulation
  qemu-user-static fonts-dejavu-core
  # the package and its checks
  dpkg-dev file desktop-file-utils appstream devscripts lintian xvfb xdotool x11-utils
)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture to dpkg"
  "${sudo[@]}" dpkg --add-architecture arm64
fi

# shellcheck source=scripts/install-missing.sh
source "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
