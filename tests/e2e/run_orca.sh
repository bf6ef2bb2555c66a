#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program with Debian's screen reader beside it: starts its own Xvfb
# server, the openbox window manager, a private session bus and the AT-SPI
# bus, then orca_check.py, which starts Orca and the program, presses real
# keys and reads what Orca speaks. Everything it starts is stopped by its pid
# at the end, children included.
# More in docs/accessibility.md (The tests).
# Usage: run_orca.sh PATH/TO/bitvane OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/accessibility.sh"
program_and_output "run_orca.sh PATH/TO/bitvane OUTPUT_DIR" "$@"
require_tools Xvfb xdotool xprop dbus-daemon dbus-send openbox orca import /usr/libexec/at-spi-bus-launcher
py=$(system_python_with_pyatspi) || skip_without python3-pyatspi

screenshots orca
rm -f "$out"/orca-debug.log
make_workdir
at_failure print_logs "$workdir" xvfb openbox launcher bus
at_failure print_logs "$out" app orca
at_failure echo "Orca's whole debug output: $out/orca-debug.log"

# Orca runs one screen reader per user and will not start beside another
# that it can see, and it sees those in the Debian roots of scripts/roots.sh
# too (their pid namespaces lie below this one). The Orca test of another
# build of this user's, on this machine or in such a root, waits for its turn
# on this lock: the roots share /run/lock/bitvane with the machine.
orca_lock_dir=/run/lock/bitvane
mkdir -m 1777 "$orca_lock_dir" 2>/dev/null || true
[ -d "$orca_lock_dir" ] && [ -w "$orca_lock_dir" ] || orca_lock_dir=${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}
orca_lock=$orca_lock_dir/orca-test-$(id -u).lock

start_x_session "$workdir"
wait_for 30 x_answers || fail "Xvfb does not answer on $DISPLAY"

# Orca, the program and the buses see only this run's folders: no settings of
# the user's, no desktop's session bus.
unset AT_SPI_BUS_ADDRESS QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export HOME=$workdir XDG_RUNTIME_DIR=$workdir XDG_CONFIG_HOME=$workdir/config XDG_DATA_HOME=$workdir/data
export XDG_CACHE_HOME=$workdir/cache NO_AT_BRIDGE=0 GTK_A11Y=atspi
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

start_accessibility_buses "$workdir" || fail "the session or accessibility bus did not start"

# A window manager, as on a desktop: it gives the window and the message box
# the focus that Orca follows.
openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
started wm_pid $!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 30 wm_running || fail "openbox did not start"

# In the sanitizer build: Qt's libraries keep no frame pointers, so the fast
# unwinder ends a leak's allocation stack at its first Qt frame, short of the
# frame that tests/sanitizers/lsan.supp names for the AT-SPI bridge's key
# copies, which only a screen reader's key listener makes. The full unwinder
# reaches it; it doubles the program's time, so only this test takes it.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"; fi

# flock itself holds the lock (-o), not what the check starts.
status=0
marked flock -o -E 75 -w 240 "$orca_lock" timeout 240 "$py" "$here/orca_check.py" "$app" "$out" || status=$?
[ "$status" -ne 75 ] || fail "another Orca test of this user kept Orca for 240 s (lock: $orca_lock)"
[ "$status" -eq 0 ] || fail "Orca did not speak what the calculator did"
echo "PASS: Orca speaks every result; its debug output is in $out/orca-debug.log"
