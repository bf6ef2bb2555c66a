#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The clang build that scripts/analyse.sh and scripts/fuzz.sh share: every
# source (the window, the tests, the benchmarks) with -Werror, and the fuzz
# targets, which tests/fuzz builds with the sanitizers. Configures BUILD_DIR
# with COMPILER and builds the TARGETs, or everything. The two scripts may
# run at once: the build's lock lets one of them configure and build at a
# time, and the second finds built what the first built.
#   scripts/clang-build.sh BUILD_DIR COMPILER [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
cxx=$2
shift 2
targets=()
for target in "$@"; do targets+=(--target "$target"); done

mkdir -p "$build"
exec 9>"$build/.clang-build.lock"
flock 9
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release -DBITVANE_WERROR=ON \
  -DBITVANE_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" "${targets[@]}"
