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

# put_clipboard TEXT: puts TEXT on the clipboard, served by an xclip that
# stays behind until another client takes the clipboard (not with the test's
# output, which CTest would wait on to the time-out). xclip forks before its
# request for the clipboard leaves, so that request arrives whenever the
# child next runs, under load after the program has already copied or
# pasted: TEXT read back shows it has arrived.
put_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard -i >/dev/null 2>&1
  wait_for 10 clip_is "$1" || fail "the clipboard did not take '$1'"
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
