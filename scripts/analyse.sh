#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything (window, tests, benchmarks, fuzz targets) with clang and
# -Werror in build-clang (scripts/clang-build.sh, shared with scripts/fuzz.sh),
# then runs clang-tidy and clazy over every source of the project on JOBS
# cores; fails on any finding. A source found clean is not analysed again
# while its input is the same (the cache folder's analyse/).
#   scripts/analyse.sh [build directory, default build-clang]
# ANALYSE_TIDY_PROFILE=DIR stores clang-tidy's time per check and source in DIR.
# More in docs/testing.md (Analysers).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-clang}
cxx=${ANALYSE_CXX:-clang++}
jobs=${JOBS:-$(nproc)}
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
JOBS=$jobs scripts/clang-build.sh "$build" "$cxx"
echo "analyse.sh: clang build in $(seconds "$start") s"

out=$build/analyse
rm -rf "$out"
mkdir -p "$out/clang-tidy" "$out/clazy"

# The project's own sources in the compile database: none of the build
# directory's (moc output, the decoded icon). The analysers read a copy of
# it, $out/compile_commands.json, without the second compiles of the core, its
# tests and the test support: the fuzz targets' (instrumented) and the other
# signedness of char's. Each is otherwise the same code as its plain compile,
# which stays, and clang-tidy would analyse a source once for every entry.
mapfile -t sources < <(python3 - "$build/compile_commands.json" "$root" "$out/compile_commands.json" <<'EOF'
import json, os, sys
root = os.path.realpath(sys.argv[2])
dirs = tuple(os.path.join(root, d) + os.sep for d in ("core", "ui", "bench", "tests"))
entries = json.load(open(sys.argv[1]))
def path(e):
    return os.path.realpath(os.path.join(e["directory"], e["file"]))
def second_compile(e):
    flags = e.get("arguments") or e.get("command", "").split()
    return any(f in ("-funsigned-char", "-fsigned-char") or "fuzzer-no-link" in f for f in flags)
plain = {path(e) for e in entries if not second_compile(e)}
entries = [e for e in entries if not (second_compile(e) and path(e) in plain)]
json.dump(entries, open(sys.argv[3], "w"), indent=1)
print("\n".join(sorted({path(e) for e in entries if path(e).startswith(dirs)})))
EOF
)
[ ${#sources[@]} -gt 0 ] || { echo "analyse.sh: no sources in $build/compile_commands.json" >&2; exit 1; }

# Headers count when they are the project's own: not Qt's, not moc's output.
escaped=$(printf '%s' "$root" | sed 's/[][\.*^$+?(){}|]/\\&/g')
header_files='/(core|ui|bench|tests)/.*\.h$'
headers="^$escaped$header_files"

# The cache folder, or none where it cannot be made (a user who is not root
# falls back to ~/.cache/bitvane): then every source is analysed.
cache=
for dir in "${BITVANE_CACHE_DIR:-/var/cache/bitvane}/analyse" "${HOME:-/nonexistent}/.cache/bitvane/analyse"; do
  if mkdir -p "$dir" 2>/dev/null && [ -w "$dir" ]; then
    cache=$dir
    break
  fi
done
if [ -n "$cache" ]; then
  # Verdicts not used for a month go; a hit renews its entry's time.
  find "$cache" -maxdepth 1 -type f -mtime +30 -delete 2>/dev/null || true
else
  echo "analyse.sh: no cache folder can be made: every source is analysed" >&2
fi

tidy_profile=
[ -z "${ANALYSE_TIDY_PROFILE:-}" ] || tidy_profile=$(mkdir -p "$ANALYSE_TIDY_PROFILE" && realpath "$ANALYSE_TIDY_PROFILE")

# Each source's two keys, "TIDY_KEY CLAZY_KEY SOURCE" a line, in $out/keys.
start=$(date +%s)
{
  clang-tidy --version | grep -i version
  clazy-standalone --version
  cat .clang-tidy
  find core ui bench tests -name .clang-tidy | sort | xargs -r cat
  cat scripts/analyse.sh scripts/analyse-keys.py
} >"$out/tools"
scripts/analyse-keys.py "$build" "$root" "$out/tools" "$jobs" "$clazy_checks" "$clazy_product_checks" \
  "$header_files" "$out/compile_commands.json" "${sources[@]}" >"$out/keys"
echo "analyse.sh: the keys of ${#sources[@]} sources in $(seconds "$start") s"
export build headers out root cache tidy_profile clazy_checks clazy_product_checks

# A clean verdict in the cache: the entry names its own key (a broken or
# half-written one does not, and is made again).
cached_clean() {
  [ -n "$cache" ] && [ "$(cat "$cache/$1" 2>/dev/null)" = "clean $1" ] && touch "$cache/$1"
}
# store_clean KEY: the verdict written whole under another name, then renamed.
store_clean() {
  [ -n "$cache" ] || return 0
  local tmp
  tmp=$(mktemp "$cache/.new.XXXXXX") || return 0
  if ! { printf 'clean %s\n' "$1" >"$tmp" && mv -f "$tmp" "$cache/$1"; }; then
    rm -f "$tmp"
  fi
}
# analysed TOOL KEY SOURCE COMMAND...: the cached verdict, or COMMAND run (its
# output to the source's log) and a clean result kept. Two runs that reach
# the same key at once analyse it once: the second waits on its lock.
analysed() {
  local tool=$1 key=$2 source=$3
  shift 3
  local log
  log="$out/$tool/$(echo "${source#"$root"/}" | tr / _).log"
  if cached_clean "$key"; then
    echo "cached: clean" >"$log"
    return 0
  fi
  if [ -n "$cache" ]; then
    local lock
    if exec {lock}>"$cache/$key.lock"; then
      flock "$lock"
    fi
    if cached_clean "$key"; then
      echo "cached: clean" >"$log"
      return 0
    fi
  fi
  if ! "$@" "$source" >"$log" 2>&1 || grep -qE '(warning|error):' "$log"; then
    cat "$log"
    return 1
  fi
  store_clean "$key"
}

# One line of $out/keys: its findings go to a file named after the source;
# the exit status says whether there were any.
tidy_one() {
  local tidy_key clazy_key source profile=()
  read -r tidy_key clazy_key source <<<"$1"
  [ -z "$tidy_profile" ] || profile=(--enable-check-profile "--store-check-profile=$tidy_profile")
  analysed clang-tidy "$tidy_key" "$source" clang-tidy -p "$out" --quiet --header-filter="$headers" "${profile[@]}"
}
clazy_one() {
  local tidy_key clazy_key source checks=$clazy_product_checks
  read -r tidy_key clazy_key source <<<"$1"
  case $source in "$root"/tests/*) checks=$clazy_checks ;; esac
  # clazy-standalone's status says nothing: its output does.
  analysed clazy "$clazy_key" "$source" clazy_run --checks="$checks"
}
clazy_run() {
  clazy-standalone -p "$out" --header-filter="$headers" "$@" || true
}
export -f cached_clean store_clean analysed tidy_one clazy_one clazy_run

# The functions run in a shell of their own for each source, which expands $1.
status=0
from_cache() { grep -c '^cached: clean$' "$out/$1"/*.log 2>/dev/null | awk -F: '{n += $2} END {print n + 0}'; }
start=$(date +%s)
# shellcheck disable=SC2016
xargs -r -d '\n' -P "$jobs" -I{} bash -c 'clazy_one "$1"' _ {} <"$out/keys" || status=1
echo "analyse.sh: clazy over ${#sources[@]} sources ($(from_cache clazy) clean in the cache) in $(seconds "$start") s"
start=$(date +%s)
# shellcheck disable=SC2016
xargs -r -d '\n' -P "$jobs" -I{} bash -c 'tidy_one "$1"' _ {} <"$out/keys" || status=1
echo "analyse.sh: clang-tidy over ${#sources[@]} sources ($(from_cache clang-tidy) clean in the cache) in $(seconds "$start") s"

if [ $status -ne 0 ]; then
  echo "analyse.sh: the analysers found the problems above (logs in $out)" >&2
  exit 1
fi
echo "analyse.sh: clang-tidy and clazy found nothing"
