#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and sanitizers in build-clang (the
# clang build scripts/analyse.sh uses too, scripts/clang-build.sh) and runs
# each for a bounded time from the seed corpus; fails on any crash, leak,
# sanitizer report or disagreement with the reference.
#   scripts/fuzz.sh [seconds per target, default 60]
# More in docs/testing.md (Fuzzing) and tests/fuzz/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build="build-clang"
cxx=${FUZZ_CXX:-clang++}
scripts/install-deps.sh run test fuzz
command -v "$cxx" >/dev/null || { echo "fuzz.sh: $cxx not found (scripts/install-deps.sh fuzz installs it)" >&2; exit 1; }

# Only the fuzz targets and what they link (tests/fuzz/CMakeLists.txt
# instruments them); scripts/analyse.sh builds the rest.
scripts/clang-build.sh "$build" "$cxx" fuzz_parser fuzz_panel

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1

run() {
  local target=$1 max_len=$2
  shift 2
  local work="$build/corpus/$target" artifacts="$build/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  echo "== $target: ${seconds}s"
  # New inputs go to the work corpus; the seeds in the tree stay as they are.
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$@" "$work" "tests/fuzz/corpus/$target" \
    >"$build/$target.log" 2>&1 || {
    tail -n 60 "$build/$target.log" >&2
    echo "fuzz.sh: $target failed; the input is in $artifacts" >&2
    return 1
  }
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' "$build/$target.log"
}

run fuzz_parser 128 -dict=tests/fuzz/fuzz_parser.dict
run fuzz_panel 2048
