#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make release`: every package of the current commit (the source tarball,
# the Debian 12 and 13 .debs for amd64 and arm64, the Windows installer and
# .zip), each built by its own target, with SBOMs, release notes and
# SHA256SUMS, in dist/<version>/. Runs as root, from a fresh clone of HEAD.
#   scripts/release.sh        (JOBS: each build's parallelism; KEEP=1 keeps build-release/)
# More in docs/building.md (Release).
# shellcheck disable=SC2016 # the scripts run inside a root expand their own variables
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
[ "$(id -u)" -eq 0 ] || { echo "release: run as root (it builds and enters root file systems)" >&2; exit 1; }

# shellcheck source=/dev/null
host_release=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
case $host_release in
  debian:12) other_suite=trixie ;;
  debian:13) other_suite=bookworm ;;
  *)
    echo "release: builds on Debian 12 or 13, not on $host_release" >&2
    exit 1
    ;;
esac

version=$(sed -n 's/^project(Bitvane VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt's project()" >&2; exit 1; }
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the tree has uncommitted changes; releasing the commit $commit without them" >&2
fi
jobs=${JOBS:-$(nproc)}
# The tests and benchmarks stay out of every build: no package holds them.
flags="-DBUILD_TESTING=OFF -DBITVANE_BUILD_BENCH=OFF"
release_start=$(date +%s)

# One release at a time per checkout: the work folder and dist/ are its own.
work=$project/build-release
mkdir -p "$work"
exec 9>"$work/lock"
flock -n 9 || { echo "release: another release is running in $work" >&2; exit 1; }
find "$work" -mindepth 1 -maxdepth 1 ! -name lock -exec rm -rf --one-file-system {} +
mkdir -p "$work/logs" "$project/dist"
out=$project/dist/.$version.partial
rm -rf "$out"
mkdir "$out"

seconds() { echo $(($(date +%s) - $1)); }
# run NAME COMMAND...: COMMAND with its output in logs/NAME.log, whose end is
# shown when it fails. COMMAND runs as a job of its own, where set -e holds
# (a function called as the condition of || would run without it).
run() {
  local name=$1 start status=0
  shift
  start=$(date +%s)
  echo "== release: $name"
  "$@" >"$work/logs/$name.log" 2>&1 &
  wait $! || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$work/logs/$name.log" >&2
    echo "release: $name failed with status $status (log: $work/logs/$name.log)" >&2
    exit 1
  fi
  echo "== release: $name done in $(seconds "$start") s"
}

# The clone, which sees the checkout's Qt for Windows.
clone=$work/src/bitvane
mkdir -p "$work/src"
git clone -q --no-hardlinks "$project" "$clone"
git -C "$clone" checkout -q --detach "$commit"
# shellcheck source=scripts/windows-qt.sh
source scripts/windows-qt.sh
windows_qt_beside "$clone"
cd "$clone"
# sbom_script FILE...: the commands, for bash in the clone, that write each
# FILE's SBOM beside it and check the two against each other.
sbom_script() {
  if [ ! -f scripts/sbom.py ]; then
    echo 'echo "release: no scripts/sbom.py in this commit; no SBOMs" >&2'
    return
  fi
  local file
  for file in "$@"; do
    printf 'for f in %s; do python3 scripts/sbom.py "$f" "$f.spdx.json"; python3 scripts/sbom.py --check "$f" "$f.spdx.json"; done\n' "$file"
  done
}

# 1. The source, as git archive gives it: the commit's time on every entry,
# fixed modes, and gzip without a name or time.
source_tarball() {
  git -c tar.umask=0022 archive --format=tar --prefix="bitvane-$version/" "$commit" |
    env -u GZIP gzip -9 -n >"$out/bitvane-$version.tar.gz"
}
run source source_tarball

# 2. This machine's Debian release: amd64 and arm64.
here_packages='build/bitvane_*.deb build-arm64/bitvane_*_arm64.deb'
host_build() {
  env CMAKE_FLAGS="$flags" ARM64_CMAKE_FLAGS="$flags" make package arm64-package JOBS="$jobs"
  bash -euo pipefail -c "$(sbom_script "$here_packages")"
}
run "debian-${host_release#*:}" host_build

# 3. The other Debian release, in a fresh root of it with a clone of the commit.
root_tag=release-$other_suite
root_dir=$work/root-$other_suite
root_suite=$other_suite
# shellcheck source=scripts/roots.sh
source scripts/roots.sh
other_root=$root_dir/build
# The clone is root's ~/bitvane in the root.
other_clone=$other_root/root/bitvane
other_build() {
  base_root "$other_root"
  clone_into "$other_clone"
  in_root "$other_root" 'apt-get update -qq
apt-get install -y -qq --no-install-recommends git make >/dev/null
cd ~/bitvane
env CMAKE_FLAGS="$2" ARM64_CMAKE_FLAGS="$2" make package arm64-package JOBS=$1
bash -euo pipefail -c "$3"' "$jobs" "$flags" "$(sbom_script "$here_packages")"
}
run "debian-$other_suite" other_build

# 4. Windows: the installer and the .zip, built (and their SBOMs made) where
# Debian 13's mingw-w64 and Qt tools are.
windows_packages='build-windows/bitvane-*-win64.exe build-windows/bitvane-*-win64.zip'
windows_script='env WINDOWS_CMAKE_FLAGS="$1" make windows-package
bash -euo pipefail -c "$2"'
windows_build() {
  if [ "$host_release" = debian:12 ]; then
    JOBS=$jobs scripts/debian13-windows.sh bash -euo pipefail -c "$windows_script" windows \
      "$flags" "$(sbom_script "$windows_packages")"
  else
    JOBS=$jobs bash -euo pipefail -c "$windows_script" windows "$flags" "$(sbom_script "$windows_packages")"
  fi
}
run windows windows_build

# 5. Gathered: each package with its SBOM, readable by all whatever the
# caller's umask (the builds ran under it).
umask 022
chmod 755 "$out"
gathered=0
# gather FILE...: each FILE into dist, with its SBOM if it has one.
gather() {
  local file
  for file in "$@"; do
    [ -f "$file" ] || { echo "release: $file is missing" >&2; exit 1; }
    cp "$file" "$out/"
    [ ! -f "$file.spdx.json" ] || cp "$file.spdx.json" "$out/"
    gathered=$((gathered + 1))
  done
}
# shellcheck disable=SC2086 # the lists are globs
gather $here_packages "$other_clone"/build/bitvane_*.deb "$other_clone"/build-arm64/bitvane_*_arm64.deb \
  $windows_packages
[ "$gathered" -eq 6 ] || { echo "release: $gathered packages, not 6" >&2; exit 1; }
for deb in "$out"/*.deb; do
  case $(basename "$deb") in
    bitvane_"$version"-1~deb1[23]_amd64.deb | bitvane_"$version"-1~deb1[23]_arm64.deb) ;;
    *)
      echo "release: $(basename "$deb") is not a package of $version for Debian 12 or 13" >&2
      exit 1
      ;;
  esac
done
[ "$(find "$out" -name '*.deb' | wc -l)" -eq 4 ] || { echo "release: not four distinct .debs" >&2; exit 1; }
if [ -f scripts/sbom.py ]; then
  for package in "$out"/*.deb "$out"/*.exe "$out"/*.zip; do
    [ -f "$package.spdx.json" ] || { echo "release: $(basename "$package") has no SBOM" >&2; exit 1; }
  done
fi

# 6. The release notes: packaging/changelog's newest entry, which must be of
# this version.
notes_version=$(dpkg-parsechangelog -l packaging/changelog -SVersion)
[ "$notes_version" = "$version" ] || {
  echo "release: packaging/changelog's newest entry is $notes_version, not $version" >&2
  exit 1
}
{
  echo "# Bitvane $version"
  echo
  echo "Released $(dpkg-parsechangelog -l packaging/changelog -SDate)."
  echo
  # The entry's lines between its heading and its signature, unindented.
  awk 'NR > 1 && /^ -- / { exit } NR > 1 { sub(/^  /, ""); print }' packaging/changelog |
    sed -e '1{/^$/d}' -e '${/^$/d}'
} >"$out/RELEASE-NOTES.md"

# 7. The checksums, in sha256sum's format, sorted by name.
(
  cd "$out"
  find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort | xargs -d '\n' sha256sum >"$work/SHA256SUMS"
)
mv "$work/SHA256SUMS" "$out/SHA256SUMS"
(cd "$out" && sha256sum --quiet -c SHA256SUMS)

rm -rf "$project/dist/$version"
mv "$out" "$project/dist/$version"
cd "$project"
[ -n "${KEEP:-}" ] || find "$work" -mindepth 1 -maxdepth 1 ! -name lock -exec rm -rf --one-file-system {} +
echo "== release: dist/$version/"
cat "dist/$version/SHA256SUMS"
echo "PASS: release: $version ($(git rev-parse --short "$commit")) in dist/$version/, in $(seconds "$release_start") s"
