#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building, running and testing Bitvane
# need, and only those that are missing. Runs apt-get as root or via sudo.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkgconf
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the window: icon rendering at build time
  librsvg2-bin
  # the window font where Tahoma is missing: DejaVu Sans Condensed
  fonts-dejavu-extra
  # tests
  googletest libgtest-dev libgmock-dev
  xvfb xdotool xclip x11-utils imagemagick fonts-dejavu-core
  python3  # the end-to-end test closes the window as a window manager does
  # the accessibility test: a private session bus, the AT-SPI registry and its Python client
  dbus-daemon at-spi2-core python3-pyatspi
  # the screen-reader test: Debian's screen reader and a window manager for it to follow
  orca openbox
  # the Wayland test: a headless compositor and Qt's Wayland platform plugin
  weston qt6-wayland
  # packaging: the .deb and the checks of what it installs
  dpkg-dev file desktop-file-utils appstream
  # release checks: hardening-check, lintian, and callgrind for the start-up gate
  devscripts lintian valgrind
  # benchmarks
  libbenchmark-dev libxcb1-dev
  # fuzzing (clang with libFuzzer); gcc's sanitizer runtimes come with g++
  clang-14 libclang-rt-14-dev
  # the analysers (scripts/analyse.sh) and the reproducibility check's diff
  clang-tidy clazy diffoscope-minimal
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
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
