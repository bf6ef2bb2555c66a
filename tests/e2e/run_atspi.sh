#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window as a screen reader sees it: starts its own Xvfb server, a private
# D-Bus session bus, the AT-SPI bus launcher (which brings up the
# accessibility bus and its registry) and the program with Qt's accessibility
# bridge on, then runs atspi_check.py, which reads the controls through
# AT-SPI and presses real keys with xdotool. Everything it starts carries a
# marker in its environment and is stopped at the end, children included.
# Usage: run_atspi.sh PATH/TO/bitvane OUTPUT_DIR
set -euo pipefail

app=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/session.sh"
mkdir -p "$out"
rm -f "$out"/atspi-*.png

launcher=/usr/libexec/at-spi-bus-launcher
require_tools Xvfb xdotool dbus-daemon import python3 "$launcher"
# Debian's python3-pyatspi lives in the system interpreter, which another
# python3 earlier on the PATH may not see.
py=
for candidate in /usr/bin/python3 python3; do
  "$candidate" -c 'import pyatspi' 2>/dev/null && { py=$candidate; break; }
done
[ -n "$py" ] || skip_without python3-pyatspi

workdir=$(mktemp -d)
# Every process started here but the X server (stopped by its pid), and
# whatever those start, inherits the marker; this shell does not carry it.
marker="BITVANE_ATSPI_RUN=$$-$RANDOM-$RANDOM"
xvfb_pid=
app_pid=
bus_pid=
# marked_pids: the processes that carry this run's marker.
marked_pids() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    grep -qzx "$marker" "$environ" 2>/dev/null && echo "$pid"
  done
  return 0
}
stop() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  local deadline=$((SECONDS + 5)) pid alive
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive=
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ -z "$alive" ] && return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null || true
}
cleanup() {
  set +e
  [ -n "$app_pid" ] && stop "$app_pid"
  # shellcheck disable=SC2046 # one pid a word
  stop $(marked_pids)
  [ -n "$bus_pid" ] && stop "$bus_pid"
  [ -n "$xvfb_pid" ] && stop "$xvfb_pid"
  wait 2>/dev/null
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/atspi-failure.png" 2>/dev/null || true
  local log
  for log in app xvfb launcher bus; do
    [ -s "$workdir/$log.log" ] && sed "s/^/$log: /" "$workdir/$log.log" >&2
  done
  exit 1
}

# The server never resets (start_xvfb), so the probe below leaving it does
# not make it refuse the program.
start_xvfb "$workdir" "$workdir/xvfb.log" || fail "Xvfb did not start: $(cat "$workdir/xvfb.log")"
export DISPLAY=$xvfb_display
x_answers() { kill -0 "$xvfb_pid" && xdotool getmouselocation; }
wait_for 30 x_answers || fail "Xvfb does not answer on $DISPLAY"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR=$workdir
export XDG_CONFIG_HOME=$workdir/config
export XDG_DATA_HOME=$workdir/data
export NO_AT_BRIDGE=0

# A private session bus: nothing here talks to a desktop's own.
env "$marker" dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
  4>"$workdir/bus.address" 5>"$workdir/bus.pid" 2>"$workdir/bus.log" ||
  fail "no session bus: $(cat "$workdir/bus.log")"
bus_pid=$(head -n1 "$workdir/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$workdir/bus.address")
export DBUS_SESSION_BUS_ADDRESS

# The launcher starts the accessibility bus at once; the registry daemon is
# started on that bus when the first client asks for it.
env "$marker" "$launcher" --launch-immediately --a11y=1 >"$workdir/launcher.log" 2>&1 &
a11y_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    grep -q 'unix:'
}
wait_for 30 a11y_bus || fail "the accessibility bus did not start: $(cat "$workdir/launcher.log")"

find_main() { xdotool search --onlyvisible --name '^Bitvane v0\.1$' | head -n1; }
main_shown() { [ -n "$(find_main)" ]; }
shown_or_ended() { main_shown || ! kill -0 "$app_pid"; }
# x_state: what the X server looks like from here, for a failure's report.
x_state() {
  echo "Xvfb (pid $xvfb_pid) on $DISPLAY: $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone)," \
    "$(xdotool getmouselocation >/dev/null 2>&1 && echo answers || echo "does not answer")"
  ls -la /tmp/.X11-unix 2>&1
}

env "$marker" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$app" >"$workdir/app.log" 2>&1 &
app_pid=$!
wait_for 30 shown_or_ended
main_shown || fail "the window did not appear; $(x_state)"
win=$(find_main)
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
wait_for 20 has_focus "$win" || fail "the window did not take the focus"

timeout 120 "$py" "$here/atspi_check.py" "$win" "$app_pid" || fail "the accessibility check failed"
import -window "$win" "$out/atspi-window.png"

python3 "$here/close_window.py" "$win"
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 20 app_gone || fail "the program did not end when its window closed"
rc=0
wait "$app_pid" || rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"

# The buses and the registry end with their stop, and nothing is left over.
# shellcheck disable=SC2046 # one pid a word
stop $(marked_pids)
bus_pid=
left=$(marked_pids)
[ -z "$left" ] || fail "processes left behind: $(ps -o pid=,args= -p "${left//$'\n'/,}")"
echo "PASS: accessibility through AT-SPI; screenshot in $out"
