#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real program on its own Xvfb server with real X input: types
# into HexF, pastes with Shift+Insert, clicks ADD, reads fields back through
# the clipboard as a user would, answers the overflow dialog, closes the
# window and checks the exit code. Leaves screenshots in the output folder.
# Usage: run_e2e.sh PATH/TO/bitvane OUTPUT_DIR
set -euo pipefail

app=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/session.sh"
mkdir -p "$out"
rm -f "$out"/e2e-*.png

require_tools Xvfb xdotool xclip xprop import python3

workdir=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  import -window root "$out/e2e-failure.png" 2>/dev/null || true
  [ -s "$workdir/app.log" ] && sed 's/^/app: /' "$workdir/app.log" >&2
  exit 1
}

start_xvfb "$workdir" "$workdir/xvfb.log" || fail "Xvfb did not start: $(cat "$workdir/xvfb.log")"
export DISPLAY=$xvfb_display
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$workdir

"$app" >"$workdir/app.log" 2>&1 &
app_pid=$!

find_main() { xdotool search --onlyvisible --name '^Bitvane v0\.1$' | head -n1; }
main_shown() { [ -n "$(find_main)" ]; }
wait_for 30 main_shown || fail "the window did not appear"
win=$(find_main)

# The title bar reads exactly the window's caption.
[ "$(xprop -id "$win" _NET_WM_NAME)" = '_NET_WM_NAME(UTF8_STRING) = "Bitvane v0.1"' ] ||
  fail "title: $(xprop -id "$win" _NET_WM_NAME WM_NAME)"
[[ "$(xprop -id "$win" WM_CLASS)" == *'"Bitvane"'* ]] || fail "class: $(xprop -id "$win" WM_CLASS)"
icon=$(xprop -id "$win" _NET_WM_ICON)
[[ "$icon" == *'Icon (128 x 128)'* && "$icon" == *'Icon (16 x 16)'* ]] || fail "no icon on the window"
# Centred on the 1024 x 768 screen, client area 742 x 149.
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" = 742 ] && [ "$HEIGHT" = 149 ] || fail "client area ${WIDTH}x${HEIGHT}"
[ $((X + WIDTH / 2 - 512)) -ge -2 ] && [ $((X + WIDTH / 2 - 512)) -le 2 ] &&
  [ $((Y + HEIGHT / 2 - 384)) -ge -2 ] && [ $((Y + HEIGHT / 2 - 384)) -le 2 ] ||
  fail "not centred: ${X},${Y}"
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }
wait_for 20 has_focus "$win" || fail "the window did not take the focus"

# Client-area centres of the controls used below.
declare -A at=(
  [HexF]="348 34" [DecF]="475 34" [BinF]="177 34"
  [HexF2]="348 61" [DecF2]="475 61"
  [HexFRes]="348 94" [DecFRes]="475 94"
  [AddBut]="127 132"
)
click() { xdotool mousemove --window "$win" ${at[$1]} click 1; }

sentinel='-nothing-copied-'
clip_is_not() { [ "$(xclip -o -selection clipboard 2>/dev/null)" != "$1" ]; }
# read_field NAME: clicks into the field, selects its text with Home and
# Shift+End, copies it with Ctrl+Insert and prints the clipboard.
read_field() {
  printf '%s' "$sentinel" | xclip -selection clipboard -i
  click "$1"
  xdotool key Home shift+End ctrl+Insert
  wait_for 10 clip_is_not "$sentinel" || fail "nothing copied from $1"
  xclip -o -selection clipboard
}
expect_field() {
  local got
  got=$(read_field "$1")
  [ "$got" = "$2" ] || fail "$1 reads '$got', expected '$2'"
}
# Field reads race with nothing, but the program answers events in turn:
# poll a field until it shows the value or time runs out.
eventually_field() {
  local deadline=$((SECONDS + 10)) got
  while :; do
    got=$(read_field "$1")
    [ "$got" = "$2" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 reads '$got', expected '$2'"
    sleep 0.2
  done
}

# At start-up the focus is in HexF with its "0" selected: typing replaces it.
xdotool type --delay 30 a
eventually_field DecF 10
expect_field BinF 1010
expect_field HexF A

# Shift+Insert pastes; letters come out upper case and Reg 2 follows HexF2.
printf '1f' | xclip -selection clipboard -i
click HexF2
xdotool key Home shift+End shift+Insert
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
python3 "$here/close_window.py" "$win"
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for 20 app_gone || fail "the program did not end when its window closed"
rc=0
wait "$app_pid" || rc=$?
app_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "PASS: end-to-end run; screenshots in $out"
