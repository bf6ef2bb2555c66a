#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program the way a desktop launcher would, from the installed
# desktop entry's Exec line with the installed bin/ on PATH, on a private X
# server, and checks that its window carries the class the entry names in
# StartupWMClass (what docks use to match windows to launchers) and an icon.
# A cross build's program runs through the <emulator> command (qemu-user),
# and its wait for the window is BITVANE_TEST_TIMEOUT_SCALE times as long.
# Usage: desktop-launch.sh <prefix> <installed .desktop file> [<emulator>...]
set -euo pipefail
prefix=$1
desktop=$2
shift 2
emulator=("$@")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/x_session.sh"
make_workdir
start_x_session "$workdir"

key() { sed -n "s/^$1=//p" "$desktop"; }
exec_line=$(key Exec)
wm_class=$(key StartupWMClass)
[[ $exec_line != *%* ]] || { echo "FAIL: Exec '$exec_line' takes arguments the program does not read" >&2; exit 1; }

export PATH=$prefix/bin:$PATH
# shellcheck disable=SC2086  # Exec is a command line; split it as a launcher does.
set -- $exec_line
[ ${#emulator[@]} -eq 0 ] || set -- "${emulator[@]}" "$(command -v "$1")" "${@:2}"
start_program "$@" >"$workdir/app.log" 2>&1

if ! window=$(timeout $((20 * ${BITVANE_TEST_TIMEOUT_SCALE:-1})) xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | sed -n 1p) ||
  [ -z "$window" ]; then
  cat "$workdir/app.log" >&2
  echo "FAIL: '$exec_line' showed no window" >&2
  exit 1
fi

failures=0
if [ ${#emulator[@]} -eq 0 ]; then
  exe=$(readlink "/proc/$app_pid/exe")
else
  # The process is the emulator's; the program it runs is its first argument after the emulator's own.
  exe=$(tr '\0' '\n' <"/proc/$app_pid/cmdline" | sed -n "$((${#emulator[@]} + 1))p")
fi
[ "$exe" = "$prefix/bin/bitvane" ] || { echo "FAIL: Exec started $exe, not the installed program" >&2; failures=1; }

# WM_CLASS(STRING) = "instance", "class"
reported=$(xprop -id "$window" WM_CLASS)
class=$(sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p' <<<"$reported")
[ "$class" = "$wm_class" ] || { echo "FAIL: window class '$class' ($reported), StartupWMClass is '$wm_class'" >&2; failures=1; }

icon=$(xprop -id "$window" -len 16 _NET_WM_ICON)
[[ $icon == "_NET_WM_ICON(CARDINAL) ="* ]] || { echo "FAIL: the window sets no icon: $icon" >&2; failures=1; }

[ "$failures" -eq 0 ] || exit 1
echo "launched '$exec_line' from the desktop entry: window $window, class $class"
