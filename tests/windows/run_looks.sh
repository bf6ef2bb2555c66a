#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One look of the window under Wine, a row of the table in CMakeLists.txt:
# sets Wine's Windows version, the apps' theme and the DPI in the registry of
# the looks' own prefix (the session's wine-looks), then runs LooksTest there with
# Qt's windows platform plugin. The window's picture is kept as
# OUTPUT_DIR/NAME.png.
# More in docs/windows.md (The looks).
# Usage: run_looks.sh BUILD_DIR LooksTest.exe OUTPUT_DIR NAME VERSION THEME DPI STYLE FACE
#   VERSION  Wine's Windows version: win10, win11
#   THEME    the apps' theme: light, dark
#   DPI      96 (100 %), 144 (150 %)
#   STYLE    the style Qt is to pick: windowsvista, windows11
#   FACE     the window's face expected: light, dark
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${BITVANE_WINE_SESSION:-}" ] || exec "$here/wine-session.sh" "$1" "$0" "$@"

source "$here/wine.sh" "$1"
source "$here/../support/session.sh"
test_program=$2 out=$3 name=$4 version=$5 theme=$6 dpi=$7
wine_require_tools wine wineserver winepath
mkdir -p "$out"
rm -f "$out/$name.png"

# Beside the session's prefix, in its work folder (wine-session.sh).
WINEPREFIX=${BITVANE_WINE_SESSION_PREFIX:?run in a Wine session (wine-session.sh)}-looks
export WINEPREFIX
at_exit wine_server_stop
wine_server_start
light=1
[ "$theme" = dark ] && light=0
set_value() {
  wine reg add "$1" /v "$2" /t "$3" /d "$4" /f </dev/null >/dev/null 2>&1 || {
    echo "FAIL: could not set $1\\$2 to $4" >&2
    exit 1
  }
}
set_value 'HKCU\Software\Wine' Version REG_SZ "$version"
set_value 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' AppsUseLightTheme REG_DWORD "$light"
set_value 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$dpi"
# The desktop (explorer.exe) keeps the scaling it started with: it starts
# after the values are set, with this row's server.
wine_desktop_start

shot=$(winepath -w "$out/$name.png")
export BITVANE_LOOKS_STYLE=$8 BITVANE_LOOKS_SCHEME=$theme BITVANE_LOOKS_FACE=$9 BITVANE_LOOKS_SHOT=$shot
BITVANE_LOOKS_SCALE=$(awk -v dpi="$dpi" 'BEGIN { print dpi / 96 }')
export BITVANE_LOOKS_SCALE
unset QT_QPA_PLATFORM
status=0
# Without a console, Qt Test reports to the debugger: have it write to the
# output CTest shows (Wine hands QT_* on to a program only as WINEQT_*).
WINEQT_FORCE_STDERR_LOGGING=1 wine "$test_program" || status=$?
[ -s "$out/$name.png" ] && echo "The window's picture: $out/$name.png"
exit "$status"
