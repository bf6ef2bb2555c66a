#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the whole test suite with gcc's ASan (LSan included) and UBSan in
# build-asan and runs it; any report fails the run.
#   scripts/sanitize.sh [extra ctest arguments]
# More in docs/testing.md (Sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run test
jobs=${JOBS:-$(nproc)}

build="build-asan"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DBITVANE_WERROR=OFF -DBITVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs"

supp="$PWD/tests/sanitizers/lsan.supp"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j"$jobs" "$@"
