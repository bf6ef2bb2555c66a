#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program's window as a screen reader on Windows reads it, through
# UI Automation, under Wine: uia_check.py starts the program and the UI
# Automation client on the session's display, checks the tree, presses the
# operation keys and checks the notifications raised and the focus after each.
# Its logs (the program's, with Wine's record of the notifications, and the
# client's) stay in the output folder.
# More in docs/accessibility.md (The tests).
# Usage: run_uia_wine.sh BUILD_DIR PATH/TO/bitvane.exe PATH/TO/bitvane_uia_client.exe OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${BITVANE_WINE_SESSION:-}" ] || exec "$here/wine-session.sh" "$1" "$0" "$@"

source "$here/wine.sh" "$1"
wine_require_tools wine xdotool import python3
mkdir -p "$4"
rm -f "$4"/*.log "$4"/*.png
python3 "$here/uia_check.py" "$2" "$3" "$4"
