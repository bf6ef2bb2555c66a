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
source "$here/../support/session.sh"
wine_require_tools wine wineserver Xvfb

session=$(mktemp -d)
xvfb_pid=
stop_session() {
  wine_server_stop
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$session"
}
trap stop_session EXIT

start_xvfb "$session" "$session/xvfb.log" -dpi 96 || {
  echo "FAIL: Xvfb did not start: $(cat "$session/xvfb.log")" >&2
  exit 1
}
export DISPLAY=$xvfb_display
unset WAYLAND_DISPLAY

wine_server_start
wine_desktop_start

export BITVANE_WINE_SESSION=$DISPLAY
status=0
"$@" || status=$?
exit "$status"
