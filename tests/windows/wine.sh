# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Windows build's scripts: the Wine prefix, set to Windows 10
# (Qt 6 wants it; a new prefix reports Windows 7) and copied from the
# machine's cache of initialised prefixes, and tests/support/session.sh.
# The prefix is the build's own (BUILD_DIR/wine), or in a Wine session
# (wine-session.sh) the session's private copy. More in docs/windows.md.
# Usage: source wine.sh BUILD_DIR

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"
# shellcheck source=scripts/cache.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/cache.sh"
wine_build=$1
if [ ! -f "$wine_build/wine-env.sh" ]; then
  echo "FAIL: $wine_build/wine-env.sh is missing: configure the Windows build first (make windows)" >&2
  exit 1
fi
# shellcheck source=/dev/null
source "$wine_build/wine-env.sh"
# Sessions side by side never share a prefix, nor with it a wineserver.
[ -z "${BITVANE_WINE_SESSION_PREFIX:-}" ] || WINEPREFIX=$BITVANE_WINE_SESSION_PREFIX

# wine_require_tools TOOL...: require_tools, for the tools that
# scripts/install-windows-deps.sh installs.
wine_require_tools() { deps_script=scripts/install-windows-deps.sh require_tools "$@"; }

# wine_prefix_steps: what makes a prefix, in WINEPREFIX. Its text is part of
# the cache's key: a change to it makes a new prefix.
wine_prefix_steps() {
  wine wineboot --init &&
    wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f &&
    # The registry is written when the prefix's server ends.
    timeout 120 wineserver -w
}

# wine_prefix_complete DIR: DIR is a whole initialised prefix of the cache.
wine_prefix_complete() {
  [ -f "$1/.complete" ] && [ -f "$1/system.reg" ] && [ -f "$1/user.reg" ] &&
    [ -d "$1/drive_c/windows/system32" ] && [ -L "$1/dosdevices/c:" ]
}

# wine_prefix_cached: prints the cache's initialised prefix for this Wine,
# these steps and this architecture (cache_dir wine/KEY), making it first.
# It is made under a temporary name and renamed when whole; one found broken,
# or a temporary one that a killed maker left, is made again. Makers running
# in parallel wait on the key's lock, and the first makes it.
wine_prefix_cached() {
  local cache key entry new
  cache=$(cache_dir wine) || return 1
  key=$({
    wine --version
    uname -m
    echo "$WINEARCH $WINEDLLOVERRIDES"
    declare -f wine_prefix_steps
  } | sha256sum | cut -c1-16)
  entry=$cache/$key
  if ! wine_prefix_complete "$entry"; then
    (
      flock 9
      wine_prefix_complete "$entry" && exit 0
      rm -rf "$entry" "$entry".new.*
      new=$(mktemp -d "$entry.new.XXXXXX")
      WINEPREFIX=$new wine_prefix_steps 9>&- >"$entry.log" 2>&1 || {
        echo "FAIL: making the Wine prefix $new:" >&2
        cat "$entry.log" >&2
        rm -rf "$new"
        exit 1
      }
      # Debian's Wine names its server's folder in /tmp here: each copy makes its own.
      rm -f "$new/wineserver"
      touch "$new/.complete"
      mv "$new" "$entry"
    ) 9>"$entry.lock" || return 1
  fi
  echo "$entry"
}

# wine_prefix_ready: the prefix exists and reports Windows 10, a copy of the
# cache's. The first caller copies it; callers running in parallel wait for it
# on the prefix's lock. Wine's programs do not inherit the locks: wineboot
# leaves services running for as long as the server runs, and a lock they held
# would never be released.
wine_prefix_ready() {
  local done_mark=$WINEPREFIX/.windows-10 cached
  [ -f "$done_mark" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    [ -f "$done_mark" ] && exit 0
    cached=$(wine_prefix_cached) || exit 1
    rm -rf "$WINEPREFIX"
    cp -a --reflink=auto "$cached" "$WINEPREFIX"
    rm "$WINEPREFIX/.complete"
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

# wine_server_start: the prefix made, and a persistent wineserver for it, its
# pid in wine_server_pid. The server reads the registry when it starts: the
# prefix is whole before. A server of an earlier run without a session shuts
# down within seconds; a persistent one left by a session that was killed
# keeps serving this one.
wine_server_start() {
  wine_prefix_ready
  timeout 10 wineserver -w || true
  wineserver -p -f &
  wine_server_pid=$!
  wait_for 30 wine_server_up || {
    echo "FAIL: wineserver did not start for $WINEPREFIX" >&2
    exit 1
  }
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
