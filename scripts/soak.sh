#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the CTest tests that a regular expression selects N times each, in
# turns, with K busy processes beside them, and prints each test's passes out
# of N and the log of every failure. More in docs/testing.md (Soak).
#   scripts/soak.sh [--runs N] [--load K] [--kind cpu|compile] [--build-dir DIR]
#                   [--runner COMMAND] [--ctest-args ARGS] [--out DIR] REGEX
# --runs     how many times each test runs (default 30)
# --load     how many busy processes run beside the tests (default: one per core)
# --kind     cpu: a shell loop each; compile: each compiles the core's sources
#            with the build's compiler, over and over (default cpu)
# --build-dir the CTest build folder (default build)
# --runner   a command that ctest runs inside, e.g. the Wine session:
#            --runner 'tests/windows/wine-session.sh build-windows'
# --ctest-args more arguments for each ctest, split at blanks, e.g.
#            '--fixture-exclude-setup .*' so that a fixture's setup (a
#            package built for its install test) runs only as a test of its own
# --out      where the failures' logs are kept (default DIR/soak)
# The exit status is 1 when any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=30
load=$(nproc)
kind=cpu
build_dir=build
runner=
ctest_args=
out=
usage() {
  sed -n '/^#   scripts/,/^# The exit/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
while [ $# -gt 1 ]; do
  case $1 in
    --runs) runs=$2 ;;
    --load) load=$2 ;;
    --kind) kind=$2 ;;
    --build-dir) build_dir=$2 ;;
    --runner) runner=$2 ;;
    --ctest-args) ctest_args=$2 ;;
    --out) out=$2 ;;
    *) usage ;;
  esac
  shift 2
done
[ $# -eq 1 ] || usage
regex=$1
case $kind in cpu | compile) ;; *) usage ;; esac
[[ $runs =~ ^[1-9][0-9]*$ && $load =~ ^[0-9]+$ ]] || usage
[ -f "$build_dir/CTestTestfile.cmake" ] || {
  echo "soak: no CTest build in $build_dir (build it first)" >&2
  exit 2
}
out=${out:-$build_dir/soak}
read -ra extra_args <<<"$ctest_args"
rm -rf "$out"
mkdir -p "$out"

mapfile -t tests < <(ctest --test-dir "$build_dir" -N -R "$regex" | sed -nE 's/^ *Test +#[0-9]+: (.*)$/\1/p')
[ ${#tests[@]} -gt 0 ] || {
  echo "soak: no test matches '$regex' in $build_dir" >&2
  exit 2
}

# The load: each busy process in a process group of its own, so that the
# whole group (a compile's children too) ends with it.
load_pids=()
test_pid=
stop_load() {
  local pid
  [ -z "$test_pid" ] || kill "$test_pid" 2>/dev/null || true
  for pid in "${load_pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  for pid in "${load_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
trap "exit 130" INT TERM # until the runs begin
compile_loop() {
  local cxx
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  cxx=${cxx:-c++}
  while :; do
    for source in core/*.cpp; do
      "$cxx" -std=c++20 -O2 -Icore -c "$source" -o /dev/null
    done
  done
}
for _ in $(seq "$load"); do
  if [ "$kind" = cpu ]; then
    setsid bash -c 'while :; do :; done' &
  else
    setsid bash -c "$(declare -f compile_loop); build_dir=$(printf %q "$build_dir"); compile_loop" &
  fi
  load_pids+=($!)
done

echo "soak: ${#tests[@]} tests x $runs runs in $build_dir, beside $load busy processes ($kind)"
declare -A passed=()
declare -A ran=()
failures=()
start=$SECONDS
# report: each test's passes out of the runs it finished (an interrupted soak
# reports what it has), then the failures' logs.
report() {
  local test log
  echo
  printf '%-40s %s\n' test passes
  for test in "${tests[@]}"; do
    printf '%-40s %d/%d\n' "$test" "${passed[$test]:-0}" "${ran[$test]:-0}"
  done
  for log in "${failures[@]}"; do
    echo
    echo "==== $log"
    cat "$log"
  done
}
trap 'stop_load; echo "soak: interrupted"; report; exit 130' INT TERM
for run in $(seq "$runs"); do
  for test in "${tests[@]}"; do
    log=$out/$(tr -c 'A-Za-z0-9._-' _ <<<"$test")-run$run.log
    touch "$out/run-start"
    # In the background, so that an interrupted soak stops at once (bash
    # runs its traps only between commands, and wait is one).
    # shellcheck disable=SC2086 # the runner is a command with its arguments
    $runner ctest --test-dir "$build_dir" -R "^${test//./\\.}\$" "${extra_args[@]}" --output-on-failure >"$log" 2>&1 &
    test_pid=$!
    status=0
    wait "$test_pid" || status=$?
    test_pid=
    if [ "$status" -eq 0 ] && grep -q '100% tests passed' "$log"; then
      passed[$test]=$((${passed[$test]:-0} + 1))
      rm -f "$log"
    else
      failures+=("$log")
      echo "soak: run $run of $test FAILED (log: $log)"
      # The next run of the test would overwrite the failure's screenshots.
      find "$build_dir" -name '*-failure.png' -newer "$out/run-start" -not -path "$out/*" |
        while read -r shot; do cp "$shot" "${log%.log}-${shot##*/}"; done
    fi
    ran[$test]=$((${ran[$test]:-0} + 1))
  done
  echo "soak: run $run of $runs done after $((SECONDS - start)) s"
done

report
[ ${#failures[@]} -eq 0 ]
