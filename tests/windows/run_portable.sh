#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The portable .zip under Wine: unpacks it into a fresh folder (with a space in
# its name, outside the Wine prefix), checks that it holds the program's files
# under one folder and no uninstaller, makes its SBOM and checks the archive
# and the unpacked folder against it (every DLL in it, the licence texts in
# licenses/), starts the program with nothing but that folder to find its
# DLLs and plugins in, checks that it shows its window and ends with status 0
# when the window closes.
# More in docs/windows.md (Tested under Wine).
# Usage: run_portable.sh BUILD_DIR PORTABLE.zip
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/windows-app.sh" "$0" "$@"
archive=$(package_file "$2" "portable archive")

make_workdir

unpacked="$workdir/Portable Bitvane"
python3 -m zipfile -e "$archive" "$unpacked"
top=$(basename "$archive" .zip)
[ "$(ls -A "$unpacked")" = "$top" ] || fail "the archive does not hold one folder $top: $(ls -A "$unpacked")"
check_app_files "$unpacked/$top"
[ ! -e "$unpacked/$top/Uninstall.exe" ] || fail "the portable folder holds an uninstaller"
echo "Unpacked $(basename "$archive"): $(find "$unpacked/$top" -type f | wc -l) files"
check_sbom "$archive" "$unpacked/$top"

echo "Starting the program from the unpacked folder"
run_app_from "$unpacked/$top"
echo "PASS: $(basename "$archive") unpacked and started under Wine"
