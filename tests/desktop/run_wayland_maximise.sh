#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A click on the maximise control that Qt's own decoration draws in the
# window's title bar, under weston, which grants the request: the program
# obeys the maximised state for a frame, asks for the normal state straight
# back and fixes its size again, so the window ends where it was, at its fixed
# size, and the program keeps running. Weston runs nested in its own Xvfb
# server, so that xdotool's pointer reaches it as a real seat.
# More in docs/testing.md (The layers).
# Usage: run_wayland_maximise.sh PATH/TO/bitvane OUTPUT_DIR QT_VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wayland_session.sh"
source "$here/../support/x_session.sh"
start_wayland_session "run_wayland_maximise.sh PATH/TO/bitvane OUTPUT_DIR QT_VERSION" "$@"
require_tools Xvfb xdotool

start_xvfb "$runtime" "$out/xvfb.log" || fail "Xvfb did not start"
x_display=$xvfb_display
read -r x_width x_height <<<"$(DISPLAY=$x_display xdotool getdisplaygeometry)"

# Weston's X11 window is its output, at the top left of the X screen.
DISPLAY=$x_display start_weston --backend=x11-backend.so --use-pixman --width=1000 --height=700
start_app
geometry=$(last_request set_window_geometry) || fail "no window geometry"
fixed=$(fixed_size "$geometry")

# Qt's decoration puts its three 18-pixel buttons 6 pixels down the 30-pixel
# title bar, 8 pixels in from the right and 5 apart: close, maximise, minimise.
maximise_x=$((view_x + view_w - 8 - 18 - 5 - 9))
maximise_y=$((view_y + 6 + 9))
back() { [ "$(app_view)" = "$view_x $view_y $view_w $view_h" ] && [ "$(last_request set_max_size)" = "$fixed" ]; }
settled() { ! kill -0 "$app_pid" 2>/dev/null || back; }
requested() { [ "$(sent set_maximized)" -ge "$1" ]; }
# Twice: the second click must find the window as the first one did.
# Weston's X11 backend moves its pointer by the X pointer's motion relative to
# the point where the X pointer last entered weston's window, and learns that
# point only from an EnterNotify. The X pointer starts inside that window (in
# the middle of the screen), so whether weston saw a crossing at start-up is a
# matter of timing; without one its pointer is somewhere else, and a click
# lands there. So before each click the pointer leaves weston's window and
# comes in again at the control, and the click waits until the last pointer
# event the program has had puts the pointer at the control. (Weston does not
# tell a client when the pointer leaves its X window, and sends nothing when
# it comes back to the same point: then the last event is already the one.)
# libwayland 1.23 puts the event queue's name, "{Default Queue}", before the
# object.
outside_x=$((x_width - 1)) outside_y=$((x_height - 1))
if [ "$outside_x" -lt 1000 ] || [ "$outside_y" -lt 700 ]; then fail "the X screen has no room outside weston's window"; fi
at_control() {
  grep -E "\] (\{[^}]*\} )?wl_pointer[@#][0-9]+\.(enter|motion|leave)\(" "$out/bitvane.log" | tail -n1 |
    grep -qE ", $((maximise_x - view_x))\.0+, $((maximise_y - view_y))\.0+\)$"
}
for click in 1 2; do
  DISPLAY=$x_display xdotool mousemove "$outside_x" "$outside_y"
  DISPLAY=$x_display xdotool mousemove "$maximise_x" "$maximise_y"
  wait_for 10 at_control || fail "click $click: the pointer is not at the maximise control in the program's surface"
  DISPLAY=$x_display xdotool click 1
  wait_for 10 requested "$click" || fail "click $click did not reach the maximise control"
  wait_for 10 settled || true
  # Time for a late frame of the wrong size, or a second answer, to end it.
  sleep 2
  kill -0 "$app_pid" 2>/dev/null ||
    fail "the program ended after click $click on the maximise control: $(grep -v '^\[' "$out/bitvane.log" | tail -n1)"
  [ "$(sent unset_maximized)" -ge "$click" ] || fail "the program did not ask for the normal state after click $click"
  back || fail "after click $click the window is at $(app_view) with maximum size $(last_request set_max_size)"
done
screenshot wayland-after-maximise.png
read -r after_x after_y after_w after_h <<<"$(app_view)"
[ "${after_w}x${after_h}" = "${view_w}x${view_h}" ] ||
  fail "the window went from ${view_w}x${view_h} to ${after_w}x${after_h}"
[ "$after_x,$after_y" = "$view_x,$view_y" ] || fail "the window moved from $view_x,$view_y to $after_x,$after_y"
# The compositor is told the fixed size again, and the frame is the one from
# before the click.
[ "$(last_request set_min_size)" = "$fixed" ] || fail "minimum size $(last_request set_min_size), not $fixed"
[ "$(last_request set_max_size)" = "$fixed" ] || fail "maximum size $(last_request set_max_size), not $fixed"
[ "$(last_request set_window_geometry)" = "$geometry" ] ||
  fail "window geometry $(last_request set_window_geometry), was $geometry"
# What is on the screen is the window at its place, drawn in its face colour.
read -r face_pixels face <<<"$(dominant_colour "$out/wayland-after-maximise.png" "$view_x" "$view_y" "$view_w" "$view_h")"
[ "${face^^}" = "#EFEFEF" ] || fail "the window's commonest colour is $face"
[ $((face_pixels * 2)) -gt $((view_w * view_h)) ] || fail "the face covers only $face_pixels pixels"
echo "PASS: the maximise control left the window at ${view_w}x${view_h} at ${view_x},${view_y}; screenshot in $out"
