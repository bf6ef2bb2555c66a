# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the tests of the Windows program's installed and unpacked folders
# (tests/windows/run_installer.sh, run_portable.sh), after wine.sh: what such a
# folder holds, and the program started from it.
# shellcheck source=tests/support/session.sh
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The files of the program's folder: the program, Qt's DLLs and the plugins it
# loads, mingw's runtime and the licence.
windows_app_files=(bitvane.exe LICENSE.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
  platforms/qwindows.dll styles/qmodernwindowsstyle.dll
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)

# check_app_files DIR [FILE...]: DIR holds windows_app_files and the FILEs.
check_app_files() {
  local dir=$1 file
  shift
  for file in "${windows_app_files[@]}" "$@"; do
    [ -f "$dir/$file" ] || fail "not in $(basename "$dir"): $file"
  done
}

# run_app_from DIR: starts DIR/bitvane.exe with nothing but DIR to find its
# DLLs and plugins in (none of the build's paths), waits for its window,
# closes it and checks that the program ends with status 0. Sets app_pid
# while it runs, for the caller's clean-up.
run_app_from() {
  local dir=$1 rc=0
  (
    unset WINEPATH QT_PLUGIN_PATH QT_QPA_PLATFORM
    cd "$dir" || exit
    exec wine bitvane.exe
  ) &
  app_pid=$!
  wait_for 60 app_window_shown || fail "the program in $(basename "$dir") did not show its window"
  python3 "$(dirname "${BASH_SOURCE[0]}")/../e2e/close_window.py" "$(app_window)"
  wait_for 30 app_gone || fail "the program in $(basename "$dir") did not end when its window closed"
  wait "$app_pid" || rc=$?
  app_pid=
  [ "$rc" -eq 0 ] || fail "the program in $(basename "$dir") ended with status $rc"
}
app_window() { xdotool search --onlyvisible --name '^Bitvane v0\.1$' | head -n1; }
app_window_shown() { [ -n "$(app_window)" ]; }
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }

# stop_app: the program that run_app_from started, if it still runs, is stopped.
stop_app() {
  [ -n "${app_pid:-}" ] || return 0
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
}
