#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows program's real window under Wine, with Qt's windows platform
# plugin, on the session's Xvfb: checks its caption and size, types into Reg 1
# HEX and Reg 2 HEX with real X input, presses Alt+X (XOR), reads the fields
# back through the clipboard (which Wine hands to X11), closes the window and
# checks the exit code. Leaves a screenshot in the output folder.
# Usage: run_e2e_wine.sh BUILD_DIR PATH/TO/bitvane.exe OUTPUT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ -n "${BITVANE_WINE_SESSION:-}" ] || exec "$here/wine-session.sh" "$1" "$0" "$@"

build=$1
app=$2
out=$3
source "$here/wine.sh" "$build"
source "$here/../support/session.sh"
wine_require_tools xdotool xclip xprop import python3
mkdir -p "$out"
rm -f "$out"/wine-*.png

workdir=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/wine-failure.png" 2>/dev/null || true
  [ -s "$workdir/app.log" ] && sed 's/^/app: /' "$workdir/app.log" >&2
  exit 1
}

unset QT_QPA_PLATFORM
wine "$app" >"$workdir/app.log" 2>&1 &
app_pid=$!

find_main() { xdotool search --onlyvisible --name '^Bitvane v0\.1$' | head -n1; }
main_shown() { [ -n "$(find_main)" ]; }
wait_for 60 main_shown || fail "the window did not appear"
win=$(find_main)

[ "$(xprop -id "$win" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Bitvane v0.1"' ] ||
  fail "title: $(xprop -id "$win" _NET_WM_NAME WM_NAME)"
# Without a window manager, Wine's X window is the client area: 742 x 149.
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 742 ] && [ "$HEIGHT" = 149 ] || fail "client area ${WIDTH}x${HEIGHT}"
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
wait_for 20 has_focus "$win" || xdotool windowfocus --sync "$win"

# Client-area centres of the fields read below.
declare -A at=(
  [HexF]="348 34" [DecF]="475 34" [BinF]="177 34"
  [HexF2]="348 61" [DecF2]="475 61" [BinF2]="177 61"
  [HexFRes]="348 94" [DecFRes]="475 94" [BinFRes]="177 94"
)
click() { xdotool mousemove --window "$win" ${at[$1]} click 1; }

sentinel='-nothing-copied-'
clip_is_not() { [ "$(xclip -o -selection clipboard 2>/dev/null)" != "$1" ]; }
# read_field NAME: clicks into the field, selects its text with Home and
# Shift+End (the fields swallow Ctrl+A and Ctrl+C), copies it with
# Ctrl+Insert and prints the clipboard.
read_field() {
  printf '%s' "$sentinel" | xclip -selection clipboard -i
  click "$1"
  xdotool key Home shift+End ctrl+Insert
  wait_for 10 clip_is_not "$sentinel" || fail "nothing copied from $1"
  xclip -o -selection clipboard
}
# The program answers events in turn: poll a field until it shows the value.
eventually_field() {
  local deadline=$((SECONDS + 15)) got
  while :; do
    got=$(read_field "$1")
    [ "$got" = "$2" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 reads '$got', expected '$2'"
    sleep 0.2
  done
}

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

python3 "$here/../e2e/close_window.py" "$win"
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 30 app_gone || fail "the program did not end when its window closed"
rc=0
wait "$app_pid" || rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "PASS: the Windows program under Wine; screenshots in $out"
