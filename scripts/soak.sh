#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the CTest tests that a regular expression selects N times each, in
# turns, in one or more rounds side by side, each round pinned to its own
# cores with K busy processes beside it there, and prints each test's passes
# out of N and the log of every failure. More in docs/testing.md (Soak).
#   scripts/soak.sh [--runs N] [--jobs J] [--cores-per-round C] [--load K]
#                   [--kind cpu|compile] [--build-dir DIR] [--runner COMMAND]
#                   [--ctest-args ARGS] [--out DIR] REGEX
# --runs     how many times each test runs (default 30)
# --jobs     how many rounds run side by side, each taking the next test run
#            from one queue (default 1)
# --cores-per-round how many cores each round is held to with taskset: round
#            k (from 0) on cores C*k .. C*k+C-1 of those this process may
#            use, counted round (default 2)
# --load     how many busy processes run beside each round, on its cores
#            (default: one per core of the round)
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
jobs=1
cores_per_round=2
load=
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
    --jobs) jobs=$2 ;;
    --cores-per-round) cores_per_round=$2 ;;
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
load=${load:-$cores_per_round}
case $kind in cpu | compile) ;; *) usage ;; esac
for count in "$runs" "$jobs" "$cores_per_round"; do [[ $count =~ ^[1-9][0-9]*$ ]] || usage; done
[[ $load =~ ^[0-9]+$ ]] || usage
# wait -n -p, which names the round that finished, came with bash 5.1.
((BASH_VERSINFO[0] * 100 + BASH_VERSINFO[1] >= 501)) || {
  echo "soak: needs bash 5.1 or later" >&2
  exit 2
}
[ -f "$build_dir/CTestTestfile.cmake" ] || {
  echo "soak: no CTest build in $build_dir (build it first)" >&2
  exit 2
}
out=${out:-$build_dir/soak}
read -ra extra_args <<<"$ctest_args"
rm -rf "$out"
mkdir -p "$out"
out_real=$(cd "$out" && pwd -P)

# The tests, each with what it shares with others: itself, its resource
# locks, its fixtures and the folders inside the build that its command
# names (where it leaves its screenshots and logs; the build folder itself,
# which some tests are given to find the program, does not count). Two
# rounds never run tests that share one of these at the same time: a test
# clears its output folder as it starts, and a failure's screenshot is
# looked for in that folder.
# shellcheck disable=SC2016 # Python, not shell
list_tests='
import json, os, sys
build = os.path.realpath(sys.argv[1])
for test in json.load(sys.stdin)["tests"]:
    properties = {p["name"]: p["value"] for p in test.get("properties", [])}
    shares = ["test:" + test["name"]]
    shares += ["lock:" + name for name in properties.get("RESOURCE_LOCK", [])]
    for kind in ("FIXTURES_SETUP", "FIXTURES_REQUIRED", "FIXTURES_CLEANUP"):
        shares += ["fixture:" + name for name in properties.get(kind, [])]
    for argument in test.get("command", [])[1:]:
        path = os.path.realpath(argument)
        if os.path.isabs(argument) and path.startswith(build + os.sep) and not os.path.isfile(path):
            shares.append("folder:" + path)
    print("\t".join([test["name"]] + shares))
'
tests=()
declare -A shares=()
while IFS=$'\t' read -ra fields; do
  tests+=("${fields[0]}")
  shares[${fields[0]}]=$(printf '%s\n' "${fields[@]:1}")
done < <(ctest --test-dir "$build_dir" -N -R "$regex" --show-only=json-v1 | python3 -c "$list_tests" "$build_dir")
[ ${#tests[@]} -gt 0 ] || {
  echo "soak: no test matches '$regex' in $build_dir" >&2
  exit 2
}

# The cores: those this process may use, in order; round k takes the
# cores_per_round of them from cores_per_round * k on, counted round.
allowed_cores() {
  local part parts
  IFS=, read -ra parts < <(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
  for part in "${parts[@]}"; do seq "${part%-*}" "${part#*-}"; done
}
mapfile -t cores < <(allowed_cores)
round_cores=()
for ((k = 0; k < jobs; k++)); do
  list=
  for ((i = 0; i < cores_per_round; i++)); do
    core=${cores[(k * cores_per_round + i) % ${#cores[@]}]}
    [[ ,$list, == *,$core,* ]] || list=${list:+$list,}$core
  done
  round_cores+=("$list")
done

# Every process the soak starts (the load, each run with its runner and
# test) runs in a process group of its own, so that the whole group (a
# compile's children, a test's servers) ends with it.
load_pids=()
declare -A running=() # pid of a run's group -> its round
stop_all() {
  local pid deadline
  local pids=("${!running[@]}" "${load_pids[@]}")
  [ ${#pids[@]} -gt 0 ] || return 0
  for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
  deadline=$((SECONDS + 5))
  for pid in "${pids[@]}"; do
    while kill -0 -- "-$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  running=()
  load_pids=()
}
trap stop_all EXIT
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
for ((k = 0; k < jobs; k++)); do
  for _ in $(seq "$load"); do
    if [ "$kind" = cpu ]; then
      setsid taskset -c "${round_cores[k]}" bash -c 'while :; do :; done' &
    else
      setsid taskset -c "${round_cores[k]}" \
        bash -c "$(declare -f compile_loop); build_dir=$(printf %q "$build_dir"); compile_loop" &
    fi
    load_pids+=($!)
  done
done

echo "soak: ${#tests[@]} tests x $runs runs in $build_dir, $jobs round(s) side by side"
for ((k = 0; k < jobs; k++)); do
  echo "soak: round $((k + 1)) on cores ${round_cores[k]}, beside $load busy processes ($kind)"
done
declare -A passed=()
declare -A ran=()
declare -A finished_of_run=()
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
trap 'stop_all; echo "soak: interrupted"; report; exit 130' INT TERM

# The queue: every test's first run, then every test's second, ... A free
# round takes the first run in it whose test shares nothing with the runs
# going on.
queue=()
for ((run = 1; run <= runs; run++)); do
  for test in "${tests[@]}"; do queue+=("$run $test"); done
done
declare -A busy=()
round_test=() round_run=() round_log=()
free_rounds=()
for ((k = jobs - 1; k >= 0; k--)); do free_rounds+=("$k"); done

# take_next: the index in queue of the next run that may start now, in next.
take_next() {
  local i test share
  local -A free=()
  for test in "${tests[@]}"; do
    free[$test]=1
    while read -r share; do
      [ -z "${busy[$share]:-}" ] || unset "free[$test]"
    done <<<"${shares[$test]}"
  done
  for i in "${!queue[@]}"; do
    [ -z "${free[${queue[i]#* }]:-}" ] || { next=$i; return 0; }
  done
  return 1
}

# start_run ROUND: the next run that may start now, on ROUND's cores; false
# when none may.
start_run() {
  local k=$1 run test log share next
  take_next || return 1
  run=${queue[next]%% *}
  test=${queue[next]#* }
  unset "queue[next]"
  while read -r share; do busy[$share]=1; done <<<"${shares[$test]}"
  log=$out/$(printf %s "$test" | tr -c 'A-Za-z0-9._-' _)-run$run.log
  touch "$out/.round$k-start"
  # In the background, so that an interrupted soak stops at once (bash
  # runs its traps only between commands, and wait is one).
  # shellcheck disable=SC2086 # the runner is a command with its arguments
  setsid taskset -c "${round_cores[k]}" \
    $runner ctest --test-dir "$build_dir" -R "^${test//./\\.}\$" "${extra_args[@]}" --output-on-failure >"$log" 2>&1 &
  running[$!]=$k
  round_test[k]=$test round_run[k]=$run round_log[k]=$log
}

# finish_run PID STATUS: counts the run that ended, and keeps its log and
# the screenshots that it left in its own folders if it failed.
finish_run() {
  local k=${running[$1]} status=$2 test run log share folder shot
  unset "running[$1]"
  test=${round_test[k]} run=${round_run[k]} log=${round_log[k]}
  while read -r share; do unset "busy[$share]"; done <<<"${shares[$test]}"
  if [ "$status" -eq 0 ] && grep -q '100% tests passed' "$log"; then
    passed[$test]=$((${passed[$test]:-0} + 1))
    rm -f "$log"
  else
    failures+=("$log")
    echo "soak: run $run of $test FAILED in round $((k + 1)) (log: $log)"
    # The next run of the test would overwrite the failure's screenshots.
    while read -r share; do
      folder=${share#folder:}
      [[ $share == folder:* && $folder != "$out_real" && -d $folder ]] || continue
      while read -r shot; do cp "$shot" "${log%.log}-${shot##*/}"; done < <(
        find "$folder" -maxdepth 1 -name '*-failure.png' -newer "$out/.round$k-start"
      )
    done <<<"${shares[$test]}"
  fi
  ran[$test]=$((${ran[$test]:-0} + 1))
  finished_of_run[$run]=$((${finished_of_run[$run]:-0} + 1))
  [ "${finished_of_run[$run]}" -lt ${#tests[@]} ] ||
    echo "soak: run $run of $runs done after $((SECONDS - start)) s"
  free_rounds+=("$k")
}

while [ ${#queue[@]} -gt 0 ] || [ ${#running[@]} -gt 0 ]; do
  while [ ${#free_rounds[@]} -gt 0 ] && start_run "${free_rounds[-1]}"; do
    unset 'free_rounds[-1]'
  done
  status=0
  wait -n -p ended "${!running[@]}" || status=$?
  finish_run "$ended" "$status"
done

report
[ ${#failures[@]} -eq 0 ]
