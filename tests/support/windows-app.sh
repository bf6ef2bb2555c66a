# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the tests of the Windows program's installed and unpacked folders
# (tests/windows/run_installer.sh, run_portable.sh), after wine.sh: what such a
# folder holds, and the program started from it. Builds on x_session.sh.
# Sourced as `source windows-app.sh "$0" "$@"`, the test's own arguments
# starting with the build folder: outside a Wine session the test starts again
# inside one (tests/windows/wine-session.sh); inside, wine.sh is set up for
# that build (build is set) and the tools the tests use are required.
windows_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
windows_test=$1
shift
[ -n "${BITVANE_WINE_SESSION:-}" ] || exec "$windows_support/../windows/wine-session.sh" "$1" "$windows_test" "$@"
build=$1
# shellcheck source=tests/windows/wine.sh
source "$windows_support/../windows/wine.sh" "$build"
# shellcheck source=tests/support/x_session.sh
source "$windows_support/x_session.sh"
wine_require_tools xdotool python3

# package_file FILE WHAT: FILE, which must exist, is the WHAT under test.
package_file() {
  [ -f "$1" ] || fail "no $2 $1"
  echo "$1"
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

# check_sbom PACKAGE DIR: makes PACKAGE's SBOM (beside it, PACKAGE.spdx.json)
# and checks PACKAGE and DIR, its files unpacked or installed, against it.
check_sbom() {
  local sbom_tool=$windows_support/../../scripts/sbom.py
  python3 "$sbom_tool" "$1" "$1.spdx.json" || fail "no SBOM made of $(basename "$1")"
  python3 "$sbom_tool" --check "$1" "$1.spdx.json" --installed "$2" ||
    fail "$(basename "$1") or $(basename "$2") does not match its SBOM"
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
