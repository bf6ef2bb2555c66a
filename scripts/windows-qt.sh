# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced, in the checkout, by the scripts that build the Windows packages in
# clones elsewhere (release.sh, repro-check.sh): a clone finds the shared Qt
# for Windows when it is linked beside it (windows_qt_beside), and otherwise
# BITVANE_WINDOWS_QT names the one scripts/build-windows-qt.sh left in the
# checkout's .cache. More in docs/building.md (Windows).

if [ -z "${BITVANE_WINDOWS_QT:-}" ] && [ ! -d ../shared/windows ] &&
  [ -d ".cache/qt-$(cat cmake/windows-qt.version)-mingw64" ]; then
  BITVANE_WINDOWS_QT=$PWD/.cache/qt-$(cat cmake/windows-qt.version)-mingw64
  export BITVANE_WINDOWS_QT
fi

# windows_qt_beside DIR: the shared Qt beside the checkout, if there is one,
# is seen beside DIR too (as DIR/../shared).
windows_qt_beside() {
  [ ! -d ../shared/windows ] || ln -sfn "$(realpath ../shared)" "$(dirname "$1")/shared"
}
