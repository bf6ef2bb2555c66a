# SPDX-License-Identifier: MIT
# shellcheck shell=bash disable=SC2154 # out, app_pid, here and py are run_e2e.sh's
# Sourced by run_e2e.sh with the window up: pastes what a user can really put
# into the fields (junk, signs, prefixes, blanks, a tab, texts over the
# maximum length) and checks that each gets the right value or the error
# dialog with the right message, and that the program then goes on converting.
# Uses run_e2e.sh's helpers (click, read_field, expect_field, ...).

# expect_error MESSAGE: the error dialog (captioned "Bitvane") is up and
# shows MESSAGE, read through AT-SPI as a screen reader reads it; Return
# closes it. The first error dialog is kept as a screenshot to look at.
expect_error() {
  wait_for 20 dialog_shown || fail "no error dialog for: $1"
  local dialog shown
  shown=$(timeout 60 "$py" "$here/atspi_message.py" "$app_pid") || fail "the error dialog's text unread for: $1"
  [ "$shown" = "$1" ] || fail "the error dialog says: $shown; expected: $1"
  dialog=$(find_dialog)
  wait_for 10 has_focus "$dialog" || xdotool windowfocus --sync "$dialog"
  [ -e "$out/e2e-error.png" ] || import -window root "$out/e2e-error.png"
  xdotool key Return
  wait_for 20 dialog_gone || fail "the error dialog did not close on Return ($1)"
}

# expect_no_dialog: nothing came up for a paste that has a value.
expect_no_dialog() {
  sleep 0.3
  dialog_shown && fail "an unexpected dialog: $(xdotool getwindowname "$(find_dialog)")"
  return 0
}

# Texts the decimal parser reads, pasted into DecF, and the HexF they give.
while IFS='|' read -r -u 4 clip hex; do
  paste_over DecF "$clip"
  expect_no_dialog
  eventually_field HexF "$hex"
done 4<<'CASES'
-1|FFFFFFFF
$FF|FF
0x10|10
 7|7
4294967295|FFFFFFFF
123456789012345|499602D2
CASES
expect_field DecF 1234567890  # the field kept its first ten characters
paste_over HexF 123456789abc
eventually_field DecF 305419896
expect_field HexF 12345678
paste_over BinF "$(printf '1%.0s' {1..40})"
eventually_field DecF 4294967295

# Texts they refuse: the dialog quotes what the parser got (with "$" for a
# HEX field, whose text is also cut to 8 characters and shown in upper case),
# and the register's other fields keep their value.
while IFS='|' read -r -u 4 field clip message; do
  paste_over HexF 2A
  eventually_field DecF 42
  paste_over "$field" "${clip//\\t/$'\t'}"
  expect_error "${message//\\t/$'\t'} is not a valid integer value."
  [ "$field" = HexF ] || expect_field HexF 2A
  [ "$field" = DecF ] || expect_field DecF 42
done 4<<'CASES'
DecF|7 |'7 '
DecF|\t|'\t'
DecF|- 7|'- 7'
DecF|99999999999|'9999999999'
HexF|-1|'$-1'
HexF|$FF|'$$FF'
HexF|0x10|'$0X10'
HexF| 7|'$ 7'
HexF|7 |'$7 '
CASES

# A long paste of junk into every editable field: a BIN field reads it as 0
# (only "1" counts), a HEX or DEC field refuses what fits of it.
junk=$(printf 'zq!?x-+ %%&*()#@~^%.0s' {1..20})
for field in BinF HexF DecF BinF2 HexF2 DecF2; do
  paste_over HexF 2A
  paste_over HexF2 2A
  eventually_field DecF 42
  eventually_field DecF2 42
  case $field in
    Bin*)
      paste_over "$field" "$junk"
      expect_no_dialog
      eventually_field "Hex${field#Bin}" 0
      ;;
    Hex*) paste_over "$field" "$junk" && expect_error "'\$ZQ!?X-+ ' is not a valid integer value." ;;
    Dec*) paste_over "$field" "$junk" && expect_error "'zq!?x-+ %&' is not a valid integer value." ;;
  esac
done

# Still alive and still converting.
kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the hostile pastes"
click HexF
xdotool key Home shift+End
xdotool type --delay 30 2a
eventually_field DecF 42
click HexF2
xdotool key Home shift+End
xdotool type --delay 30 ff
eventually_field DecF2 255
click AddBut
eventually_field DecFRes 297
