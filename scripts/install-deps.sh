#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the missing Debian packages that building, running and testing
# Bitvane need, with apt-get as root or via sudo; the slower checks that only
# CI runs name their extra tools as arguments.
#   scripts/install-deps.sh [fuzz] [analyse] [repro]
# More in docs/building.md (What each command installs).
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
  # the packaging tests: hardening-check and lintian
  devscripts lintian
  # benchmarks, and callgrind for their instruction counts
  libbenchmark-dev libxcb1-dev valgrind
)
for extra in "$@"; do
  case $extra in
    # libFuzzer comes with clang's runtime; gcc's sanitizer runtimes come with g++
    fuzz) packages+=(clang libclang-rt-dev) ;;
    analyse) packages+=(clang clang-tidy clazy) ;;
    repro) packages+=(diffoscope-minimal) ;;
    *)
      echo "install-deps.sh: no such set of packages: $extra" >&2
      exit 2
      ;;
  esac
done

# shellcheck source=scripts/install-missing.sh
source "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
