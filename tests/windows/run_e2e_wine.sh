#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program's real window under Wine, with Qt's windows platform
# plugin, on the session's Xvfb: checks its caption and size, types into Reg 1
# HEX and Reg 2 HEX with real X input, presses Alt+X (XOR), reads the fields
# back through the clipboard (which Wine hands to X11), closes the window and
# checks the exit code. Leaves a screenshot in the output folder.
# More in docs/windows.md (Tested under Wine).
# Usage: run_e2e_wine.sh BUILD_DIR PATH/TO/bitvane.exe OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${BITVANE_WINE_SESSION:-}" ] || exec "$here/wine-session.sh" "$1" "$0" "$@"

build=$1
app=$2
out=$3
source "$here/wine.sh" "$build"
source "$here/../support/clipboard_fields.sh"
wine_require_tools xdotool xclip xprop import python3
mkdir -p "$out"

screenshots wine
make_workdir
at_failure print_logs "$workdir" app

unset QT_QPA_PLATFORM
start_program wine "$app" >"$workdir/app.log" 2>&1
wait_for_main 60

[ "$(xprop -id "$win" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Bitvane v0.1"' ] ||
  fail "title: $(xprop -id "$win" _NET_WM_NAME WM_NAME)"
# Without a window manager, Wine's X window is the client area: 742 x 149.
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ $WIDTH = 742 && $HEIGHT = 149 ]] || fail "client area ${WIDTH}x${HEIGHT}"
wait_for 20 has_focus "$win" || xdotool windowfocus --sync "$win"
# Wine's programs answer more slowly.
field_seconds=15
copy_seen_by=owner

# At start-up the focus is in Reg 1 HEX with its "0" selected: typing replaces it.
xdotool type --delay 30 1234abcd
eventually_field DecF 305441741
eventually_field HexF 1234ABCD
click HexF2
xdotool key Home shift+End
xdotool type --delay 30 ff00ff
eventually_field DecF2 16711935
eventually_field BinF2 111111110000000011111111

# Alt+X: XOR, with the focus left in Reg 2 HEX.
click HexF2
xdotool key alt+x
eventually_field HexFRes 12CBAB32
eventually_field DecFRes 315337522
eventually_field HexF 1234ABCD

click HexF2
xdotool mousemove 0 0
sleep 0.5
import -window "$win" "$out/wine-window.png"
import -window root "$out/wine-screen.png"

close_main 30
echo "PASS: the Windows program under Wine; screenshots in $out"
