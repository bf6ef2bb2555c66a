# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the tests that start servers and the real program (tests/e2e,
# tests/desktop, tests/packaging, tests/windows): what they all need to find
# their tools, to wait, to fail with what explains the failure, and to leave
# nothing running behind them. Each helper of tests/support sources what it
# builds on; this file is read once however often it is sourced.

[ -z "${bitvane_session_sh:-}" ] || return 0
bitvane_session_sh=1

# skip_without DESCRIPTION: the test cannot run here. Outside CI it is skipped
# (exit status 77, which CTest reports as skipped); in CI, where the
# dependency script has installed everything, a missing tool is a failure.
# deps_script names the command that installs it when it is not
# scripts/install-deps.sh test.
skip_without() {
  if [ -n "${CI:-}" ]; then
    echo "FAIL: $1 is not installed (${deps_script:-scripts/install-deps.sh test} installs it)" >&2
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

# program_and_output USAGE ARG...: the arguments of a test of the program:
# its path (app) and the folder where the test leaves its screenshots and
# logs (out), made if need be. Without them, says USAGE and exits with 2.
program_and_output() {
  [ $# -ge 3 ] || { echo "usage: $1" >&2; exit 2; }
  # shellcheck disable=SC2034 # the caller's
  app=$2
  out=$3
  mkdir -p "$out"
}

# fail MESSAGE: the test fails with MESSAGE on standard error, followed by
# what at_failure asked for (a screenshot, logs).
fail() {
  echo "FAIL: $*" >&2
  local command i
  # Where: the test's line that failed, through the helpers that it called.
  for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do
    echo "  at ${BASH_SOURCE[i]##*/}:${BASH_LINENO[i - 1]} ${FUNCNAME[i]}" >&2
  done
  for command in "${failure_commands[@]}"; do eval "$command" || true; done
  exit 1
}

# at_failure COMMAND [ARG...]: runs COMMAND if the test fails, after what was
# given before it.
failure_commands=()
at_failure() {
  local command
  printf -v command '%q ' "$@"
  failure_commands+=("$command")
}

# print_logs DIR NAME...: each non-empty DIR/NAME.log on standard error, its
# lines prefixed with NAME.
print_logs() {
  local dir=$1 log
  shift
  for log in "$@"; do
    [ -s "$dir/$log.log" ] && sed "s/^/$log: /" "$dir/$log.log" >&2
  done
  return 0
}

# stop PID...: asks the processes to end, then kills what is left after 5 s.
stop() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  local deadline=$((SECONDS + 5)) pid alive
  while [ "$SECONDS" -lt "$deadline" ]; do
    alive=
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    [ -z "$alive" ] && return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null || true
}

# stop_started NAME: stops the process whose pid the variable NAME holds, if
# it holds one, and empties it. A test empties it itself once it has waited
# for the process, so that a pid used again is never stopped.
stop_started() {
  local pid=${!1:-}
  [ -n "$pid" ] || return 0
  stop "$pid"
  wait "$pid" 2>/dev/null || true
  printf -v "$1" ''
}

# started NAME PID: the variable NAME holds PID, a process this test started
# in the background, which is stopped when the test exits (stop_started).
started() {
  printf -v "$1" '%s' "$2"
  at_exit stop_started "$1"
}

# at_exit COMMAND [ARG...]: runs COMMAND when the test exits, before what was
# given before it: what started last (the program) stops before what it uses
# (its servers), and the work folder goes last. After them the test waits for
# whatever it started in the background. The first call sets the EXIT trap.
exit_commands=()
at_exit() {
  local command
  printf -v command '%q ' "$@"
  [ ${#exit_commands[@]} -gt 0 ] || trap run_exit_commands EXIT
  exit_commands=("$command" "${exit_commands[@]}")
}
run_exit_commands() {
  set +e
  local command
  for command in "${exit_commands[@]}"; do eval "$command"; done
  wait 2>/dev/null
}

# start_program COMMAND...: starts COMMAND in the background as the program
# under test (app_pid), stopped when the test exits if it still runs.
start_program() {
  "$@" &
  app_pid=$!
  at_exit stop_started app_pid
}
program_gone() { ! kill -0 "$app_pid" 2>/dev/null; }

# make_workdir: workdir, a new folder, removed when the test exits.
make_workdir() {
  workdir=$(mktemp -d)
  at_exit rm -rf "$workdir"
}
