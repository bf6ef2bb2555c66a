#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A click on the maximise control that Qt's own decoration draws in the
# window's title bar, under weston, which grants the request: the program
# obeys the maximised state for a frame, asks for the normal state straight
# back and fixes its size again, so the window ends where it was, at its fixed
# size, and the program keeps running. Weston runs nested in its own Xvfb
# server, so that xdotool's pointer reaches it as a real seat.
# Usage: run_wayland_maximise.sh PATH/TO/bitvane OUTPUT_DIR QT_VERSION
set -euo pipefail

app=$1
out=$2
qt_version=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/session.sh"
mkdir -p "$out"
rm -f "$out"/wayland-*.png "$out"/*.log
require_tools Xvfb xdotool
source "$here/wayland_session.sh"

xvfb_pid=
stop_xvfb() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
}
extra_cleanup=stop_xvfb

start_xvfb "$runtime" "$out/xvfb.log" || fail "Xvfb did not start"
x_display=$xvfb_display

# Weston's X11 window is its output, at the top left of the X screen.
DISPLAY=$x_display start_weston --backend=x11-backend.so --use-pixman --width=1000 --height=700
start_app
wait_for 30 app_mapped || fail "no window of the program's own in weston's scene graph"
wait_for 30 shell_faded_in || fail "weston's desktop shell did not end its fade-in"
read -r view_x view_y view_w view_h <<<"$(app_view)"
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
for click in 1 2; do
  DISPLAY=$x_display xdotool mousemove "$maximise_x" "$maximise_y"
  sleep 0.5
  DISPLAY=$x_display xdotool click 1
  wait_for 10 requested "$click" || fail "click $click did not reach the maximise control"
  wait_for 10 settled || true
  # Time for a late frame of the wrong size, or a second answer, to end it.
  sleep 2
  kill -0 "$app_pid" 2>/dev/null ||
    fail "the program ended after click $click on the maximise control: $(grep -v '^\[' "$out/bitvane.log" | tail -n1)"
  [ "$(sent unset_maximized)" -ge "$click" ] || fail "the program did not ask for the normal state after click $click"
  back || fail "after click $click the window is at $(app_view) with maximum size $(last_request set_max_size)"
  # Away from the control, so that the second click is a fresh one.
  DISPLAY=$x_display xdotool mousemove "$((view_x + view_w / 2))" "$((view_y + view_h + 40))"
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
