#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `make release`: every package of the current commit (the source tarball,
# the Debian source package and its Debian 12 and 13 .debs for amd64 and
# arm64, built and tested by scripts/sbuild.sh, the Windows installer and
# .zip), with SBOMs, the .debs' .buildinfo files, release notes and
# SHA256SUMS, in dist/<version>/. Runs as root, from a fresh clone of HEAD.
#   scripts/release.sh        (JOBS: each build's parallelism; KEEP=1 keeps build-release/)
# More in docs/building.md (Release).
# shellcheck disable=SC2016 # the scripts run inside a root expand their own variables
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
[ "$(id -u)" -eq 0 ] || { echo "release: run as root (it builds and enters root file systems)" >&2; exit 1; }

# The Windows packages are built with Debian 13's tools: here on Debian 13,
# in a Debian 13 root on Debian 12.
# shellcheck source=/dev/null
host_release=$(. /etc/os-release && echo "${ID:-}:${VERSION_ID:-}")
case $host_release in
  debian:12 | debian:13) ;;
  *)
    echo "release: builds on Debian 12 or 13, not on $host_release" >&2
    exit 1
    ;;
esac

commit=$(git rev-parse HEAD)
# The commit's version: its debian/changelog's newest entry, whose upstream
# part is the program's.
debian_version=$(git show "$commit:debian/changelog" | dpkg-parsechangelog -l - -SVersion)
version=${debian_version%-*}
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the tree has uncommitted changes; releasing the commit $commit without them" >&2
fi
jobs=${JOBS:-$(nproc)}
# The Windows build leaves out the tests and benchmarks: no package holds
# them. (The Debian builds run the tests that debian/rules names.)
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

# 2. The Debian packages: the source package, and its binary packages built
# and tested for each release and architecture by sbuild, whatever this
# machine's release. Each .deb's SBOM is made from a root of its release and
# architecture, from the archive of sbuild.sh's roots, where the packages it
# depends on (the first of each choice) are unpacked with what they need:
# unpacked only, so that no program of another architecture has to run
# here, with their control fields as dpkg's database. They must be the
# versions that its build had (its .buildinfo).
debian_builds=(bookworm-amd64 bookworm-arm64 trixie-amd64 trixie-arm64)
debian_build() {
  local release=${1%-*} arch=${1#*-} deb depends package root=$work/sbom-root-$1
  JOBS=$jobs scripts/sbuild.sh --out "$work/deb/$1" "$release" "$arch"
  deb=$(echo "$work/deb/$1"/bitvane_*"_$arch.deb")
  depends=$(dpkg-deb -f "$deb" Depends | sed -e 's/([^)]*)//g' -e 's/|[^,]*//g' -e 's/ //g')
  mmdebstrap --variant=extract --arch="$arch" --include="$depends" --skip=cleanup/apt/cache \
    "$release" "$root" http://deb.debian.org/debian
  for package in "$root"/var/cache/apt/archives/*.deb; do
    dpkg-deb -f "$package"
    printf 'Status: install ok installed\n\n'
  done >"$root/var/lib/dpkg/status"
  python3 scripts/sbom.py --root "$root" --buildinfo "${deb%.deb}.buildinfo" "$deb" "$deb.spdx.json"
  python3 scripts/sbom.py --check "$deb" "$deb.spdx.json"
  rm -rf --one-file-system "$root"
}
for build in "${debian_builds[@]}"; do
  run "debian-$build" debian_build "$build"
done

# 3. Windows: the installer and the .zip, built (and their SBOMs made) where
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

# 4. Gathered: each package with its SBOM, each .deb with its .buildinfo,
# and the source package, which every Debian build must have made alike;
# all readable by all whatever the caller's umask (the builds ran under it).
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
first=$work/deb/${debian_builds[0]}
source_package=("$first/bitvane_$version.orig.tar.gz" "$first/bitvane_$debian_version.debian.tar.xz"
  "$first/bitvane_$debian_version.dsc")
for build in "${debian_builds[@]:1}"; do
  for file in "${source_package[@]}"; do
    cmp -s "$file" "$work/deb/$build/${file##*/}" ||
      { echo "release: the $build build's ${file##*/} is not the ${debian_builds[0]} one's" >&2; exit 1; }
  done
done
gather "${source_package[@]}"
for build in "${debian_builds[@]}"; do
  gather "$work/deb/$build"/bitvane_*.deb "$work/deb/$build"/bitvane_*.buildinfo
done
# shellcheck disable=SC2086 # a list of globs
gather $windows_packages
[ "$gathered" -eq 13 ] || { echo "release: $gathered files, not 13" >&2; exit 1; }
for deb in "$out"/*.deb; do
  case $(basename "$deb") in
    bitvane_"$debian_version"~deb1[23]_amd64.deb | bitvane_"$debian_version"~deb1[23]_arm64.deb) ;;
    *)
      echo "release: $(basename "$deb") is not a package of $version for Debian 12 or 13" >&2
      exit 1
      ;;
  esac
done
[ "$(find "$out" -name '*.deb' | wc -l)" -eq 4 ] || { echo "release: not four distinct .debs" >&2; exit 1; }
for package in "$out"/*.deb "$out"/*.exe "$out"/*.zip; do
  [ -f "$package.spdx.json" ] || { echo "release: $(basename "$package") has no SBOM" >&2; exit 1; }
done

# 5. The release notes: packaging/changelog's newest entry, which must be of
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

# 6. The checksums, in sha256sum's format, sorted by name.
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
