# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # win: the main window (wait_for_main)
# Sourced by the tests that drive the main window (win, see x_session.sh)
# with real X input: its controls by name, clicked at their centres, and the
# fields read back through the clipboard as a user would.

source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

# Client-area centres of the controls.
declare -A at=(
  [BinF]="177 34" [HexF]="348 34" [DecF]="475 34"
  [BinF2]="177 61" [HexF2]="348 61" [DecF2]="475 61"
  [BinFRes]="177 94" [HexFRes]="348 94" [DecFRes]="475 94"
  [AddBut]="127 132"
)

# click NAME: a left click at the centre of the control NAME.
click() {
  # shellcheck disable=SC2086 # the two coordinates
  xdotool mousemove --window "$win" ${at[$1]} click 1
}

clip_is() { [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
clip_is_not() { ! clip_is "$1"; }

# put_clipboard TEXT: puts TEXT on the clipboard, served by an xclip of this
# call's own that stays (in the background) until another client takes the
# clipboard, and writes in clip_log each request for the text it has served
# ("... request number N+1" after N). Returns when TEXT has been read back
# from that xclip once: xclip asks for the clipboard whenever it first runs,
# under load after the program has already copied or pasted.
put_clipboard() {
  clip_log=$(mktemp "${workdir:-${TMPDIR:-/tmp}}/clipboard.XXXXXX")
  printf '%s' "$1" | xclip -selection clipboard -i -verbose >/dev/null 2>"$clip_log" &
  wait_for 10 read_back "$1" || fail "the clipboard did not take '$1'"
}
served() { grep -q "request number $(($1 + 1))\$" "$clip_log"; }
# read_back TEXT: TEXT read from the clipboard, and served by this call's
# xclip (another may still serve the same text).
read_back() { clip_is "$1" && wait_for 2 served 1; }

# paste_over NAME TEXT: replaces the field's whole text with TEXT by
# Shift+Insert, and returns once the program has read TEXT from the
# clipboard: the program takes its input in turn, so a clipboard changed
# before it gets to the paste would be what it pastes.
paste_over() {
  put_clipboard "$2"
  click "$1"
  xdotool key Home shift+End shift+Insert
  wait_for 20 served 2 || fail "the program did not read the clipboard to paste into $1"
}

# read_field NAME: clicks into the field, selects its text with Home and
# Shift+End (the fields swallow Ctrl+A and Ctrl+C), copies it with
# Ctrl+Insert and prints the clipboard, which must change from a sentinel of
# this read's own within clip_seconds (10 unless the caller sets it).
read_field() {
  local sentinel="-nothing-copied-$BASHPID-$EPOCHREALTIME-"
  put_clipboard "$sentinel"
  click "$1"
  xdotool key Home shift+End ctrl+Insert
  wait_for "${clip_seconds:-10}" clip_is_not "$sentinel" ||
    fail "nothing copied from $1 (the X focus: $(xdotool getwindowfocus getwindowname 2>&1))"
  xclip -o -selection clipboard
}

# expect_field NAME VALUE: the field reads VALUE now.
expect_field() {
  local got
  got=$(read_field "$1")
  [ "$got" = "$2" ] || fail "$1 reads '$got', expected '$2'"
}

# eventually_field NAME VALUE: the program answers events in turn, so a field
# is read until it shows VALUE or field_seconds (10 unless the caller sets
# it) run out.
eventually_field() {
  local deadline=$((SECONDS + ${field_seconds:-10})) got
  while :; do
    got=$(read_field "$1")
    [ "$got" = "$2" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || fail "$1 reads '$got', expected '$2'"
    sleep 0.2
  done
}
