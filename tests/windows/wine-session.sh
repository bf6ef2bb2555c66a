#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs COMMAND in a Wine session of the Windows build: a private copy of the
# initialised prefix (set to Windows 10) in the session's work folder, so that
# sessions side by side share neither prefix nor server, a persistent
# wineserver and an Xvfb display for the Windows programs the command starts,
# both stopped by their pids at the end, the folder removed.
# Without the persistent server, Wine programs started in parallel (ctest -j)
# sometimes fail as the server of the one before shuts down. The display is
# the session's, not each test's: Wine's clipboard and desktop live in
# explorer.exe, which stays connected to the display it started on.
# Usage: wine-session.sh BUILD_DIR COMMAND [ARG...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
source "$here/wine.sh" "$build"
source "$here/../support/x_session.sh"
wine_require_tools wine wineserver Xvfb

make_workdir
export BITVANE_WINE_SESSION_PREFIX=$workdir/wine
WINEPREFIX=$BITVANE_WINE_SESSION_PREFIX
start_x_session "$workdir" -dpi 96
at_exit wine_server_stop
wine_server_start
wine_desktop_start

export BITVANE_WINE_SESSION=$DISPLAY
status=0
"$@" || status=$?
exit "$status"
