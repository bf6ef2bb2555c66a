#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window as a screen reader sees it: starts its own Xvfb server, a private
# D-Bus session bus, the AT-SPI bus launcher (which brings up the
# accessibility bus and its registry) and the program with Qt's accessibility
# bridge on, then runs atspi_check.py, which reads the controls through
# AT-SPI and presses real keys with xdotool. Everything it starts carries a
# marker in its environment and is stopped at the end, children included.
# More in docs/accessibility.md (The tests).
# Usage: run_atspi.sh PATH/TO/bitvane OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/accessibility.sh"
program_and_output "run_atspi.sh PATH/TO/bitvane OUTPUT_DIR" "$@"
launcher=/usr/libexec/at-spi-bus-launcher
require_tools Xvfb xdotool dbus-daemon dbus-send import python3 "$launcher"
py=$(system_python_with_pyatspi) || skip_without python3-pyatspi

screenshots atspi
make_workdir
at_failure print_logs "$workdir" app xvfb launcher bus

# The server never resets (start_xvfb), so the probe below leaving it does
# not make it refuse the program.
start_x_session "$workdir"
wait_for 30 x_answers || fail "Xvfb does not answer on $DISPLAY"
unset AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR=$workdir
export XDG_CONFIG_HOME=$workdir/config
export XDG_DATA_HOME=$workdir/data
export NO_AT_BRIDGE=0

# A private session bus and accessibility bus: nothing here talks to a
# desktop's own.
start_accessibility_buses "$workdir" ||
  fail "the session or accessibility bus did not start: $(cat "$workdir/bus.log" "$workdir/launcher.log")"

shown_or_ended() { main_shown || ! kill -0 "$app_pid"; }
# x_state: what the X server looks like from here, for a failure's report.
x_state() {
  echo "Xvfb (pid $xvfb_pid) on $DISPLAY: $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone)," \
    "$(xdotool getmouselocation >/dev/null 2>&1 && echo answers || echo "does not answer")"
  ls -la /tmp/.X11-unix 2>&1
}

start_program env "$marker" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$app" >"$workdir/app.log" 2>&1
wait_for 30 shown_or_ended
main_shown || fail "the window did not appear; $(x_state)"
win=$(find_main)
wait_for 20 has_focus "$win" || fail "the window did not take the focus"

timeout 120 "$py" "$here/atspi_check.py" "$win" "$app_pid" || fail "the accessibility check failed"
# What on-screen keyboards and voice control ask and send, each with a short
# time-out.
timeout 120 "$py" "$here/atspi_requests.py" "$app_pid" || fail "an accessibility request went wrong"
import -window "$win" "$out/atspi-window.png"

close_main 20

# The buses and the registry end with their stop, and nothing is left over.
stop_buses
left=$(marked_pids)
[ -z "$left" ] || fail "processes left behind: $(ps -o pid=,args= -p "${left//$'\n'/,}")"
echo "PASS: accessibility through AT-SPI; screenshot in $out"
