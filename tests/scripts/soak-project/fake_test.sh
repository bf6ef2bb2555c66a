#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One test of the fake project that tests/scripts/soak_test.sh soaks (see
# docs/testing.md, Soak). Each notes in STATE its cores, the cores of the
# soak's busy processes, and whether another run with the same KEY was going
# on beside it; KIND says what it does besides: pass, fail every other run
# with a screenshot (flaky), leave a stray screenshot (neighbour), or sleep.
# Usage: fake_test.sh pass|flaky|neighbour|sleeper KEY STATE [OUTPUT_DIR]
set -euo pipefail
kind=$1 key=$2 state=$3 out=${4:-}
[ -z "$out" ] || mkdir -p "$out"

# Each run marks itself busy while it runs, and at its end looks for another
# run's mark: runs that started at the same moment see each other too.
touch "$state/$key.busy.$$"
trap 'rm -f "$state/$key.busy.$$"' EXIT
overlaps() {
  [ "$(find "$state" -name "$key.busy.*" | wc -l)" -eq 1 ] || echo "$key" >>"$state/overlaps"
}
taskset -pc $$ | sed 's/.*: //' >>"$state/test-cores"
[ -z "${FAKE_RUNNER:-}" ] || echo "$FAKE_RUNNER" >>"$state/runner"
# The soak started ctest, and its busy processes beside it.
soak=$(ps -o ppid= -p "$PPID" | tr -d ' ')
for pid in $(ps --ppid "$soak" -o pid=); do
  [[ $(ps -o args= -p "$pid") == *'while :'* ]] || continue
  echo "$pid" >>"$state/load-pids"
  taskset -pc "$pid" | sed 's/.*: //' >>"$state/load-cores"
done

# wait_for_file FILE: FILE is there within 30 s.
wait_for_file() {
  for _ in $(seq 300); do [ ! -e "$1" ] || return 0; sleep 0.1; done
  return 1
}
# With STATE/handshake, flaky fails only once neighbour has left a picture
# beside it, and neighbour leaves it while flaky's failing run goes on.
case $kind in
  pass) sleep 0.3 && overlaps ;;
  flaky)
    count=$(($(cat "$state/flaky.count" 2>/dev/null || echo 0) + 1))
    echo "$count" >"$state/flaky.count"
    rm -f "$out"/flaky-*.png
    sleep 0.3
    overlaps
    if [ $((count % 2)) -eq 0 ]; then
      touch "$state/flaky.failing"
      [ ! -e "$state/handshake" ] || wait_for_file "$state/neighbour.shot"
      touch "$out/flaky-failure.png"
      echo "FAIL: flaky's run $count"
      exit 1
    fi
    ;;
  neighbour)
    [ ! -e "$state/handshake" ] || wait_for_file "$state/flaky.failing"
    touch "$out/neighbour-failure.png" "$state/neighbour.shot"
    ;;
  sleeper)
    echo $$ >"$state/sleeper.pid"
    sleep 60
    ;;
esac
