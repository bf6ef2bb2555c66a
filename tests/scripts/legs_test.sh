#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI's leg driver (scripts/legs.sh) on small legs: every leg runs after one
# fails, a leg whose need failed is skipped, each leg's output stays in its
# own log, the summary and exit status, and legs side by side only when the
# driver has the slots for them.
# Usage: legs_test.sh   (docs/ci.md, The leg driver)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"

# run_ci SLOTS: a run of five legs with SLOTS at a time, its output in
# work/SLOTS.out and its status in work/SLOTS.status. Each leg notes when it
# starts and ends in work/SLOTS.times.
run_ci() {
  local times=$work/$1.times
  (
    # shellcheck source=scripts/legs.sh
    source "$here/../../scripts/legs.sh"
    note="echo \$(date +%s.%N) \$0 >>$times"
    leg slow -- bash -c "$note start; for i in \$(seq 50); do echo slow line \$i; done; sleep 1; $note end" slow
    leg broken -- bash -c "$note start; echo broken says why; sleep 0.5; $note end; exit 3" broken
    leg after-broken --needs broken -- bash -c "$note start; echo ran" after-broken
    leg after-slow --needs slow -- bash -c "$note start; echo after slow ran with JOBS=\$JOBS; $note end" after-slow
    leg quick -- bash -c "$note start; echo quick; $note end" quick
    LEG_LOGS=$work/logs-$1 BITVANE_CI_SLOTS=$1 run_legs
  ) >"$work/$1.out" 2>&1 && echo 0 >"$work/$1.status" || echo $? >"$work/$1.status"
}

for slots in 1 3; do
  run_ci "$slots"
  out=$work/$slots.out logs=$work/logs-$slots
  expect "$slots slots: the exit status with a failed leg" "$(cat "$work/$slots.status")" 1
  expect "$slots slots: legs that ran" "$(awk '{print $2}' "$work/$slots.times" | sort -u | tr '\n' ' ')" \
    "after-slow broken quick slow "
  expect "$slots slots: the leg after the failed one" "$(grep -c '^after-broken  *skipped' "$logs/summary.txt")" 1
  expect "$slots slots: the verdicts" "$(awk 'NR > 1 && $1 != "all" {print $1 "=" $2}' "$logs/summary.txt" | tr '\n' ' ')" \
    "slow=pass broken=FAIL after-broken=skipped after-slow=pass quick=pass "
  expect "$slots slots: the summary's last line" "$(tail -n1 "$logs/summary.txt" | awk '{print $1, $2}')" "all FAIL"
  expect "$slots slots: the summary printed as kept" "$(tail -n 7 "$out")" "$(cat "$logs/summary.txt")"
  expect "$slots slots: a passing leg's output only in its log" "$(grep -c 'slow line' "$out" || true) $(grep -c 'slow line' "$logs/slow.log")" "0 50"
  expect "$slots slots: the failed leg's log shown" "$(grep -c '^    broken says why$' "$out")" 1
done

# overlapped TIMES: how many legs started before another had ended.
overlapped() {
  awk '$3 == "start" { start[$2] = $1 } $3 == "end" { end[$2] = $1 }
       END { n = 0; for (a in start) for (b in end) if (a != b && start[a] < end[b] && start[a] > start[b]) n++; print n }' "$1"
}
expect "1 slot: legs one after another" "$(overlapped "$work/1.times")" 0
expect "3 slots: legs side by side" "$([ "$(overlapped "$work/3.times")" -gt 0 ] && echo yes)" yes
expect "3 slots: a leg's share of the cores" "$(grep -o 'JOBS=[0-9]*' "$work/logs-3/after-slow.log")" "JOBS=$(($(nproc) / 3 > 0 ? $(nproc) / 3 : 1))"

# Refusals before any leg starts: a leg that needs no leg, and a second run
# in the same place while the first is running.
refused() {
  (
    # shellcheck source=scripts/legs.sh
    source "$here/../../scripts/legs.sh"
    leg first -- touch "$work/ran"
    leg second --needs "$1" -- true
    LEG_LOGS=$work/logs-refused run_legs
  ) >"$work/refused.out" 2>&1 && echo 0 || echo $?
}
rm -f "$work/ran"
expect "a need that is no leg: the status" "$(refused frist)" 2
expect "a need that is no leg: said" "$(grep -c 'needs frist, which is no leg' "$work/refused.out")" 1
exec {held}>"$work/logs-refused.lock"
flock "$held"
expect "a second run at once: the status" "$(refused first)" 1
exec {held}>&-
expect "a refused run started no leg" "$([ -e "$work/ran" ] && echo ran || echo none)" none
expect "the run once the first has ended" "$(refused first)" 0

passed "PASS: the leg driver"
