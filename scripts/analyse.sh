#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything (window, tests, benchmarks, fuzz targets) with clang and
# -Werror in build-clang, then runs clang-tidy and clazy over every source of
# the project; fails on any finding.
#   scripts/analyse.sh [build directory, default build-clang]
# More in docs/testing.md (Analysers).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-clang}
cxx=${ANALYSE_CXX:-clang++}
jobs=$(nproc)
scripts/install-deps.sh run test analyse
for tool in "$cxx" clang-tidy clazy-standalone python3; do
  command -v "$tool" >/dev/null || { echo "analyse.sh: $tool not found (scripts/install-deps.sh analyse installs it)" >&2; exit 1; }
done

# Qt's analyser: level1 and the listed checks of the higher levels and the
# manual set. qstring-allocations stays out of the tests, where a string's
# allocation costs nothing that matters. non-pod-global-static and qstring-ref
# are level1 checks left out: the first flags every constant table of
# QStrings, the second Qt 5's QStringRef, which Qt 6 has no more.
clazy_checks=level1,no-non-pod-global-static,no-qstring-ref,base-class-event,function-args-by-ref
clazy_checks+=,global-const-char-pointer,implicit-casts,missing-qobject-macro,missing-typeinfo
clazy_checks+=,old-style-connect,rule-of-three,static-pmf,virtual-call-ctor
clazy_product_checks=$clazy_checks,qstring-allocations

seconds() { echo $(($(date +%s) - $1)); }

start=$(date +%s)
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release -DBITVANE_WERROR=ON \
  -DBITVANE_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" -j"$jobs"
echo "analyse.sh: clang build in $(seconds "$start") s"

# The project's own sources in the compile database: none of the build
# directory's (moc output, the decoded icon).
mapfile -t sources < <(python3 - "$build/compile_commands.json" "$root" <<'EOF'
import json, os, sys
root = os.path.realpath(sys.argv[2])
dirs = tuple(os.path.join(root, d) + os.sep for d in ("core", "ui", "bench", "tests"))
files = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(open(sys.argv[1]))}
print("\n".join(sorted(f for f in files if f.startswith(dirs))))
EOF
)
[ ${#sources[@]} -gt 0 ] || { echo "analyse.sh: no sources in $build/compile_commands.json" >&2; exit 1; }

# Headers count when they are the project's own: not Qt's, not moc's output.
escaped=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
headers="^$escaped/(core|ui|bench|tests)/.*\\.h\$"

out=$build/analyse
rm -rf "$out"
mkdir -p "$out/clang-tidy" "$out/clazy"
export build headers out root clazy_checks clazy_product_checks

# One source: its findings go to a file named after it; the exit status
# says whether there were any.
tidy_one() {
  local log
  log="$out/clang-tidy/$(echo "${1#"$root"/}" | tr / _).log"
  clang-tidy -p "$build" --quiet --header-filter="$headers" "$1" >"$log" 2>&1 || {
    cat "$log"
    return 1
  }
}
clazy_one() {
  local checks=$clazy_product_checks
  case $1 in "$root"/tests/*) checks=$clazy_checks ;; esac
  local log
  log="$out/clazy/$(echo "${1#"$root"/}" | tr / _).log"
  clazy-standalone -p "$build" --checks="$checks" --header-filter="$headers" "$1" >"$log" 2>&1 || true
  if grep -qE '(warning|error):' "$log"; then
    cat "$log"
    return 1
  fi
}
export -f tidy_one clazy_one

# The functions run in a shell of their own for each source, which expands $1.
status=0
start=$(date +%s)
# shellcheck disable=SC2016
printf '%s\n' "${sources[@]}" | xargs -r -P "$jobs" -I{} bash -c 'clazy_one "$1"' _ {} || status=1
echo "analyse.sh: clazy over ${#sources[@]} sources in $(seconds "$start") s"
start=$(date +%s)
# shellcheck disable=SC2016
printf '%s\n' "${sources[@]}" | xargs -r -P "$jobs" -I{} bash -c 'tidy_one "$1"' _ {} || status=1
echo "analyse.sh: clang-tidy over ${#sources[@]} sources in $(seconds "$start") s"

if [ $status -ne 0 ]; then
  echo "analyse.sh: the analysers found the problems above (logs in $out)" >&2
  exit 1
fi
echo "analyse.sh: clang-tidy and clazy found nothing"
