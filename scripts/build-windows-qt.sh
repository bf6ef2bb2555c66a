#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt 6.8.2 for 64-bit Windows with Debian 13's mingw-w64 from Debian
# 13's own qt6-base source, into .cache/qt-6.8.2-mingw64 (or DEST), for
# `make windows` where no prebuilt one is at hand. About an hour on two cores.
# Usage: build-windows-qt.sh [--configure-only] [DEST]
# More in docs/building.md (The Qt for Windows).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
if [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" != trixie ]; then
  [ -z "${2:-}${1#--configure-only}" ] ||
    { echo "build-windows-qt.sh: outside Debian 13 it builds into .cache/ only" >&2; exit 2; }
  exec scripts/debian13-windows.sh scripts/build-windows-qt.sh "$@"
fi
configure_only=
if [ "${1:-}" = --configure-only ]; then
  configure_only=1
  shift
fi
# The version that cmake/mingw-w64-x86_64.cmake looks for.
version=$(cat cmake/windows-qt.version)
dest=$(realpath -m "${1:-$root/.cache/qt-$version-mingw64}")
work=$root/.cache/qt-build
patch_file=$root/packaging/windows/qt6-base-$version-windows-plugin.patch
jobs=${JOBS:-$(nproc)}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)

# The source package needs a deb-src line for trixie.
if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
  echo "Adding Debian 13's source packages to apt (/etc/apt/sources.list.d/bitvane-deb-src.sources)"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: trixie trixie-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo[@]}" tee /etc/apt/sources.list.d/bitvane-deb-src.sources >/dev/null
  "${apt[@]}" update -qq
fi
"${apt[@]}" install -y -qq --no-install-recommends dpkg-dev patch cmake ninja-build perl python3 \
  g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools >/dev/null

mkdir -p "$work"
cd "$work"
src=$(find . -maxdepth 1 -type d -name "qt6-base-$version*" | head -n1)
if [ -z "$src" ]; then
  apt-get source --download-only qt6-base
  dsc=$(find . -maxdepth 1 -name "qt6-base_$version*.dsc" | head -n1)
  [ -n "$dsc" ] || { echo "Debian's qt6-base is not version $version" >&2; exit 1; }
  dpkg-source --no-check -x "$dsc" qt6-base-src.tmp >/dev/null
  patch -d qt6-base-src.tmp -p1 <"$patch_file"
  mv qt6-base-src.tmp "qt6-base-$version"
  src=./qt6-base-$version
fi
src=$(realpath "$src")
echo "Qt source: $src (with $(basename "$patch_file"))"

cat >toolchain.cmake <<'TOOLCHAIN'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

rm -rf build
cmake -S "$src" -B build -G Ninja --toolchain "$work/toolchain.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$dest" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_pkg_config=OFF -DFEATURE_tabletevent=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
if [ -n "$configure_only" ]; then
  echo "Configured in $work/build; stopping there (--configure-only)"
  exit 0
fi
cmake --build build -j"$jobs"
rm -rf "$dest"
cmake --install build

# What only the build needed, and what names its folders.
x86_64-w64-mingw32-strip --strip-unneeded "$dest"/bin/*.dll "$dest"/plugins/*/*.dll
rm -rf "$dest"/lib/pkgconfig "$dest"/lib/cmake/Qt6BuildInternals "$dest"/lib/cmake/Qt6/qt.toolchain.cmake \
  "$dest"/mkspecs/devices "$dest"/doc "$dest"/sbom "$dest"/lib/cmake/Qt6ExampleIconsPrivate "$dest"/lib/libQt6ExampleIcons*
find "$dest" \( -name '*.prl' -o -name 'qmake*' -o -name 'qtpaths*' -o -name 'host-*' -o -name 'target_qt.conf' \
  -o -name 'qt_ext_*.pri' \) -prune -exec rm -rf {} +
rm -f "$dest"/bin/qt-cmake* "$dest"/bin/qt-configure-module* "$dest"/libexec/qt-cmake-* 2>/dev/null || true
# The Debian source version it was built from, for the packages' NOTICE.txt and SBOM.
dpkg-parsechangelog -l "$src/debian/changelog" -SVersion >"$dest/qt-source-version"
echo "Qt $version for Windows in $dest: make windows finds it there, or pass BITVANE_WINDOWS_QT=$dest"
