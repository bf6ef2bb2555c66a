#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the missing Debian packages of the sets named (apt-get, as root or
# via sudo), or with --list prints their names, one a line.
#   scripts/install-deps.sh SET...          e.g. run, or run test fuzz
#   scripts/install-deps.sh --list SET...
# More in docs/building.md (What each command installs).
set -euo pipefail

sets="run test fuzz analyse repro"

# set_packages SET: the set's packages. The names are those of Debian 12 and
# 13 alike; clang is the release's own.
set_packages() {
  case $1 in
    run)
      # build and start the program: `make run`, and a plain CMake build
      # configured with -DBUILD_TESTING=OFF
      echo cmake g++ make pkgconf qt6-base-dev qt6-base-dev-tools libgl-dev
      # the icon, rendered at build time
      echo librsvg2-bin
      # the window font where Tahoma is missing: DejaVu Sans Condensed
      echo fonts-dejavu-extra
      ;;
    test)
      # `make test` on top of run: GoogleTest for the core and window tests
      echo googletest libgtest-dev libgmock-dev
      # CI's builds of the same sources in fresh clones compile through ccache (CMakeLists.txt)
      echo ccache
      # the end-to-end tests under Xvfb; python3 closes the window as a window manager does
      echo xvfb xdotool xclip x11-utils imagemagick fonts-dejavu-core python3
      # the accessibility test: a private session bus, the AT-SPI registry and its Python client
      echo dbus-daemon at-spi2-core python3-pyatspi
      # the screen-reader test: Debian's screen reader and a window manager for it to follow
      echo orca openbox
      # the Wayland test: a headless compositor and Qt's Wayland platform plugin
      echo weston qt6-wayland
      # packaging: the .deb and the checks of what it installs (hardening-check, lintian)
      echo dpkg-dev file desktop-file-utils appstream devscripts lintian
      # the benchmarks, and callgrind for the start-up gate's instruction counts
      echo libbenchmark-dev libxcb1-dev valgrind
      ;;
    # CI's slower checks, whose scripts install them with run and test.
    # libFuzzer comes with clang's runtime; gcc's sanitizer runtimes come with g++
    fuzz) echo clang libclang-rt-dev ;;
    analyse) echo clang clang-tidy clazy ;;
    repro) echo diffoscope-minimal ;;
    *)
      echo "install-deps.sh: no such set of packages: $1 (the sets: $sets)" >&2
      return 2
      ;;
  esac
}

list=
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--list] SET... (the sets: $sets)" >&2
  exit 2
fi

packages=()
for set in "$@"; do
  names=$(set_packages "$set") || exit 2
  read -r -d '' -a more <<<"$names" || true
  packages+=("${more[@]}")
done
# A package named by two sets (clang) is installed and listed once.
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')

if [ -n "$list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
# shellcheck source=scripts/install-missing.sh
source "$(dirname "$0")/install-missing.sh"
install_missing "${packages[@]}"
