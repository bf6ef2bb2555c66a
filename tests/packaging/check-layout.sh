#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks an installed tree: exactly the expected files, each of the right kind,
# and a desktop entry and metainfo file that point at what was installed.
# Usage: check-layout.sh <prefix> <expected-files.txt> <version>
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh"
arguments 3 "check-layout.sh <prefix> <expected-files.txt> <version>" "$@"
prefix=$1
expected=$2
version=$3

if ! diff -u <(sort "$expected") <(cd "$prefix" && find . -type f -o -type l | sed 's#^\./##' | sort); then
  fail "installed files differ from $expected (- expected, + installed)"
fi

kind() { file -b "$prefix/$1" 2>/dev/null || echo missing; }

[ -x "$prefix/bin/bitvane" ] || fail "bin/bitvane is not executable"
[[ $(kind bin/bitvane) == ELF* ]] || fail "bin/bitvane is not an ELF program: $(kind bin/bitvane)"

icons=share/icons/hicolor
for size in 16 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/net.bitvane.Bitvane.png
  [[ $(kind "$png") == "PNG image data, $size x $size,"* ]] || fail "$png: $(kind "$png")"
done
svg=$icons/scalable/apps/net.bitvane.Bitvane.svg
[[ $(kind "$svg") == *"SVG Scalable Vector Graphics image"* ]] || fail "$svg: $(kind "$svg")"

desktop=share/applications/net.bitvane.Bitvane.desktop
key() { sed -n "s/^$1=//p" "$prefix/$desktop"; }
exec_cmd=$(key Exec)
exec_cmd=${exec_cmd%% *}
[ -x "$prefix/bin/$exec_cmd" ] || fail "desktop Exec '$exec_cmd' is not an installed program"
icon=$(key Icon)
for size in 16 48 256; do
  [ -f "$prefix/$icons/${size}x${size}/apps/$icon.png" ] || fail "desktop Icon '$icon' has no ${size}x${size} PNG"
done
[ -f "$prefix/$icons/scalable/apps/$icon.svg" ] || fail "desktop Icon '$icon' has no scalable SVG"

metainfo=$prefix/share/metainfo/net.bitvane.Bitvane.metainfo.xml
id=$(sed -n 's#.*<id>\(.*\)</id>.*#\1#p' "$metainfo")
launchable=$(sed -n 's#.*<launchable type="desktop-id">\(.*\)</launchable>.*#\1#p' "$metainfo")
[ "$launchable" = "$(basename "$desktop")" ] || fail "metainfo launchable '$launchable' is not $(basename "$desktop")"
[ "$id.desktop" = "$launchable" ] || fail "metainfo id '$id' does not match its launchable '$launchable'"
newest=$(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "newest metainfo release is '$newest', the project is $version"

grep -q '^MIT License' "$prefix/share/doc/bitvane/copyright" || fail "share/doc/bitvane/copyright is not the MIT licence"
for gz in share/man/man1/bitvane.1.gz share/doc/bitvane/changelog.gz; do
  [[ $(kind "$gz") == "gzip compressed data, max compression, from Unix"* ]] || fail "$gz: $(kind "$gz")"
  [[ $(kind "$gz") != *"last modified"* ]] || fail "$gz carries a time stamp: $(kind "$gz")"
done
th=$(zcat "$prefix/share/man/man1/bitvane.1.gz" | grep -m1 '^\.TH ' || true)
[[ $th == ".TH BITVANE 1 "*"\"Bitvane $version\""* ]] || fail "manual page heading '$th' is not for Bitvane $version"
entry=$(zcat "$prefix/share/doc/bitvane/changelog.gz" | sed -n 1p)
[[ $entry == "bitvane ($version) "* ]] || fail "newest changelog entry '$entry' is not for $version"

passed "install layout OK: $(wc -l <"$expected") files"
