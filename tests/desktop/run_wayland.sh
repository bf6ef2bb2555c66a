#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program as a native Wayland client of weston's headless compositor:
# it maps its own xdg_toplevel with the window's title, application id and
# fixed size, draws the window (screenshot kept in the output folder), keeps
# running, and ends by itself, without a crash, when the compositor goes away.
# More in docs/testing.md (The layers).
# Usage: run_wayland.sh PATH/TO/bitvane OUTPUT_DIR QT_VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wayland_session.sh"
start_wayland_session "run_wayland.sh PATH/TO/bitvane OUTPUT_DIR QT_VERSION" "$@"

start_weston --backend=headless-backend.so --use-pixman --width=1024 --height=768
start_app

# The program speaks the protocol itself: its own toplevel, title and id.
[ "$(last_request set_title)" = '"Bitvane v0.1"' ] || fail "title $(last_request set_title)"
[ "$(last_request set_app_id)" = '"net.bitvane.Bitvane"' ] || fail "app id $(last_request set_app_id)"
# Weston shows the window's whole geometry: the client area and the frame
# that Qt's decoration draws around it.
geometry=$(last_request set_window_geometry) || fail "no window geometry"
[ "$geometry" = "0, 0, $view_w, $view_h" ] || fail "weston shows ${view_w}x${view_h}, window geometry ($geometry)"
# The compositor is told the window cannot be resized, and nothing maximises it.
fixed=$(fixed_size "$geometry")
[ "$(last_request set_min_size)" = "$fixed" ] || fail "minimum size $(last_request set_min_size), not $fixed"
[ "$(last_request set_max_size)" = "$fixed" ] || fail "maximum size $(last_request set_max_size), not $fixed"
[ "$(sent set_maximized)" -eq 0 ] || fail "the program asked to be maximised"

# The window has been drawn where weston put it: Qt's default face colour
# covers most of it, and the screen as a whole is not one flat colour.
sleep 1
screenshot wayland-screen.png
colours=$(identify -format %k "$out/wayland-screen.png")
[ "$colours" -gt 16 ] || fail "the screenshot has only $colours colours"
read -r face_pixels face <<<"$(dominant_colour "$out/wayland-screen.png" "$view_x" "$view_y" "$view_w" "$view_h")"
[ "${face^^}" = "#EFEFEF" ] || fail "the window's commonest colour is $face"
[ $((face_pixels * 2)) -gt $((view_w * view_h)) ] || fail "the face covers only $face_pixels pixels"

sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the program ended on its own"

# Without its compositor the program ends by itself, soon, and not by a signal.
kill "$weston_pid"
weston_gone() { ! kill -0 "$weston_pid" 2>/dev/null; }
wait_for 10 weston_gone || fail "weston did not stop"
wait "$weston_pid" 2>/dev/null || true
weston_pid=
wait_for 5 program_gone || fail "the program kept running five seconds after its compositor stopped"
rc=0
wait "$app_pid" || rc=$?
app_pid=
# Above 128 bash's status may be a signal's number plus 128; Qt 6.8 ends with
# 255 (exit(-1)) when the compositor has gone, which is no signal.
if [ "$rc" -gt 128 ] && signal=$(kill -l "$rc" 2>/dev/null); then
  fail "the program died of signal $signal"
fi
echo "PASS: native Wayland client, ${view_w}x${view_h} at ${view_x},${view_y}; exit code $rc once weston stopped"
echo "      screenshot and logs in $out"
