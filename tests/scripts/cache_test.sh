#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The machine cache's pruning (scripts/cache.sh): entries unused for a month
# go, unless another holds them or they are half-made; of a package's .debs
# only the newest version stays, Debian's order of versions deciding.
# Usage: cache_test.sh   (docs/ci.md, The caches)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
# shellcheck source=scripts/cache.sh
source "$here/../../scripts/cache.sh"

# Each case: an entry's name, how it is left, and whether it must stay.
cases=(
  "fresh@:@yes"
  "unused 40 days@touch -d '40 days ago' \"\$entry\"@no"
  "old folder, used lately@touch -d '40 days ago' \"\$entry\"; cache_used \"\$entry\"@yes"
  "new folder, last used 40 days ago@cache_used \"\$entry\"; touch -d '40 days ago' \"\$entry.used\"@no"
  "unused 40 days, held by another@touch -d '40 days ago' \"\$entry\"; exec {held}>\"\$entry.lock\"; flock \"\$held\"@yes"
  "half-made, 40 days old@entry=\$entry.new.123; mkdir \"\$entry\"; touch -d '40 days ago' \"\$entry\"@yes"
)
cache=$work/cache
mkdir -p "$cache"
for case in "${cases[@]}"; do
  IFS='@' read -r name how _ <<<"$case"
  entry=$cache/${name// /-}
  mkdir -p "$entry"
  echo payload >"$entry/file"
  eval "$how"
done
cache_prune "$cache"
for case in "${cases[@]}"; do
  IFS='@' read -r name how stays <<<"$case"
  entry=$cache/${name// /-}
  [[ $how != *'.new.'* ]] || entry=$entry.new.123
  if [ -d "$entry" ]; then kept=yes; else kept=no; fi
  expect "$name: whether it stays" "$kept" "$stays"
done

# .debs as apt names them: the epoch written %3a, ~ before the release, each
# architecture a package of its own.
debs=$work/debs
mkdir -p "$debs"
for deb in a_1.0-1_amd64 a_1.0-2_amd64 a_1%3a0.9-1_amd64 b_2.0~rc1_all b_2.0_all c_1.0_amd64 c_1.0_arm64 \
  libx-1_3.2+dfsg-1_amd64 libx-1_3.10+dfsg-1_amd64; do
  touch "$debs/$deb.deb"
done
debs_prune "$debs"
expect "the .debs left" "$(find "$debs" -name "*.deb" -printf "%f\n" | LC_ALL=C sort | tr '\n' ' ')" \
  "a_1%3a0.9-1_amd64.deb b_2.0_all.deb c_1.0_amd64.deb c_1.0_arm64.deb libx-1_3.10+dfsg-1_amd64.deb "

passed "PASS: cache pruning"
