# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the tests of the Windows program's installed and unpacked folders
# (tests/windows/run_installer.sh, run_portable.sh), after wine.sh: what such a
# folder holds, and the program started from it. Builds on x_session.sh.
# shellcheck source=tests/support/x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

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
# closes it and checks that the program ends with status 0.
run_app_from() {
  program_name="the program in $(basename "$1")"
  start_program env -u WINEPATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM -C "$1" wine bitvane.exe
  wait_for_main 60
  close_main 30
}
