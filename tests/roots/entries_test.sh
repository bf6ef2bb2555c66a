#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The machine's cached roots (scripts/roots.sh): an entry stored whole is found
# complete, and each way one can be left half-written or damaged is found.
# More in docs/ci.md (The private roots).
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export BITVANE_CACHE_DIR=$work/cache
root_tag=entries-test
root_dir=$work/leg
# shellcheck source=scripts/roots.sh
source scripts/roots.sh

# shellcheck source=tests/support/checks.sh
source tests/support/checks.sh

# A small root: some files, one installed package, and a .deb apt left behind.
root=$work/root
mkdir -p "$root/etc" "$root/var/lib/dpkg" "$root/var/cache/apt/archives"
head -c 100000 /dev/urandom >"$root/etc/payload"
printf 'Package: base-files\nStatus: install ok installed\nMaintainer: m\nArchitecture: all\nVersion: 13.8\nDescription: d\n\n' \
  >"$root/var/lib/dpkg/status"
echo deb >"$root/var/cache/apt/archives/base-files_13.8_all.deb"
key=$'root base\nsuite trixie\npackages ca-certificates'
entry=$work/cache/roots/base-test

# Each case: its name, then what is done to a freshly stored entry, then
# whether the entry must still be found complete.
cases=(
  "stored whole@:@yes"
  "no key (the store stopped before it)@rm \"\$entry/key\"@no"
  "no manifest@rm \"\$entry/manifest\"@no"
  "another key@echo 'root base' >\"\$entry/key\"@no"
  "tarball truncated@truncate -s -1024 \"\$entry/root.tar\"@no"
  "tarball altered, same size@printf X | dd of=\"\$entry/root.tar\" bs=1 seek=2000 conv=notrunc status=none@no"
  "no recorded size and checksum@rm \"\$entry/root.tar.sum\"@no"
)
for case in "${cases[@]}"; do
  IFS='@' read -r name damage complete <<<"$case"
  store_root "$entry" "$root" "$key"
  eval "$damage"
  if entry_copy "$entry" "$key" "$work/copy"; then verdict=yes; else verdict=no; fi
  [ "$verdict" = "$complete" ] || fail "$name: found complete: $verdict, expected $complete"
  [ "$verdict" = no ] || cmp -s "$root/etc/payload" "$work/copy/etc/payload" || fail "$name: the copy differs from the root"
done

# What is stored: the manifest lists the installed package, the tarball
# holds the root but not apt's downloads, and only the entry is left.
store_root "$entry" "$root" "$key"
grep -qx 'base-files:all 13.8' "$entry/manifest" || fail "manifest: $(cat "$entry/manifest")"
# The listing is read from a file: grep -q ending at its first match would
# end tar with SIGPIPE, which pipefail counts as a failure.
tar -tf "$entry/root.tar" >"$work/listing"
grep -qx './etc/payload' "$work/listing" || fail "the tarball lacks etc/payload"
! grep -q '\.deb$' "$work/listing" || fail "the tarball holds apt's .debs"
[ "$(find "$work/cache/roots" -mindepth 1 -maxdepth 1 | wc -l)" -eq 1 ] || fail "more than the entry left in roots/"

passed "PASS: root cache entries"
