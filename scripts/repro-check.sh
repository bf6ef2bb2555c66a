#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds each package of the current commit twice, from two clones that
# differ in path, time, time zone, umask and locale; every package must be
# byte-identical, and diffoscope's report on one that is not is kept in
# build/repro-check/. Packages: deb (the source package and the binary ones
# that scripts/sbuild.sh makes of it for RELEASE and this machine's
# architecture), arm64 (the same, cross-built), windows.
#   scripts/repro-check.sh [--built] [--release RELEASE] [--all | --package NAME]... [WORK]
# RELEASE: a Debian code name, by default this machine's. --built: the first
# build is the checkout's own, the packages its build folders hold (CI's legs
# made them) or its scripts make; only the second is a clone. WORK, an empty
# folder, is kept; by default one under /tmp, removed unless KEEP=1. JOBS:
# each build's parallelism. More in docs/building.md (Reproducible).
set -euo pipefail
here=$PWD
cd "$(dirname "$0")/.."
root=$PWD

all=(deb arm64 windows)
chosen=()
work='' built=''
# shellcheck source=/dev/null
host=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
release=$host
while [ $# -gt 0 ]; do
  case $1 in
    --all) chosen=("${all[@]}") ;;
    --built) built=1 ;;
    --release) release=${2:?--release needs a Debian code name}; shift ;;
    --package)
      if [[ " ${all[*]} " != *" ${2:-} "* ]]; then
        echo "repro-check: no such package: ${2:-} (${all[*]})" >&2
        exit 2
      fi
      chosen+=("$2")
      shift
      ;;
    -*)
      echo "usage: $0 [--built] [--release RELEASE] [--all | --package NAME]... [work directory]" >&2
      exit 2
      ;;
    *) work=$(cd "$here" && realpath -m "$1") ;;
  esac
  shift
done
[ ${#chosen[@]} -gt 0 ] || chosen=("${all[@]}")
mapfile -t chosen < <(printf '%s\n' "${chosen[@]}" | awk '!seen[$0]++')

# Each package's command and files. The Debian ones' build path, in sbuild's
# root, is new on every build; sbuild drops the time zone there and
# dpkg-buildpackage sets the umask, and the locale goes in. The deb entry
# holds the source package too: both builds must make the same.
arch=$(dpkg --print-architecture)
deb=build/deb/$release-$arch arm=build/deb/$release-arm64
declare -A command files
command[deb]="scripts/sbuild.sh --no-autopkgtest $release"
files[deb]="$deb/bitvane_*.dsc $deb/bitvane_*.orig.tar.gz $deb/bitvane_*.debian.tar.xz"
files[deb]+=" $deb/bitvane_*.deb $deb/bitvane-dbgsym_*.deb"
command[arm64]="scripts/sbuild.sh --no-autopkgtest $release arm64"
files[arm64]="$arm/bitvane_*_arm64.deb $arm/bitvane-dbgsym_*_arm64.deb"
command[windows]='make windows-package'
files[windows]='build-windows/bitvane-*-win64.exe build-windows/bitvane-*-win64.zip'

scripts/install-deps.sh repro

commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  if [ -n "$built" ]; then
    echo "repro-check: the tree has uncommitted changes, which the checkout's own packages would hold" >&2
    exit 2
  fi
  echo "repro-check: the tree has uncommitted changes; checking the commit $commit without them" >&2
fi

# A work folder named is kept; the clones go into it, which must be empty.
if [ -n "$work" ]; then
  mkdir -p "$work"
  [ -z "$(ls -A "$work")" ] || { echo "repro-check: $work is not empty" >&2; exit 2; }
else
  work=$(mktemp -d /tmp/bitvane-repro.XXXXXX)
  [ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
fi
reports=$root/build/repro-check
rm -rf "$reports"

# The Windows build leaves out the tests and benchmarks: no package holds
# them, and the rest of it is the one its target always makes. The clones
# compile every source: a hit in ccache would hand the second the first
# one's objects. (sbuild's roots have no ccache.)
flags="-DBUILD_TESTING=OFF -DBITVANE_BUILD_BENCH=OFF -DBITVANE_CCACHE=OFF"
# shellcheck source=scripts/windows-qt.sh
source scripts/windows-qt.sh

# windows_in_debian13 PATH UMASK TZ LOCALE: make windows-package in the Debian
# 13 root, in a clone at PATH under the root's home (the root's own clone is
# ~/bitvane); the packages go to ~/bitvane/build-windows/, which comes back to
# the clone here.
# shellcheck disable=SC2016 # the script run in the root expands its own variables
windows_in_debian13() {
  scripts/debian13-windows.sh bash -euo pipefail -c 'umask "$2"
clone=~/$1
mkdir -p "$(dirname "$clone")"
git clone -q ~/bitvane "$clone"
ln -s ~/shared "$(dirname "$clone")/shared"
cd "$clone"
env TZ="$3" LC_ALL="$4" LANG="$4" WINDOWS_CMAKE_FLAGS="$5" make windows-package
mkdir -p ~/bitvane/build-windows
cp build-windows/bitvane-*-win64.exe build-windows/bitvane-*-win64.zip ~/bitvane/build-windows/' windows "$@" "$flags"
}

# gather NAME DIR: each chosen package that the clone or checkout DIR holds,
# copied to WORK/NAME/; fails on one it lacks.
gather() {
  local package pattern patterns found
  for package in "${chosen[@]}"; do
    read -ra patterns <<<"${files[$package]}"
    for pattern in "${patterns[@]}"; do
      # shellcheck disable=SC2206 # a glob in the clone
      found=("$2"/$pattern)
      [ -f "${found[0]}" ] || { echo "repro-check: build $1 made no $pattern" >&2; exit 1; }
      cp "${found[@]}" "$work/$1/"
    done
  done
}

# build_here: the first build, the checkout's own: each chosen package its
# build folders lack is made here by its command, as configured; those they
# hold are taken as they are.
build_here() {
  local package pattern patterns found
  echo "== build first: the checkout's own packages ($root), ${chosen[*]}"
  mkdir -p "$work/first"
  for package in "${chosen[@]}"; do
    read -ra patterns <<<"${files[$package]}"
    for pattern in "${patterns[@]}"; do
      # shellcheck disable=SC2206 # a glob in the checkout
      found=($pattern)
      [ -f "${found[0]}" ] && continue
      echo "== build first: ${command[$package]}"
      # shellcheck disable=SC2086 # the command's words
      ${command[$package]} >>"$work/first.log" 2>&1 || {
        tail -n 40 "$work/first.log" >&2
        echo "repro-check: build first failed (log: $work/first.log)" >&2
        exit 1
      }
      break
    done
  done
  gather first "$root"
}

# build NAME CLONE-DIRECTORY UMASK TZ LOCALE: the chosen packages in a new
# clone; each package made is copied to WORK/NAME/.
build() {
  local name=$1 dir=$2 mask=$3 zone=$4 locale=$5 package
  echo "== build $name: $dir, umask $mask, TZ=$zone, LC_ALL=$locale, ${chosen[*]}"
  mkdir -p "$(dirname "$dir")" "$work/$name"
  (
    umask "$mask"
    git clone -q --no-hardlinks "$root" "$dir"
    git -C "$dir" checkout -q --detach "$commit"
    windows_qt_beside "$dir"
    cd "$dir"
    unset SOURCE_DATE_EPOCH
    export TZ="$zone" LC_ALL="$locale" LANG="$locale"
    for package in "${chosen[@]}"; do
      if [ "$package" != windows ]; then
        # shellcheck disable=SC2086 # the command's words
        ${command[$package]}
      elif [ "$host" = bookworm ]; then
        windows_in_debian13 "${dir#"$work"/}" "$mask" "$zone" "$locale"
      else
        make windows-package WINDOWS_CMAKE_FLAGS="$flags"
      fi
    done
  ) >"$work/$name.log" 2>&1 || {
    tail -n 40 "$work/$name.log" >&2
    echo "repro-check: build $name failed (log: $work/$name.log)" >&2
    exit 1
  }
  gather "$name" "$dir"
}

# The second build also runs minutes after the first.
if [ -n "$built" ]; then
  build_here
else
  build first "$work/a/bitvane" 022 UTC C
fi
build second "$work/second-clone/at/a/longer/path/bitvane-copy" 002 Pacific/Kiritimati C.UTF-8

differ=0
for first in "$work"/first/*; do
  file=$(basename "$first")
  second=$work/second/$file
  if [ ! -f "$second" ]; then
    echo "repro-check: $file: only the first build made it" >&2
    differ=$((differ + 1))
    continue
  fi
  sha256sum "$first" "$second"
  if cmp -s "$first" "$second"; then
    echo "repro-check: $file: the two are identical"
    continue
  fi
  differ=$((differ + 1))
  echo "repro-check: $file: the two differ" >&2
  if command -v diffoscope >/dev/null; then
    mkdir -p "$reports"
    diffoscope --text "$reports/$file.diffoscope.txt" "$first" "$second" || true
    head -n 300 "$reports/$file.diffoscope.txt" >&2
    echo "repro-check: diffoscope's report: $reports/$file.diffoscope.txt" >&2
  else
    echo "repro-check: install diffoscope (scripts/install-deps.sh repro does) to see where" >&2
  fi
done
for second in "$work"/second/*; do
  [ -f "$work/first/$(basename "$second")" ] || {
    echo "repro-check: $(basename "$second"): only the second build made it" >&2
    differ=$((differ + 1))
  }
done
if [ "$differ" -gt 0 ]; then
  echo "repro-check: $differ of the packages differ (${chosen[*]})" >&2
  exit 1
fi
echo "repro-check: every package is identical in the two builds (${chosen[*]})"
