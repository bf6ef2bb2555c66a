#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CMake's cross-compiling emulator for the Windows build: runs one of its
# programs under Wine in the build's prefix, with Qt's and mingw's DLLs found.
# Usage: wine-run.sh BUILD_DIR PROGRAM.exe [ARG...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine.sh" "$1"
shift
wine_require_tools wine
wine_prefix_ready
# Without a console, Qt on Windows sends its messages and Qt Test its report
# to the debugger: have them written to the output CTest shows.
export QT_FORCE_STDERR_LOGGING=${QT_FORCE_STDERR_LOGGING:-1}
# Qt's offscreen platform reads fonts from a folder, not from Windows: give it
# Wine's, which has the Tahoma that the windows platform draws with.
export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-Z:/usr/share/wine/fonts}
# Wine hands a program no QT_* variable of its own environment, but takes
# WINEQT_* as QT_*: the tests' QT_QPA_PLATFORM=offscreen goes through so.
for name in $(compgen -e); do
  case $name in QT_*) export "WINE$name=${!name}" ;; esac
done
# Wine's own messages are off (WINEDEBUG=-all): say at least how it ended.
status=0
wine "$@" || status=$?
[ "$status" -eq 0 ] || echo "wine-run.sh: $(basename "$1") ended with status $status" >&2
exit "$status"
