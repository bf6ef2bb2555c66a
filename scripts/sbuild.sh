#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages of the checkout, as Debian's own tools make and check
# them: the source package (orig tarball by git archive, then dpkg-source),
# its binary packages built by sbuild in a clean root of RELEASE for ARCH
# (cross-built from the machine's architecture where they differ; apt-utils
# in the root gives sbuild's cross resolver the root's own apt solver), the
# release's lintian on all of them, the hardening of the program, and
# autopkgtest of the installed package in a bare root of RELEASE and ARCH.
#   scripts/sbuild.sh [--no-autopkgtest] [--out DIR] RELEASE [ARCH]
# RELEASE is a Debian code name (bookworm, trixie); ARCH is by default the
# machine's. The results stay in DIR (build/deb/RELEASE-ARCH). The roots are
# sbuild's and autopkgtest's tarballs in the machine's cache folder
# (scripts/cache.sh: /var/cache/bitvane/sbuild as root), made by mmdebstrap
# when missing. More in docs/building.md (Debian packages).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
autopkgtest=1
out=
while [ $# -gt 0 ]; do
  case $1 in
    --no-autopkgtest) autopkgtest= ;;
    --out) out=$2; shift ;;
    -*) echo "sbuild.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
  shift
done
[ $# -ge 1 ] || { echo "usage: $0 [--no-autopkgtest] [--out DIR] RELEASE [ARCH]" >&2; exit 2; }
release=$1
build_arch=$(dpkg --print-architecture)
arch=${2:-$build_arch}
out=${out:-build/deb/$release-$arch}
jobs=${JOBS:-$(nproc)}

# The release's number, from Debian's own table of its releases: the binary
# packages' version ends in ~debN, so that a newer release's sorts above an
# older one's and their files never share a name.
number=$(awk -F, -v r="$release" '$3 == r { print $1 }' /usr/share/distro-info/debian.csv)
[[ $number =~ ^[0-9]+$ ]] || { echo "sbuild.sh: $release is no numbered Debian release" >&2; exit 2; }

# Debian's tools for it; qemu runs an arm64 root's programs.
# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh
tools=(sbuild mmdebstrap uidmap autopkgtest blhc elfutils devscripts distro-info-data git)
[ "$arch" = "$build_arch" ] || tools+=(qemu-user-static binfmt-support arch-test)
install_missing "${tools[@]}"
# sbuild and autopkgtest map the roots' users into the caller's range of
# subordinate ids, which a fresh machine gives root none of.
user=$(id -un)
for ids in /etc/subuid /etc/subgid; do
  grep -q "^$user:" "$ids" 2>/dev/null && continue
  [ "$(id -u)" -eq 0 ] || { echo "sbuild.sh: $ids has no range for $user" >&2; exit 1; }
  echo "$user:100000:65536" >>"$ids"
done

# shellcheck source=scripts/cache.sh
source scripts/cache.sh
cache=$(cache_dir sbuild)
# tarball NAME SUFFIX KEY MMDEBSTRAP-ARGS...: the root that mmdebstrap makes
# with these arguments, made once: its file name carries a hash of them and
# of KEY, and a new one replaces the others of its NAME.
tarball() {
  local name=$1 suffix=$2 key=$3 file old
  shift 3
  file=$cache/$name-$(printf '%s\n' "$key" "$@" | sha256sum | cut -c1-12).$suffix
  (
    # Legs side by side that need the same root make it once.
    flock 9
    if [ ! -s "$file" ]; then
      mmdebstrap --mode=unshare "$@" "$file.new.$suffix" http://deb.debian.org/debian >&2
      mv "$file.new.$suffix" "$file"
      for old in "$cache/$name"-*."$suffix"; do
        [ "$old" = "$file" ] || rm -f "$old" "$old.lock"
      done
    fi
  ) 9>"$file.lock" || return 1
  echo "$file"
}

rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The source package of the checkout's tracked files, uncommitted changes
# included: the orig tarball is that tree without debian/, which the Debian
# tarball holds.
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
tree=$(git stash create)
tree=${tree:-HEAD}
git -c tar.umask=0022 archive --format=tar --prefix="bitvane-$upstream/" "$tree" -- . ":(exclude)debian" |
  gzip -9 -n >"$out/bitvane_$upstream.orig.tar.gz"
tar -xzf "$out/bitvane_$upstream.orig.tar.gz" -C "$out"
git -c tar.umask=0022 archive --format=tar "$tree" debian | tar -x -C "$out/bitvane-$upstream"
(cd "$out" && dpkg-source -b "bitvane-$upstream" >/dev/null)
rm -rf "${out:?}/bitvane-$upstream"
dsc=$out/bitvane_$version.dsc

# The build: the binary packages carry ~debN on the source's version, by an
# entry that sbuild adds to the changelog, dated as the source's newest entry
# so that the build time reaches no file.
host=()
[ "$arch" = "$build_arch" ] || host=(--host="$arch")
# lintian runs in the build root: the release's own, which for Debian 12
# predates Policy 4.7.
lintian_12=()
[ "$number" -gt 12 ] || lintian_12=(--suppress-tags newer-standards-version)
# The build root comes with the Build-Depends installed, so that a build
# installs nothing; it is made again when they change.
# shellcheck disable=SC2016 # the hooks' $1 is mmdebstrap's
build_root=$(tarball "$release-$build_arch-build-$arch" tar.zst "$(control_field debian/control Build-Depends)" \
  --variant=buildd --include=apt-utils,lintian --architectures="$build_arch${host:+,$arch}" \
  ${host:+--include=crossbuild-essential-"$arch"} \
  --customize-hook='mkdir -p "$1/tmp/bitvane/debian"' \
  --customize-hook='copy-in debian/control /tmp/bitvane/debian' \
  --customize-hook="chroot \"\$1\" apt-get build-dep -y --no-install-recommends ${host:+-a $arch -P cross,nocheck} /tmp/bitvane" \
  --customize-hook='rm -rf "$1/tmp/bitvane"' "$release")
sbuild --chroot-mode=unshare --dist="$release" --build="$build_arch" "${host[@]}" --chroot="$build_root" \
  --no-arch-all --arch-any --jobs="$jobs" --build-dir="$out" --nolog \
  --append-to-version="~deb$number" --binNMU-timestamp="$(dpkg-parsechangelog -STimestamp)" \
  --maintainer="$(dpkg-parsechangelog -SMaintainer)" \
  --run-lintian --lintian-opts="--pedantic -I -E --fail-on error,warning,info,pedantic ${lintian_12[*]}" \
  --no-run-autopkgtest --no-run-piuparts "$dsc" >"$out/sbuild.log" 2>&1 ||
  { tail -n 60 "$out/sbuild.log" >&2; echo "sbuild.sh: sbuild failed; its log: $out/sbuild.log" >&2; exit 1; }
changes=$out/bitvane_${version}~deb${number}_$arch.changes
deb=$out/bitvane_${version}~deb${number}_$arch.deb

# sbuild's lintian, the release's own, in the build root, found no tag at all.
sed -n '/^Running lintian/,/Lintian run /p' "$out/sbuild.log"
grep -qx 'Lintian: pass' "$out/sbuild.log" || { echo "sbuild.sh: lintian found tags" >&2; exit 1; }
echo "lintian: no tag in the source package or $(basename "$changes")"

tests/packaging/check-deb.sh "$deb" tests/packaging/expected-files.txt
tests/packaging/check-hardening.sh deb "$deb" "$out/bitvane-dbgsym_${version}~deb${number}_$arch.deb" "$out/sbuild.log"

if [ -n "$autopkgtest" ]; then
  # Another architecture's root runs its programs through qemu-user, which
  # binfmt_misc hands them to (until the next boot).
  if [ "$arch" != "$build_arch" ] && ! arch-test "$arch" >/dev/null 2>&1; then
    [ -e /proc/sys/fs/binfmt_misc/register ] || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    update-binfmts --enable "qemu-$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)"
  fi
  # A bare root: apt and its lists, no Qt, so that what the package fails to
  # pull in is missing there too.
  testbed=$(tarball "$release-$arch-autopkgtest" tar "" --variant=apt --arch="$arch" --include=apt-utils \
    --skip=cleanup/apt/lists "$release")
  autopkgtest --output-dir="$out/autopkgtest" "$dsc" "$deb" -- \
    unshare --release "$release" --arch "$arch" --tarball "$testbed"
fi
echo "sbuild.sh: $release $arch packages in $out"
