#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a bitvane .deb that sbuild built: its name and control fields, the
# dependencies dpkg-shlibdeps worked out and those the window needs beside
# them, and its files against <expected-files.txt> (the install's, under
# usr/, with the Debian changelog that dh adds).
# Usage: check-deb.sh <deb> <expected-files.txt>
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh"
arguments 2 "check-deb.sh <deb> <expected-files.txt>" "$@"
deb=$1
expected=$2

field() { dpkg-deb --field "$deb" "$1"; }
name=$(basename "$deb" .deb)
[ "$(field Package)" = bitvane ] || fail "Package is '$(field Package)'"
[ "$name" = "bitvane_$(field Version | sed 's/^[0-9]*://')_$(field Architecture)" ] ||
  fail "$name is not named by its version and architecture"
[[ $(field Version) =~ ~deb[0-9]+$ ]] || fail "Version $(field Version) names no Debian release"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *@* ]] || fail "Maintainer '$(field Maintainer)' has no address"
[ "$(field Description | wc -l)" -ge 2 ] || fail "Description has no long text"

# Versioned entries are what dpkg-shlibdeps writes; the Qt packages' names
# differ between releases (libqt6core6 in 12, libqt6core6t64 in 13). What
# the window needs that no link shows: the condensed DejaVu face, and the
# package of Qt's X11 platform plugin.
depends=", $(field Depends), "
for lib in libc6 'libstdc\+\+6' 'libqt6core6[a-z0-9]*' libqt6gui6 libqt6widgets6; do
  [[ $depends =~ ,\ $lib\ \(\>=\  ]] || fail "Depends lacks a versioned $lib: $depends"
done
[[ $depends == *", fonts-dejavu-extra, "* ]] || fail "Depends lacks fonts-dejavu-extra: $depends"
[[ ", $(field Recommends), " == *", qt6-wayland, "* ]] || fail "Recommends lacks qt6-wayland: $(field Recommends)"

listing=$(dpkg-deb --contents "$deb")
doc=usr/share/doc/bitvane
if ! diff -u <({
  sed 's#^#usr/#' "$expected"
  printf '%s\n' "$doc/changelog.Debian.gz" "$doc/changelog.Debian.$(field Architecture).gz" \
    usr/share/lintian/overrides/bitvane
} | sort) \
  <(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' <<<"$listing" | sort); then
  fail "packaged files differ from $expected under usr/ (- expected, + packaged)"
fi
grep -Eq '^-rwxr-xr-x .* \./usr/bin/bitvane$' <<<"$listing" || fail "usr/bin/bitvane is not mode 755"

passed "package OK: $name"
