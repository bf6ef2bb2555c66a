# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the tests that read the program, on an X server of their own
# (x_session.sh), through the accessibility bus: a private session bus and the
# AT-SPI bus of their own, and the stopping of everything they started. Every
# process started through `marked` carries the run's marker in its
# environment, and so does whatever it starts (the registry daemon, the
# accessibility bus), so that none is left behind.

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

marker="BITVANE_A11Y_RUN=$$-$RANDOM-$RANDOM"

# marked COMMAND...: runs COMMAND with the marker in its environment. Started
# in the background, its $! is not COMMAND's pid: where that is wanted, start
# `env "$marker" COMMAND... &` instead.
marked() { env "$marker" "$@"; }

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

# stop_marked: stops every process that carries the marker.
stop_marked() {
  # shellcheck disable=SC2046 # one pid a word
  stop $(marked_pids)
}

# system_python_with_pyatspi: Debian's python3-pyatspi lives in the system
# interpreter, which another python3 earlier on the PATH may not see.
system_python_with_pyatspi() {
  local candidate
  for candidate in /usr/bin/python3 python3; do
    "$candidate" -c 'import pyatspi' 2>/dev/null && { echo "$candidate"; return 0; }
  done
  return 1
}

# stop_buses: stops every marked process and the session bus (bus_pid).
stop_buses() {
  stop_marked
  [ -z "${bus_pid:-}" ] || stop "$bus_pid"
  bus_pid=
}

# start_accessibility_buses WORKDIR: a private session bus (its pid in bus_pid)
# and, on it, the AT-SPI bus launcher with the accessibility bus up; exports
# DBUS_SESSION_BUS_ADDRESS. Both are stopped, with all that carries the
# marker, when the test exits. Returns 1, with the reason in WORKDIR's logs,
# if either does not come up within 30 s.
start_accessibility_buses() {
  local workdir=$1
  at_exit stop_buses
  marked dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 \
    4>"$workdir/bus.address" 5>"$workdir/bus.pid" 2>"$workdir/bus.log" || return 1
  bus_pid=$(head -n1 "$workdir/bus.pid")
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$workdir/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  # The launcher starts the accessibility bus at once; the registry daemon is
  # started on that bus when the first client asks for it.
  marked /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$workdir/launcher.log" 2>&1 &
  wait_for 30 accessibility_bus_up
}

accessibility_bus_up() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    grep -q 'unix:'
}
