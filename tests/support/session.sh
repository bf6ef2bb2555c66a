# SPDX-License-Identifier: MIT
# Sourced by the tests that start servers and the real program (tests/e2e,
# tests/desktop): what they all need to wait and to find their tools.

# skip_without DESCRIPTION: the test cannot run here. Outside CI it is skipped
# (exit status 77, which CTest reports as skipped); in CI, where the
# dependency script has installed everything, a missing tool is a failure.
skip_without() {
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $1 is not installed (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
  echo "SKIP: $1 is not installed"
  exit 77
}

# require_tools TOOL...: every TOOL is on the PATH (or an executable path).
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || skip_without "$tool"
  done
}

# wait_for SECONDS COMMAND...: runs COMMAND until it succeeds or time runs out.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# line_written FILE: FILE holds at least one whole line (the number and the
# newline that Xvfb writes apart).
line_written() { [ -s "$1" ] && [ -z "$(tail -c1 "$1")" ]; }

# start_xvfb WORKDIR LOG [OPTION...]: starts Xvfb, with OPTIONs added, on a
# display it picks itself (written to WORKDIR/display), its output in LOG;
# sets xvfb_pid, and xvfb_display (":N") once the number has come. Returns 1
# if it has not come within 30 seconds.
# -noreset: without it the server starts over whenever its last client
# leaves, and a readiness probe is such a client; a program connecting while
# the server resets is refused ("could not connect to display").
start_xvfb() {
  local display_file=$1/display log=$2
  shift 2
  Xvfb -displayfd 3 -noreset "$@" -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >"$log" 2>&1 &
  xvfb_pid=$!
  wait_for 30 line_written "$display_file" || return 1
  xvfb_display=":$(head -n1 "$display_file")"
}
