# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Windows build's scripts: the build's own Wine prefix, made
# once and set to Windows 10 (Qt 6 wants it; a new prefix reports Windows 7),
# and tests/support/session.sh.
# Usage: source wine.sh BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
wine_build=$1
if [ ! -f "$wine_build/wine-env.sh" ]; then
  echo "FAIL: $wine_build/wine-env.sh is missing: configure the Windows build first (make windows)" >&2
  exit 1
fi
# shellcheck source=/dev/null
source "$wine_build/wine-env.sh"

# wine_require_tools TOOL...: require_tools, for the tools that
# scripts/install-windows-deps.sh installs.
wine_require_tools() { deps_script=scripts/install-windows-deps.sh require_tools "$@"; }

# wine_prefix_ready: the prefix exists and reports Windows 10. The first
# caller makes it; callers running in parallel wait for it on the prefix's
# lock. Wine's programs do not inherit the lock: wineboot leaves services
# running for as long as the server runs, and a lock they held would never
# be released.
wine_prefix_ready() {
  local done_mark=$WINEPREFIX/.windows-10
  [ -f "$done_mark" ] && return 0
  mkdir -p "$WINEPREFIX"
  (
    flock 9
    [ -f "$done_mark" ] && exit 0
    {
      wine wineboot --init &&
        wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f
    } 9>&- >"$WINEPREFIX.log" 2>&1 || {
      echo "FAIL: making the Wine prefix $WINEPREFIX:" >&2
      cat "$WINEPREFIX.log" >&2
      exit 1
    }
    touch "$done_mark"
  ) 9>"$WINEPREFIX.lock"
}

# wine_server_up: the prefix's wineserver listens. Its socket is in
# /tmp/.wine-UID, or with Debian's Wine in the /tmp folder that the file
# "wineserver" in the prefix names.
wine_server_up() {
  local dev ino dir
  dir=/tmp/.wine-$(id -u)
  read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX")
  [ -f "$WINEPREFIX/wineserver" ] && dir=/tmp/$(cat "$WINEPREFIX/wineserver")
  [ -S "$(printf '%s/server-%x-%x/socket' "$dir" "$dev" "$ino")" ]
}

# wine_server_start: a persistent wineserver for the prefix, its pid in
# wine_server_pid, and the prefix made. A server of an earlier run without a session shuts down
# within seconds; a persistent one left by a session that was killed keeps
# serving this one.
wine_server_start() {
  mkdir -p "$WINEPREFIX"
  timeout 10 wineserver -w || true
  wineserver -p -f &
  wine_server_pid=$!
  wait_for 30 wine_server_up || {
    echo "FAIL: wineserver did not start for $WINEPREFIX" >&2
    exit 1
  }
  wine_prefix_ready
}

# wine_desktop_start: the prefix's services and desktop started now, with no
# output to inherit: the first Windows program would otherwise start them
# with its own output, and CTest would wait for that pipe to close until the
# session ends. The desktop reads the registry's scaling when it starts.
wine_desktop_start() {
  wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || {
    echo "FAIL: Wine cannot start programs in $WINEPREFIX" >&2
    exit 1
  }
}

# wine_server_stop: ends the server that wine_server_start started, and with
# it the prefix's own processes (services.exe, explorer.exe...), which end
# with the server only when it kills them.
wine_server_stop() {
  [ -n "${wine_server_pid:-}" ] || return 0
  wineserver -k 2>/dev/null || true
  kill "$wine_server_pid" 2>/dev/null || true
  wait "$wine_server_pid" 2>/dev/null || true
  wine_server_pid=
}
