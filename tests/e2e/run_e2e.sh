#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program on its own Xvfb server with real X input: types
# into HexF, pastes with Shift+Insert, clicks ADD, reads fields back through
# the clipboard as a user would, answers the overflow dialog, reads the
# error dialogs' messages through AT-SPI (a private session and accessibility
# bus), closes the window and checks the exit code. Leaves screenshots in the
# output folder. More in docs/testing.md (The layers).
# Usage: run_e2e.sh PATH/TO/bitvane OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/clipboard_fields.sh"
source "$here/../support/accessibility.sh"
program_and_output "run_e2e.sh PATH/TO/bitvane OUTPUT_DIR" "$@"
require_tools Xvfb xdotool xclip xprop import python3 dbus-daemon dbus-send /usr/libexec/at-spi-bus-launcher
py=$(system_python_with_pyatspi) || skip_without python3-pyatspi

screenshots e2e
make_workdir
at_failure print_logs "$workdir" app launcher bus
start_x_session "$workdir"
export XDG_RUNTIME_DIR=$workdir
unset AT_SPI_BUS_ADDRESS
start_accessibility_buses "$workdir" ||
  fail "the session or accessibility bus did not start: $(cat "$workdir/bus.log" "$workdir/launcher.log")"

start_program env "$marker" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 "$app" >"$workdir/app.log" 2>&1
wait_for_main 30

# The title bar reads exactly the window's caption.
[ "$(xprop -id "$win" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Bitvane v0.1"' ] ||
  fail "title: $(xprop -id "$win" _NET_WM_NAME WM_NAME)"
[[ "$(xprop -id "$win" WM_CLASS)" == *'"Bitvane"'* ]] || fail "class: $(xprop -id "$win" WM_CLASS)"
icon=$(xprop -id "$win" _NET_WM_ICON)
[[ "$icon" == *'Icon (128 x 128)'* && "$icon" == *'Icon (16 x 16)'* ]] || fail "no icon on the window"
# Centred on the 1024 x 768 screen, client area 742 x 149.
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ $WIDTH = 742 && $HEIGHT = 149 ]] || fail "client area ${WIDTH}x${HEIGHT}"
(((X + WIDTH / 2 - 512) >= -2 && (X + WIDTH / 2 - 512) <= 2 &&
  (Y + HEIGHT / 2 - 384) >= -2 && (Y + HEIGHT / 2 - 384) <= 2)) ||
  fail "not centred: ${X},${Y}"
wait_for 20 has_focus "$win" || fail "the window did not take the focus"

# At start-up the focus is in HexF with its "0" selected: typing replaces it.
xdotool type --delay 30 a
eventually_field DecF 10
expect_field BinF 1010
expect_field HexF A

# Shift+Insert pastes; letters come out upper case and Reg 2 follows HexF2.
paste_over HexF2 1f
eventually_field DecF2 31
expect_field HexF2 1F

# ADD: 10 + 31.
click AddBut
eventually_field DecFRes 41
expect_field HexFRes 29

# ADD overflow: the refusal comes in a dialog captioned "Bitvane"; Enter closes
# it and nothing changes.
click HexF
xdotool key Home shift+End
xdotool type --delay 30 ffffffff
eventually_field DecF 4294967295
click AddBut
find_dialog() { xdotool search --onlyvisible --name '^Bitvane$' | head -n1; }
dialog_shown() { [ -n "$(find_dialog)" ]; }
wait_for 20 dialog_shown || fail "no overflow dialog"
dialog=$(find_dialog)
wait_for 10 has_focus "$dialog" || xdotool windowfocus --sync "$dialog"
import -window root "$out/e2e-dialog.png"
xdotool key Return
dialog_gone() { ! dialog_shown; }
wait_for 20 dialog_gone || fail "the dialog did not close on Enter"
expect_field DecFRes 41
expect_field HexF FFFFFFFF

# Pastes of junk, signs, prefixes, blanks and over-long texts.
source "$here/hostile_inputs.sh"

# Leave a tidy picture: Reg 1 = 1234ABCD, Reg 2 = FF00FF, XOR.
click HexF
xdotool key Home shift+End
xdotool type --delay 30 1234abcd
click HexF2
xdotool key Home shift+End
xdotool type --delay 30 ff00ff
xdotool mousemove --window "$win" 499 132 click 1
eventually_field HexFRes 12CBAB32
click HexF2
xdotool mousemove 0 0
import -window "$win" "$out/e2e-window.png"
import -window root "$out/e2e-screen.png"

# Closing the window ends the program with exit code 0.
close_main 20
echo "PASS: end-to-end run; screenshots in $out"
