#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs COMMAND in a Wine session of the Windows build: its prefix made (once)
# and set to Windows 10, a persistent wineserver and an Xvfb display for the
# Windows programs the command starts, both stopped by their pids at the end.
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
start_x_session "$workdir" -dpi 96

# A server of an earlier run without a session shuts down within seconds; a
# persistent one left by a session that was killed keeps serving this one.
mkdir -p "$WINEPREFIX"
timeout 10 wineserver -w || true
wineserver -p -f &
started server_pid $!
# The prefix's own processes (services.exe, explorer.exe...) end with the
# server only when it kills them.
at_exit wineserver -k
wait_for 30 wine_server_up || fail "wineserver did not start"
wine_prefix_ready
# Start the prefix's services and desktop now, with no output to inherit: the
# first Windows program would otherwise start them with its own output, and
# CTest would wait for that pipe to close until the session ends.
wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 ||
  fail "Wine cannot start programs in $WINEPREFIX"

export BITVANE_WINE_SESSION=$DISPLAY
status=0
"$@" || status=$?
exit "$status"
