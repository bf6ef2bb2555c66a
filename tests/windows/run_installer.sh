#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The NSIS installer under Wine: installs silently (/S) into the build's
# prefix, checks the files, the Start-menu entry and the uninstall key, checks
# the install folder against the installer's SBOM (every DLL in it, the
# licence texts in licenses/), starts
# the installed program with nothing but the install folder to find its DLLs
# in and checks that it shows its window, then uninstalls silently and checks
# that nothing is left behind.
# More in docs/windows.md (Tested under Wine).
# Usage: run_installer.sh BUILD_DIR INSTALLER.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/windows-app.sh" "$0" "$@"
installer=$(package_file "$2" "installer")

drive_c=$WINEPREFIX/drive_c
install_dir=$drive_c/Program\ Files/Bitvane
start_menus=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
  "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs)
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Bitvane'
vendor_key='HKLM\Software\The Bitvane developers\Bitvane'
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
shortcut() { find "${start_menus[@]}" -iname 'Bitvane*.lnk' 2>/dev/null | head -n1; }

# A run before this one that failed half-way may have left an install.
# Each Wine step has a time limit, so that a hang names its step.
step() {
  echo "$1"
  timeout 120 "${@:2}"
}
if [ -f "$install_dir/Uninstall.exe" ]; then
  step "Removing an earlier install" wine "$install_dir/Uninstall.exe" /S "_?=C:\\Program Files\\Bitvane" || true
  rm -rf "$install_dir"
fi

step "Installing $(basename "$installer") /S" wine "$installer" /S || fail "the installer ended with status $?"
check_app_files "$install_dir" Uninstall.exe
entry=$(shortcut)
[ -n "$entry" ] || fail "no Start-menu entry"
echo "Start-menu entry: ${entry#"$drive_c"/}"
key_exists "$uninstall_key" || fail "no uninstall key $uninstall_key"
check_sbom "$installer" "$install_dir"

echo "Starting the installed program"
run_app_from "$install_dir"

# The uninstaller copies itself to a temporary folder, starts that copy and
# returns at once: wait for the copy's work to show.
step "Uninstalling /S" wine "$install_dir/Uninstall.exe" /S || fail "the uninstaller ended with status $?"
uninstalled() { [ ! -e "$install_dir" ] && [ -z "$(shortcut)" ] && ! key_exists "$uninstall_key"; }
wait_for 60 uninstalled || true
[ ! -e "$install_dir" ] || fail "left behind: $(cd "$drive_c" && find "Program Files/Bitvane")"
[ -z "$(shortcut)" ] || fail "left behind: $(shortcut)"
for dir in "${start_menus[@]}"; do
  [ ! -e "$dir/Bitvane" ] || fail "left behind: ${dir#"$drive_c"/}/Bitvane"
done
! key_exists "$uninstall_key" || fail "left behind: $uninstall_key"
! key_exists "$vendor_key" || fail "left behind: $vendor_key"
echo "PASS: installed, started and uninstalled $(basename "$installer") under Wine"
