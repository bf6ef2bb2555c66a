#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the missing Debian packages that the arm64 build (`make arm64`)
# needs, with apt-get as root or via sudo, after adding the arm64 architecture
# to the machine's dpkg (no other target does).
#   scripts/install-arm64-deps.sh
# More in docs/building.md (arm64).
set -euo pipefail

# The host side of the cross build is the native build's own set: moc, uic
# and rcc, the icon tool's Qt and compiler, the icon's renderer.
mapfile -t native < <("$(dirname "$0")/install-deps.sh" --list run)
packages=(
  # the build: the cross compilers and Qt built for arm64 (with the X and
  # OpenGL development files that Qt's CMake packages look for)
  crossbuild-essential-arm64
  # the compiler cache that CMake puts before them, as before every build's compiler
  ccache
  qt6-base-dev:arm64 libxkbcommon-dev:arm64 libgl-dev:arm64
  "${native[@]}"
  # GoogleTest's sources, built for arm64 with the tests
  googletest
  # the tests under emulation
  qemu-user-static fonts-dejavu-core
  # the package and its checks
  dpkg-dev file desktop-file-utils appstream devscripts lintian xvfb xdotool x11-utils
)

# shellcheck source=scripts/install-missing.sh
source "$(dirname "$0")/install-missing.sh"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture to dpkg"
  # Under the set-ups' lock: not while another set-up's apt runs.
  "${sudo[@]}" flock "$(apt_lock)" dpkg --add-architecture arm64
fi
install_missing "${packages[@]}"
