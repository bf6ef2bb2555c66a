#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How many packages, and how many megabytes to download, each package set of
# scripts/install-deps.sh brings to a fresh minimal Debian root (git and make
# only) of each release, simulated by apt; as root. docs/building.md keeps the
# counts.
#   scripts/count-deps.sh [SUITE...]   default: bookworm trixie
# shellcheck disable=SC2016 # the script run inside the root expands its own variables
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "count-deps: run as root (it builds and enters root file systems)" >&2; exit 1; }

# What a command installs: make run, make test, and the CI scripts' sets;
# each as its name and its packages.
combinations=("run" "run test" "run test fuzz" "run test analyse" "run test repro")
plans=()
for combination in "${combinations[@]}"; do
  # shellcheck disable=SC2086 # a combination is a list of set names
  plans+=("$combination" "$(scripts/install-deps.sh --list $combination | tr '\n' ' ')")
done

[ $# -gt 0 ] || set -- bookworm trixie
for suite in "$@"; do
  root_tag=count-deps-$suite
  root_dir=$PWD/build/count-deps/$suite
  root_suite=$suite
  # shellcheck source=scripts/roots.sh
  source scripts/roots.sh
  base_root --include=git,make
  fresh_root "$root_dir/root"
  # apt simulates without downloading: an Inst line a package, and the URIs
  # (with their sizes) of the archives that a real run would fetch.
  in_root "$root_dir/root" 'apt-get update -qq
while [ $# -gt 0 ]; do
  combination=$1 names=$2
  shift 2
  count=$(apt-get install -s --no-install-recommends $names | grep -c "^Inst ")
  bytes=$(apt-get install --print-uris -qq --no-install-recommends $names | awk "{ sum += \$3 } END { print sum + 0 }")
  printf "%s\t%s\t%d packages\t%d MB\n" "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$combination" "$count" $((bytes / 1000000))
done' "${plans[@]}" 2>"$root_dir/logs/count.log"
  remove_root "$root_dir/root"
done
