#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of the current commit twice, in two fresh clones
# that differ in path, time, time zone, umask and locale; the two .debs must be
# byte-identical, and diffoscope shows where they are not.
#   scripts/repro-check.sh [work directory, default a new one under /tmp]  (KEEP=1 keeps them)
# More in docs/building.md (Reproducible).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh run test repro

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "repro-check: the tree has uncommitted changes; checking the commit $commit without them" >&2
fi

work=${1:-$(mktemp -d /tmp/bitvane-repro.XXXXXX)}
mkdir -p "$work"
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

# The tests and benchmarks stay out: the package holds neither, and the rest
# of the build is the one `make package` always makes.
flags="-DBUILD_TESTING=OFF -DBITVANE_BUILD_BENCH=OFF"

# build NAME CLONE-DIRECTORY UMASK TZ LOCALE
build() {
  local name=$1 dir=$2 mask=$3 zone=$4 locale=$5
  echo "== build $name: $dir, umask $mask, TZ=$zone, LC_ALL=$locale"
  mkdir -p "$(dirname "$dir")"
  (
    umask "$mask"
    git clone -q --no-hardlinks "$root" "$dir"
    git -C "$dir" checkout -q --detach "$commit"
    cd "$dir"
    env -u SOURCE_DATE_EPOCH TZ="$zone" LC_ALL="$locale" LANG="$locale" \
      make package CMAKE_FLAGS="$flags" >"$work/$name.log" 2>&1
  ) || {
    tail -n 40 "$work/$name.log" >&2
    echo "repro-check: build $name failed (log: $work/$name.log)" >&2
    exit 1
  }
  local debs=("$dir"/build/bitvane_*.deb)
  cp "${debs[0]}" "$work/$name.deb"
}

# The second build also runs minutes after the first.
build first "$work/a/bitvane" 022 UTC C
build second "$work/second-clone/at/a/longer/path/bitvane-copy" 002 Pacific/Kiritimati C.UTF-8

sha256sum "$work/first.deb" "$work/second.deb"
if cmp -s "$work/first.deb" "$work/second.deb"; then
  echo "repro-check: the two packages are identical"
  exit 0
fi

echo "repro-check: the two packages differ" >&2
if command -v diffoscope >/dev/null; then
  diffoscope --text - "$work/first.deb" "$work/second.deb" | head -n 300 >&2 || true
else
  echo "repro-check: install diffoscope (scripts/install-deps.sh repro does) to see where" >&2
fi
exit 1
