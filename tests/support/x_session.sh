# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the tests that run the program on an X server (Xvfb): the
# server, stopped when the test exits, and the program's main window on it,
# found, focused and closed as a user would. Builds on session.sh.

x_support=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$x_support/session.sh"

# line_written FILE: FILE holds at least one whole line (the number and the
# newline that Xvfb writes apart).
line_written() { [ -s "$1" ] && [ -z "$(tail -c1 "$1")" ]; }

# start_xvfb WORKDIR LOG [OPTION...]: starts Xvfb, with OPTIONs added, on a
# display it picks itself (written to WORKDIR/display), its output in LOG;
# sets xvfb_pid, and xvfb_display (":N") once the number has come. Returns 1
# if it has not come within 30 seconds. The server is stopped when the test
# exits.
# -noreset: without it the server starts over whenever its last client
# leaves, and a readiness probe is such a client; a program connecting while
# the server resets is refused ("could not connect to display").
start_xvfb() {
  local display_file=$1/display log=$2
  shift 2
  Xvfb -displayfd 3 -noreset "$@" -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$log" 2>&1 &
  xvfb_pid=$!
  at_exit stop_started xvfb_pid
  wait_for 30 line_written "$display_file" || return 1
  # shellcheck disable=SC2034 # read by the caller
  xvfb_display=":$(head -n1 "$display_file")"
}

# start_x_session WORKDIR [OPTION...]: Xvfb (start_xvfb, its log in
# WORKDIR/xvfb.log) as this test's DISPLAY, with no Wayland display or Qt
# platform inherited, so that Qt programs open their windows there.
start_x_session() {
  local workdir=$1
  shift
  start_xvfb "$workdir" "$workdir/xvfb.log" "$@" || fail "Xvfb did not start: $(cat "$workdir/xvfb.log")"
  export DISPLAY=$xvfb_display
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# screenshots NAME: this test's pictures are out/NAME-*.png: an earlier
# run's are removed, and a failure leaves one of the whole screen as
# NAME-failure.png.
screenshots() {
  rm -f "$out/$1"-*.png
  at_failure screenshot_screen "$out/$1-failure.png"
}
screenshot_screen() { import -window root "$1" 2>/dev/null; }

# x_answers: the X server runs and answers a request.
x_answers() { kill -0 "$xvfb_pid" && xdotool getmouselocation; }

# The program's main window, by its caption; main_shown: it is up.
find_main() { xdotool search --onlyvisible --name '^Bitvane v0\.1$' | head -n1; }
main_shown() { [ -n "$(find_main)" ]; }

# has_focus WINDOW: WINDOW has the keyboard focus.
has_focus() { [ "$(xdotool getwindowfocus)" = "$1" ]; }

# wait_for_main SECONDS: the main window is up within SECONDS; sets win.
wait_for_main() {
  wait_for "$1" main_shown || fail "${program_name:-the program} did not show its window"
  win=$(find_main)
}

# close_main SECONDS: closes the window win as a window manager's close box
# does; the program (app_pid) must then end within SECONDS with status 0.
close_main() {
  python3 "$x_support/close_window.py" "$win"
  wait_for "$1" program_gone || fail "${program_name:-the program} did not end when its window closed"
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=
  [ "$rc" -eq 0 ] || fail "${program_name:-the program} ended with exit code $rc"
}
