#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/soak.sh on the fake CTest project in soak-project: the passes
# table and the failure's own screenshot, rounds side by side that never run
# tests sharing a folder, a lock or themselves at once, each round and its
# load on its own cores, and an interrupted soak that stops everything and
# still reports. More in docs/testing.md (Soak).
# Usage: soak_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
soak=$here/../../scripts/soak.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$here/soak-project" -B "$work/build" -DFAKE_STATE="$work/state" >/dev/null

# soak NAME ARG... REGEX [handshake]: soak.sh ARGs REGEX on the fake
# project, its output in work/NAME.txt, its failures' logs in work/NAME, its
# exit status in status; the fake tests' notes start empty in work/state
# (with handshake: flaky and neighbour wait for each other).
soak() {
  local name=$1
  shift
  rm -rf "$work/state"
  mkdir "$work/state"
  if [ "${*: -1}" = handshake ]; then
    touch "$work/state/handshake"
    set -- "${@:1:$#-1}"
  fi
  status=0
  "$soak" --build-dir "$work/build" --out "$work/$name" "$@" >"$work/$name.txt" 2>&1 || status=$?
}
# said NAME PATTERN WHAT: soak NAME's output has a line that matches PATTERN.
said() { grep -Eq "$2" "$work/$1.txt" || fail "$1: $3; the output:$(sed 's/^/  /' "$work/$1.txt")"; }
# shown LIST: the core list LIST as taskset shows an affinity.
shown() { taskset -c "$1" bash -c 'taskset -pc $$' | sed 's/.*: //'; }
# only NOTES WHAT LIST...: every line of state/NOTES is one of the LISTs.
only() {
  local notes=$1 what=$2 list line
  shift 2
  [ -s "$work/state/$notes" ] || { fail "no $what noted"; return; }
  while read -r line; do
    for list in "$@"; do [ "$line" != "$(shown "$list")" ] || continue 2; done
    fail "$what on cores $line, not on $*"
  done < <(sort -u "$work/state/$notes")
}
no_overlaps() {
  [ ! -s "$work/state/overlaps" ] || fail "$1: tests that share an output folder, a lock or themselves overlapped: $(sort -u "$work/state/overlaps")"
}

mapfile -t cores < <(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)), sep="\n")')
first=${cores[0]} second=${cores[1 % ${#cores[@]}]}

# Two rounds of one core each, with a runner.
soak rounds --runs 2 --jobs 2 --cores-per-round 1 --load 1 --runner 'env FAKE_RUNNER=yes' \
  '^(flaky|neighbour|pass\.)'
[ "$status" -eq 1 ] || fail "rounds: exit status $status with a failed run, not 1"
for row in 'flaky +1/2' 'neighbour +2/2' 'pass\.one +2/2' 'pass\.two +2/2'; do
  said rounds "^$row\$" "no row '$row' in the passes table"
done
said rounds "^==== .*/flaky-run2\.log\$" "the failure's log is not reported"
said rounds "^FAIL: flaky's run 2\$" "the failure's log is not shown"
no_overlaps rounds
only test-cores "a round's test" "$first" "$second"
only load-cores "a round's load" "$first" "$second"
[ "$(sort -u "$work/state/runner")" = yes ] || fail "the tests did not run inside the runner"
[ "$(wc -l <"$work/state/runner")" -eq 8 ] || fail "$(wc -l <"$work/state/runner") runs inside the runner, not 8"

# Two tests with one output folder, two with one resource lock: one after
# the other.
for pair in shared locked; do
  soak "$pair" --runs 1 --jobs 2 --load 0 "^$pair\\."
  said "$pair" "^$pair\\.b +1/1\$" "no row '$pair.b 1/1' in the passes table"
  no_overlaps "$pair"
done

# A failure's screenshot kept, and not the one that a test in the other
# round left meanwhile.
soak shots --runs 2 --jobs 2 --load 0 '^(flaky|neighbour)$' handshake
[ -f "$work/shots/flaky-run2-flaky-failure.png" ] || fail "the failure's screenshot was not kept beside its log"
[ -z "$(find "$work/shots" -name '*neighbour*')" ] || fail "another test's screenshot was taken as the failure's"
said shots '^neighbour +2/2$' "no row 'neighbour 2/2' in the passes table"

# One test, two rounds: its runs one after the other.
soak itself --runs 2 --jobs 2 --load 0 '^flaky$'
said itself '^flaky +1/2$' "no row 'flaky 1/2' in the passes table"
no_overlaps itself

# The default: one round on two cores, its two busy processes there too.
soak default --runs 1 '^pass\.one$'
[ "$status" -eq 0 ] || fail "default: exit status $status when every run passed"
said default '^pass\.one +1/1$' "no row 'pass.one 1/1' in the passes table"
only test-cores "the test" "$first,$second"
only load-cores "the load" "$first,$second"
[ "$(wc -l <"$work/state/load-pids")" -eq 2 ] || fail "$(wc -l <"$work/state/load-pids") busy processes, not 2"

# Stopped while the second test sleeps (one round: the first has been
# counted by then): the finished run reported, the sleeping test and the
# load stopped. (Ctrl+C's SIGINT takes the same way, but a shell ignores it
# in the commands it starts in the background, as this one.)
rm -rf "$work/state"
mkdir "$work/state"
"$soak" --build-dir "$work/build" --out "$work/stopped" --runs 1 --load 1 '^(pass\.one|sleeper)$' >"$work/stopped.txt" 2>&1 &
for _ in $(seq 1200); do [ ! -s "$work/state/sleeper.pid" ] || break; sleep 0.1; done
kill -TERM "$!"
status=0
wait "$!" || status=$?
[ "$status" -eq 130 ] || fail "stopped: exit status $status, not 130"
said stopped '^soak: interrupted$' "no word of the interruption"
said stopped '^pass\.one +1/1$' "the run that finished is not reported"
said stopped '^sleeper +0/0$' "the interrupted run is counted"
while read -r pid; do
  ! kill -0 "$pid" 2>/dev/null || fail "process $pid still runs after the soak was stopped"
done < <(cat "$work/state/sleeper.pid" "$work/state/load-pids")

passed "PASS: scripts/soak.sh on the fake project"
