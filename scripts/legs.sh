# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# CI's leg driver, sourced by .ci/run: `leg NAME [--needs LEG]... -- COMMAND...`
# declares a leg, `run_legs` runs them all and prints the summary. Every leg
# runs, whatever another's verdict, unless a leg it needs did not pass; legs
# run side by side as the machine's cores and memory allow, one after another
# on two cores. Each leg's output goes to its own log, never to the terminal.
# More in docs/ci.md (The leg driver).

legs=()
declare -A leg_command=() leg_needs=() leg_verdict=() leg_start=() leg_seconds=() leg_pid_of=()

# leg NAME [--needs LEG]... -- COMMAND [ARG...]
leg() {
  local name=$1 needs=()
  shift
  while [ "$1" != -- ]; do
    case $1 in
      --needs) needs+=("$2") && shift 2 ;;
      *) echo "leg $name: unknown option $1" >&2 && return 2 ;;
    esac
  done
  shift
  legs+=("$name")
  leg_command[$name]=$(printf '%q ' "$@")
  leg_needs[$name]=${needs[*]}
  leg_verdict[$name]=waiting
}

# How many legs run at once: one for every four cores and every 4 GiB
# available, at least one (BITVANE_CI_SLOTS sets it). Each leg's builds and
# tests then take an equal share of the cores (JOBS).
leg_slots() {
  local cores memory
  cores=$(nproc)
  memory=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
  local slots=$((cores / 4))
  [ "$slots" -le $((memory / 4)) ] || slots=$((memory / 4))
  [ "$slots" -ge 1 ] || slots=1
  echo "${BITVANE_CI_SLOTS:-$slots}"
}

leg_minutes() { awk -v s="$1" 'BEGIN { printf "%.1f", s / 60 }'; }

leg_say() { printf '%s ci: %s\n' "$(date -u +%H:%M:%S)" "$*"; }

# A leg that cannot start because a leg it needs did not pass.
leg_blocked() {
  local need
  for need in ${leg_needs[$1]}; do
    case ${leg_verdict[$need]} in
      pass | waiting | running) ;;
      *) return 0 ;;
    esac
  done
  return 1
}

leg_ready() {
  local need
  for need in ${leg_needs[$1]}; do
    [ "${leg_verdict[$need]}" = pass ] || return 1
  done
}

leg_launch() {
  local name=$1 jobs=$2 log=$leg_logs/$1.log
  leg_verdict[$name]=running
  leg_start[$name]=$(date +%s)
  leg_say "$name: started: ${leg_command[$name]}(JOBS=$jobs)"
  # A session of its own, so that an interrupted run can end the leg with
  # everything it started.
  # The run's lock stays here: a daemon a leg leaves behind would hold it.
  JOBS=$jobs setsid bash -c "${leg_command[$name]}" </dev/null >"$log" 2>&1 {leg_lock}>&- &
  leg_pid_of[$!]=$name
}

leg_finish() {
  local pid=$1 status=$2 name=${leg_pid_of[$1]} log=$leg_logs/${leg_pid_of[$1]}.log
  unset "leg_pid_of[$pid]"
  leg_seconds[$name]=$(($(date +%s) - ${leg_start[$name]}))
  if [ "$status" -eq 0 ]; then
    leg_verdict[$name]=pass
    leg_say "$name: passed in $(leg_minutes "${leg_seconds[$name]}") min"
  else
    leg_verdict[$name]=FAIL
    # One writer prints, so that the failures of legs that ran together
    # never interleave.
    leg_say "$name: FAILED with status $status in $(leg_minutes "${leg_seconds[$name]}") min; the end of $log:"
    tail -n 80 "$log" | sed 's/^/    /'
  fi
}

leg_stop_all() {
  local pid
  for pid in "${!leg_pid_of[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}

# run_legs: runs every leg declared, prints the summary (kept in
# LEG_LOGS/summary.txt, by default build/ci/), and returns 1 when a leg did not pass.
run_legs() {
  leg_logs=${LEG_LOGS:-build/ci}
  local name need
  for name in "${legs[@]}"; do
    for need in ${leg_needs[$name]}; do
      [ -n "${leg_verdict[$need]:-}" ] || { echo "leg $name: needs $need, which is no leg" >&2; return 2; }
    done
  done
  # One run at a time in a checkout: another's legs would build in the same folders.
  mkdir -p "$(dirname "$leg_logs")"
  exec {leg_lock}>"$leg_logs.lock"
  flock -n "$leg_lock" || { echo "ci: another run is using $leg_logs" >&2; return 1; }
  rm -rf "$leg_logs"
  mkdir -p "$leg_logs"
  leg_logs=$(realpath "$leg_logs")
  local slots jobs running=0 pid status run_start
  slots=$(leg_slots)
  jobs=$(($(nproc) / slots))
  [ "$jobs" -ge 1 ] || jobs=1
  run_start=$(date +%s)
  leg_say "${#legs[@]} legs, $slots at a time on $(nproc) cores, logs in $leg_logs"
  # The legs run in sessions of their own, which a hang-up would not reach.
  trap 'leg_stop_all; exit 130' INT
  trap 'leg_stop_all; exit 143' TERM
  trap 'leg_stop_all; exit 129' HUP
  while :; do
    for name in "${legs[@]}"; do
      [ "${leg_verdict[$name]}" = waiting ] || continue
      if leg_blocked "$name"; then
        leg_verdict[$name]=skipped
        leg_say "$name: skipped, as a leg it needs (${leg_needs[$name]}) did not pass"
      elif [ "$running" -lt "$slots" ] && leg_ready "$name"; then
        leg_launch "$name" "$jobs"
        running=$((running + 1))
      fi
    done
    [ "$running" -gt 0 ] || break
    status=0
    wait -n -p pid "${!leg_pid_of[@]}" || status=$?
    leg_finish "$pid" "$status"
    running=$((running - 1))
  done
  trap - INT TERM HUP

  local failed=0
  for name in "${legs[@]}"; do
    [ "${leg_verdict[$name]}" = pass ] || failed=$((failed + 1))
  done
  {
    printf '%-14s %-8s %8s  %s\n' leg verdict minutes log
    for name in "${legs[@]}"; do
      local minutes=-
      [ -z "${leg_seconds[$name]:-}" ] || minutes=$(leg_minutes "${leg_seconds[$name]}")
      printf '%-14s %-8s %8s  %s\n' "$name" "${leg_verdict[$name]}" "$minutes" "$leg_logs/$name.log"
    done
    printf '%-14s %-8s %8s  on %s cores, %s at a time\n' all "$([ "$failed" -eq 0 ] && echo pass || echo FAIL)" \
      "$(leg_minutes $(($(date +%s) - run_start)))" "$(nproc)" "$slots"
  } | tee "$leg_logs/summary.txt"
  [ "$failed" -eq 0 ]
}
