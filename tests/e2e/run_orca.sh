#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program with Debian's screen reader beside it: starts its own Xvfb
# server, the openbox window manager, a private session bus and the AT-SPI
# bus, then orca_check.py, which starts Orca and the program, presses real
# keys and reads what Orca speaks. Everything it starts is stopped by its pid
# at the end, children included.
# Usage: run_orca.sh PATH/TO/bitvane OUTPUT_DIR
set -euo pipefail

app=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/session.sh"
source "$here/../support/accessibility.sh"
mkdir -p "$out"
rm -f "$out"/orca-*.png "$out"/orca-debug.log

require_tools Xvfb xdotool xprop dbus-daemon dbus-send openbox orca import /usr/libexec/at-spi-bus-launcher
py=$(system_python_with_pyatspi) || skip_without python3-pyatspi

workdir=$(mktemp -d)
xvfb_pid=
bus_pid=
wm_pid=
cleanup() {
  set +e
  [ -n "$wm_pid" ] && stop "$wm_pid"
  end_session "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/orca-failure.png" 2>/dev/null || true
  print_logs "$workdir" xvfb openbox launcher bus
  print_logs "$out" app orca
  echo "Orca's whole debug output: $out/orca-debug.log" >&2
  exit 1
}

start_xvfb "$workdir" "$workdir/xvfb.log" || fail "Xvfb did not start: $(cat "$workdir/xvfb.log")"
export DISPLAY=$xvfb_display
x_answers() { kill -0 "$xvfb_pid" && xdotool getmouselocation; }
wait_for 30 x_answers || fail "Xvfb does not answer on $DISPLAY"

# Orca, the program and the buses see only this run's folders: no settings of
# the user's, no desktop's session bus.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export HOME=$workdir XDG_RUNTIME_DIR=$workdir XDG_CONFIG_HOME=$workdir/config XDG_DATA_HOME=$workdir/data
export XDG_CACHE_HOME=$workdir/cache NO_AT_BRIDGE=0 GTK_A11Y=atspi
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

start_accessibility_buses "$workdir" || fail "the session or accessibility bus did not start"

# A window manager, as on a desktop: it gives the window and the message box
# the focus that Orca follows.
openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 30 wm_running || fail "openbox did not start"

marked timeout 240 "$py" "$here/orca_check.py" "$app" "$out" || fail "Orca did not speak what the calculator did"
echo "PASS: Orca speaks every result; its debug output is in $out/orca-debug.log"
