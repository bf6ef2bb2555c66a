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
# Under Wine (copy_seen_by=owner) the copy is seen by the clipboard's owner
# instead: see read_field_by_owner.
read_field() {
  [ "${copy_seen_by:-sentinel}" = sentinel ] || {
    read_field_by_owner "$1"
    return
  }
  local sentinel="-nothing-copied-$BASHPID-$EPOCHREALTIME-"
  put_clipboard "$sentinel"
  click "$1"
  xdotool key Home shift+End ctrl+Insert
  wait_for "${clip_seconds:-10}" clip_is_not "$sentinel" ||
    nothing_copied_from "$1"
  xclip -o -selection clipboard
}

# read_field_by_owner NAME: read_field for a program under Wine. There the X
# clipboard mirrors the Windows one through Wine's clipboard thread, which
# takes a text that an X client puts on the X clipboard into the Windows
# clipboard whenever it gets to it: a sentinel could replace the program's
# copy after the fact, or hold the Windows clipboard open as the program
# copies. So nothing is put on the clipboard here: Wine takes the X clipboard
# with a new window of its own for each change of the Windows clipboard, and
# the copy has come when the owner is another than before it.
read_field_by_owner() {
  local before
  before=$(clipboard_owner)
  click "$1"
  xdotool key Home shift+End ctrl+Insert
  wait_for "${clip_seconds:-10}" owner_changed_from "$before" ||
    nothing_copied_from "$1"
  timeout 20 xclip -o -selection clipboard || fail "the clipboard's owner did not give the text copied from $1"
}
nothing_copied_from() {
  fail "nothing copied from $1 (the X focus: $(xdotool getwindowfocus getwindowname 2>&1))"
}
clipboard_owner() { python3 "$x_support/clipboard_owner.py"; }
owner_changed_from() {
  local now
  now=$(clipboard_owner) && [ "$now" != 0 ] && [ "$now" != "$1" ]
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
