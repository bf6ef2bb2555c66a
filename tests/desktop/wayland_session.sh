# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the Wayland tests: a private weston compositor and the program as
# its native client, started and stopped with time limits, leaving nothing
# behind. Builds on tests/support/session.sh.

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

# start_wayland_session USAGE ARG...: the test's arguments, the program (app),
# the folder where logs and screenshots stay (out) and the Qt the program is
# built with (qt_version), and a session where the program can only reach the
# screen through the weston that start_weston starts.
start_wayland_session() {
  [ $# -ge 4 ] || { echo "usage: $1" >&2; exit 2; }
  program_and_output "$@"
  qt_version=$4
  rm -f "$out"/wayland-*.png "$out"/*.log
  require_tools weston weston-screenshooter weston-debug identify convert
  at_failure wayland_logs

  make_workdir
  runtime=$workdir
  socket=bitvane-test-$$
  # No X server and no inherited compositor or theme.
  unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR
  export XDG_RUNTIME_DIR=$runtime
  # A crash must show as a signal in the exit status, not leave a core file.
  ulimit -c 0
}

# wayland_logs: the end of weston's log and of what the program wrote besides
# its protocol log, for a failure's report.
wayland_logs() {
  [ -s "$out/weston.log" ] && tail -n 20 "$out/weston.log" | sed 's/^/weston: /' >&2
  [ -s "$out/bitvane.log" ] && grep -v '^\[' "$out/bitvane.log" | tail -n 20 | sed 's/^/bitvane: /' >&2
  return 0
}

# start_weston BACKEND-OPTIONS...: weston with its debug protocol, which lets
# weston-screenshooter and weston-debug in.
start_weston() {
  weston --socket="$socket" --debug --no-config --idle-time=0 "$@" >"$out/weston.log" 2>&1 &
  # shellcheck disable=SC2034 # the caller's too
  weston_pid=$!
  at_exit stop_started weston_pid
  wait_for 20 test -S "$runtime/$socket" || fail "weston did not start"
}

# start_app: the program on Qt's Wayland platform, with the protocol it speaks
# logged; once its window is mapped and the shell has faded in, sets view_x,
# view_y, view_w and view_h to where weston shows it.
start_app() {
  start_program env WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$app" >"$out/bitvane.log" 2>&1
  wait_for 30 app_mapped || fail "no window of the program's own in weston's scene graph"
  wait_for 30 shell_faded_in || fail "weston's desktop shell did not end its fade-in"
  # shellcheck disable=SC2034 # the caller's
  read -r view_x view_y view_w view_h <<<"$(app_view)"
}

# The program's toplevel in weston's scene graph: its position and size,
# "X Y WIDTH HEIGHT", printed only once it is mapped as the program's own
# xdg_toplevel (an X11 window through XWayland would belong to Xwayland).
app_view() {
  WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null |
    awk -v pid="$app_pid" '
      /^\t*View / { mine = index($0, "role xdg_toplevel, PID " pid ",") > 0 }
      mine && /position:/ {
        gsub(/[(),>-]/, " ")
        print $2, $3, $4 - $2, $5 - $3
        exit
      }'
}
app_mapped() { [ -n "$(app_view)" ]; }

# shell_faded_in: weston's desktop shell has ended its fade-in at start-up
# (a second or so): until then its fade surface lies over the whole output and
# takes the pointer from the windows under it. The fade surface is the only
# view in weston's topmost layer, at position 0xffffffff; weston 14 calls it
# "desktop shell fade surface", weston 10 gives it no description.
shell_faded_in() {
  local scene
  scene=$(WAYLAND_DISPLAY=$socket timeout 5 weston-debug scene-graph 2>/dev/null) && [ -n "$scene" ] &&
    grep -q '^Layer [0-9]* (pos 0xffffffff)' <<<"$scene" &&
    awk '/^Layer / { top = index($0, "(pos 0xffffffff)") > 0 } top && /^\tView / { found = 1 } END { exit found }' <<<"$scene"
}

# requests NAME: every xdg_toplevel or xdg_surface request NAME the program
# sent, as its protocol log shows them. libwayland names the objects
# "xdg_toplevel@15" up to 1.22 and "xdg_toplevel#15" from 1.23.
requests() {
  grep -E -- "-> xdg_(toplevel|surface)[@#][0-9]+\.$1\(" "$out/bitvane.log" || true
}
sent() { requests "$1" | wc -l; }

# last_request NAME: the arguments of the last such request, e.g. "742, 149";
# fails, saying so, when the program has sent none.
last_request() {
  local last
  last=$(requests "$1" | tail -n1)
  [ -n "$last" ] || { echo "the program sent no $1 request" >&2; return 1; }
  sed -E 's/.*\((.*)\)$/\1/' <<<"$last"
}

# fixed_size GEOMETRY: the minimum and maximum size, "W, H", that a window
# with that geometry ("X, Y, W, H") sends when it cannot be resized. From Qt
# 6.8 that is the window geometry, as xdg-shell means it; before, the client
# area inside the frame of Qt's decoration: 3 pixels at the sides and the
# bottom and a 30-pixel title bar.
fixed_size() {
  local width height
  IFS=', ' read -r _ _ width height <<<"$1"
  if [ "$(printf '%s\n' "$qt_version" 6.8 | sort -V | head -n1)" = 6.8 ]; then
    echo "$width, $height"
  else
    echo "$((width - 6)), $((height - 33))"
  fi
}

# screenshot NAME: the whole output through weston's screenshooter, kept in out.
screenshot() {
  rm -f "$out"/wayland-screenshot-*.png
  (cd "$out" && WAYLAND_DISPLAY=$socket timeout 20 weston-screenshooter) || fail "weston-screenshooter failed"
  local shot
  shot=$(find "$out" -maxdepth 1 -name 'wayland-screenshot-*.png' | head -n1)
  [ -n "$shot" ] || fail "no screenshot written"
  mv "$shot" "$out/$1"
}

# dominant_colour FILE X Y WIDTH HEIGHT: "COUNT #RRGGBB" of the commonest
# colour in that rectangle.
dominant_colour() {
  convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -format %c histogram:info:- |
    sort -rn | head -n1 | sed -E 's/^ *([0-9]+):.*(#[0-9A-Fa-f]{6}).*/\1 \2/'
}
