#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package into <deb-dir> and checks its name, control
# fields, the dependencies dpkg-shlibdeps worked out, and its files. The
# package stays in <deb-dir> for the checks that read it. <arch> is the
# package's Debian architecture (a cross build's target), by default the
# machine's own.
# Usage: check-deb.sh <build-dir> <expected-files.txt> <version> <deb-dir> [<arch>]
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh"
arguments 4 "check-deb.sh <build-dir> <expected-files.txt> <version> <deb-dir> [<arch>]" "$@"
build=$(build_folder "$1")
expected=$2
version=$3
debs=$4
arch=${5:-$(dpkg --print-architecture)}

rm -rf "$debs"
mkdir -p "$debs"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi

deb=$out/bitvane_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(cd "$out" && ls ./*.deb 2>/dev/null)" >&2
  exit 1
fi

dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = bitvane ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer '$(field Maintainer)' has no address"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long text"

# Versioned entries are what dpkg-shlibdeps writes; a hand-written list would
# not carry the symbol versions. Qt's packages are the ones that hold the
# libraries the program was linked with: their names differ between Debian
# releases (libqt6core6 in 12, libqt6core6t64 in 13). The libraries are
# those of the package's architecture, in its multiarch directory: readelf
# reads what the program needs whatever machine it is for.
multiarch=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
needed=$(readelf -d "$build/bitvane" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
qt_packages=()
for soname in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
  grep -qxF "$soname" <<<"$needed" || { fail "bitvane is not linked with $soname"; continue; }
  library=/usr/lib/$multiarch/$soname
  owner=$(dpkg-query --search "$library" 2>/dev/null | cut -d: -f1) ||
    owner=$(dpkg-query --search "$(realpath "$library")" | cut -d: -f1)
  qt_packages+=("$owner")
done
depends=$(field Depends)
for lib in libc6 libstdc++6 "${qt_packages[@]}"; do
  [[ ", $depends" == *", $lib (>= "* ]] || fail "Depends lacks a versioned $lib: $depends"
done
# Qt's Wayland platform plugin, so that the window opens on a Wayland desktop
# without going through Xwayland.
[[ ", $(field Recommends), " == *", qt6-wayland, "* ]] || fail "Recommends lacks qt6-wayland: $(field Recommends)"

listing=$(dpkg-deb --contents "$deb")
if ! diff -u <(sed 's#^#usr/#' "$expected" | sort) \
  <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort); then
  fail "packaged files differ from $expected under usr/ (- expected, + packaged)"
fi
awk '$2 != "root/root" { bad = 1; print "not owned by root: " $0 } END { exit bad }' <<<"$listing" >&2 ||
  fail "files not owned by root"
grep -Eq '^-rwxr-xr-x .* \./usr/bin/bitvane$' <<<"$listing" || fail "usr/bin/bitvane is not mode 755"

dpkg-deb --extract "$deb" "$out/root"
# A package with a Debian revision carries a Debian changelog for its version.
entry=$(zcat "$out/root/usr/share/doc/bitvane/changelog.Debian.gz" | head -n1)
[[ $entry == "bitvane ($version) "* ]] || fail "the Debian changelog's entry '$entry' is not for $version"
[[ $(file -b "$out/root/usr/bin/bitvane") == *", stripped"* ]] || fail "usr/bin/bitvane is not stripped"

passed "package OK: $(basename "$deb")"
cp "$deb" "$debs/"
