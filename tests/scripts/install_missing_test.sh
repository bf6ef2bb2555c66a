#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/install-missing.sh and scripts/install-deps.sh against stand-ins
# for dpkg, dpkg-query, dpkg-checkbuilddeps, apt-get and sudo: which packages
# count as installed, on a machine with a foreign architecture too; how the
# Debian control files are read; what apt-get is asked for, and that nothing
# runs when all is there; two set-ups at once, which must queue, not collide.
# Usage: install_missing_test.sh   (docs/ci.md, The leg driver)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/sudo"
export STUB_STATE=$work/state BITVANE_APT_LOCK=$work/apt.lock STUB_DPKG_DEV=$work/dpkg-checkbuilddeps

# fresh_state: a machine with nothing installed. Programs that apt-get
# installs go to state/.bin, on the PATH.
fresh_state() {
  rm -rf "$STUB_STATE"
  mkdir -p "$STUB_STATE/.bin"
}
fresh_state

# dpkg-query -W -f=FORMAT NAME prints the lines in state/NAME (one
# "STATUS ARCH" a line, as the format the script asks for), or fails.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
name=$(eval echo \${$#})
[ -f "$STUB_STATE/$name" ] || exit 1
cat "$STUB_STATE/$name"
STUB
cat >"$work/bin/dpkg" <<'STUB'
#!/bin/sh
[ "$1" = --print-architecture ] && echo amd64
STUB
# dpkg-checkbuilddeps [-P PROFILE] CONTROL: the build dependencies are met
# once apt-get build-dep ran; with -d, the dependencies given are once apt-get
# satisfy ran. Not on the PATH until installed: a fresh machine has no dpkg-dev.
cat >"$STUB_DPKG_DEV" <<'STUB'
#!/bin/sh
if [ "$1" = -d ]; then met=.depends; else met=.build-deps; fi
[ -f "$STUB_STATE/$met" ] && exit 0
echo "dpkg-checkbuilddeps: error: Unmet build dependencies: unmet$met" >&2
exit 1
STUB
# apt-get: notes its command and operands, takes its time (STUB_APT_SECONDS,
# for the set-ups at once to overlap), then installs
# what it was asked for: install's packages, build-dep's build dependencies
# (build-essential's dpkg-dev among them), satisfy's dependencies. A second
# apt-get while one runs is a collision.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
if ! mkdir "$STUB_STATE/.running" 2>/dev/null; then
  echo collision >>"$STUB_STATE/.log"
  exit 100
fi
noted=
while [ $# -gt 0 ]; do
  case $1 in
    -o) shift ;;
    -y | -qq | --no-install-recommends) ;;
    *) noted="$noted${noted:+ }$1" ;;
  esac
  shift
done
echo "$noted" >>"$STUB_STATE/.log"
sleep "${STUB_APT_SECONDS:-0}"
set -- $noted
case $1 in
  install) shift; for p; do echo "installed amd64" >"$STUB_STATE/${p%%:*}"; done ;;
  build-dep) touch "$STUB_STATE/.build-deps"; cp "$STUB_DPKG_DEV" "$STUB_STATE/.bin/" ;;
  satisfy) touch "$STUB_STATE/.depends" ;;
esac
rmdir "$STUB_STATE/.running"
STUB
# A user, not root, whose sudo is noted.
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
[ "$1" = -u ] && echo 1000
STUB
cat >"$work/sudo/sudo" <<'STUB'
#!/bin/sh
echo sudo >>"$STUB_STATE/.log"
exec "$@"
STUB
chmod +x "$work/bin"/* "$work/sudo"/* "$STUB_DPKG_DEV"
# install-deps.sh runs with the machine's own programs that it uses, and
# none of its dpkg-checkbuilddeps, apt-get or sudo.
mkdir "$work/system"
for tool in bash sh env dirname awk sed grep tr flock cat cp sleep mkdir rmdir touch; do
  ln -s "$(command -v "$tool")" "$work/system/$tool"
done
deps_path=$work/bin:$work/sudo:$STUB_STATE/.bin:$work/system
export PATH=$work/bin:$work/sudo:$PATH
# shellcheck source=scripts/install-missing.sh
source "$here/../../scripts/install-missing.sh"

# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"

# PACKAGE | what dpkg-query prints for it | installed?
while IFS='|' read -r package status expected; do
  if [ "$status" = none ]; then rm -f "$STUB_STATE/${package%%:*}"; else printf '%b\n' "$status" >"$STUB_STATE/${package%%:*}"; fi
  got=no
  package_installed "$package" && got=yes
  expect "package_installed $package with '$status'" "$got" "$expected"
done <<'CASES'
qt6-base-dev|installed amd64|yes
qt6-base-dev|installed amd64\ninstalled arm64|yes
qt6-base-dev|installed arm64\ninstalled amd64|yes
qt6-base-dev:arm64|installed amd64\ninstalled arm64|yes
qt6-base-dev:arm64|installed amd64|no
qt6-base-dev|installed arm64|no
qt6-base-dev|not-installed amd64|no
qt6-base-dev|config-files amd64\ninstalled arm64|no
qt6-base-dev|half-installed amd64|no
fonts-dejavu-core|installed all|yes
fonts-dejavu-core|none|no
CASES

# twice_at_once WHAT COMMAND...: COMMAND started twice side by side; both
# must end with status 0 (outputs in first.out and second.out).
twice_at_once() {
  local what=$1 first second status
  shift
  "$@" >"$work/first.out" 2>&1 &
  first=$!
  "$@" >"$work/second.out" 2>&1 &
  second=$!
  status=0
  wait "$first" || status=$?
  expect "the first $what's status" "$status" 0
  status=0
  wait "$second" || status=$?
  expect "the second $what's status" "$status" 0
}

# Two set-ups at once for the same missing packages: the second waits for
# the first and then finds nothing to install.
fresh_state
export STUB_APT_SECONDS=0.3
twice_at_once "set-up" install_missing googletest xvfb
expect "collisions between the two" "$(grep -c collision "$STUB_STATE/.log" || true)" 0
expect "apt-get runs (one update and one install)" "$(grep -vc '^sudo$' "$STUB_STATE/.log")" 2
expect "nothing missing after both" "$(missing_packages googletest xvfb)" ""
unset STUB_APT_SECONDS

# install-deps.sh in a tree of its own, whose control files have what the
# real ones may: a value on the field's line, comments, alternatives,
# substitution variables, build profiles, a description line that looks
# like a field, the autopkgtest's own package (bitvane, @, @builddeps@).
tree=$work/tree
mkdir -p "$tree/scripts" "$tree/debian/tests"
cp "$here/../../scripts/install-deps.sh" "$here/../../scripts/install-missing.sh" "$tree/scripts/"
cat >"$tree/debian/control" <<'CONTROL'
Source: demo
Build-Depends: debhelper-compat (= 13),
 cmake,
 googletest <!nocheck>,
# make test's own
 orca <pkg.bitvane.fulltests>,
 libfoo-dev:native | libbar-dev,

Package: bitvane
Architecture: any
Depends:
 ${shlibs:Depends},
 ${misc:Depends}, fonts-dejavu-extra,
Recommends: qt6-wayland
Description: demo
 Depends: a description line
CONTROL
cat >"$tree/debian/tests/control" <<'CONTROL'
# the window
Tests: one
Depends: bitvane, xvfb, @builddeps@

Tests: two
Depends: @,
 python3-gi (>= 3),
 xvfb
CONTROL

# FILE | FIELD | its entries, joined by ;
while IFS='|' read -r file field expected; do
  expect "control_field $file $field" "$(control_field "$tree/$file" "$field" | paste -sd';')" "$expected"
done <<'CASES'
debian/control|Build-Depends|debhelper-compat (= 13);cmake;googletest <!nocheck>;orca <pkg.bitvane.fulltests>;libfoo-dev:native | libbar-dev
debian/control|Depends|${shlibs:Depends};${misc:Depends};fonts-dejavu-extra
debian/control|recommends|qt6-wayland
debian/tests/control|Depends|bitvane;xvfb;@builddeps@;@;python3-gi (>= 3);xvfb
CASES

# ENTRY | PROFILE | taken?
while IFS='|' read -r entry profile expected; do
  got=no
  in_profile "$entry" "$profile" && got=yes
  expect "in_profile '$entry' '$profile'" "$got" "$expected"
done <<'CASES'
cmake|nocheck|yes
googletest <!nocheck>|nocheck|no
googletest <!nocheck>|pkg.bitvane.fulltests|yes
googletest <!nocheck>||yes
orca <pkg.bitvane.fulltests>||no
orca <pkg.bitvane.fulltests>|nocheck|no
orca <pkg.bitvane.fulltests>|pkg.bitvane.fulltests|yes
orca <pkg.bitvane.fulltests>|pkg.bitvane.full|no
foo [amd64] (>= 1) <!nocheck>|nocheck|no
foo <!nocheck pkg.bitvane.fulltests>|pkg.bitvane.fulltests|yes
foo <!nocheck pkg.bitvane.fulltests>|nocheck|no
foo <nocheck> <pkg.bitvane.fulltests>|pkg.bitvane.fulltests|yes
foo <nocheck> <pkg.bitvane.fulltests>||no
CASES

# SETS | what --list prints, joined by spaces
while IFS='|' read -r sets expected; do
  # shellcheck disable=SC2086 # a list of set names
  expect "install-deps.sh --list $sets" "$("$tree/scripts/install-deps.sh" --list $sets | paste -sd' ')" "$expected"
done <<'CASES'
run|build-essential debhelper cmake libfoo-dev fonts-dejavu-extra
run test|build-essential debhelper cmake googletest orca libfoo-dev fonts-dejavu-extra xvfb python3-gi
test fuzz|build-essential debhelper cmake googletest orca libfoo-dev fonts-dejavu-extra xvfb python3-gi clang libclang-rt-dev
fuzz analyse|clang libclang-rt-dev clang-tidy clazy
CASES

# SETS | what is installed before | what sudo and apt-get are asked, joined by ;
while IFS='|' read -r sets before expected; do
  fresh_state
  for thing in $before; do
    case $thing in
      dpkg-dev) cp "$STUB_DPKG_DEV" "$STUB_STATE/.bin/" ;;
      .*) touch "$STUB_STATE/$thing" ;;
      *) echo "installed amd64" >"$STUB_STATE/$thing" ;;
    esac
  done
  status=0
  # shellcheck disable=SC2086 # a list of set names
  PATH=$deps_path "$tree/scripts/install-deps.sh" $sets >"$work/deps.out" 2>&1 || status=$?
  expect "install-deps.sh $sets with '$before': status" "$status" 0
  expect "install-deps.sh $sets with '$before'" "$(paste -sd';' "$STUB_STATE/.log" 2>/dev/null)" "$expected"
done <<'CASES'
run||sudo;update;build-dep -P nocheck ./;satisfy fonts-dejavu-extra
run test|dpkg-dev|sudo;update;build-dep -P pkg.bitvane.fulltests ./;satisfy fonts-dejavu-extra,xvfb,python3-gi (>= 3)
run|dpkg-dev .build-deps|sudo;update;build-dep -P nocheck ./;satisfy fonts-dejavu-extra
run|.build-deps .depends|sudo;update;build-dep -P nocheck ./;satisfy fonts-dejavu-extra
run|dpkg-dev .build-deps .depends|
fuzz||sudo;update;install clang libclang-rt-dev
run fuzz|dpkg-dev .build-deps .depends clang|sudo;update;build-dep -P nocheck ./;satisfy fonts-dejavu-extra;install clang libclang-rt-dev
run analyse|dpkg-dev .build-deps .depends clang clang-tidy clazy|
CASES

# Without root or sudo, the set-up says what it would install and fails.
fresh_state
status=0
PATH=${deps_path/$work\/sudo:/} "$tree/scripts/install-deps.sh" run >"$work/deps.out" 2>&1 || status=$?
expect "install-deps.sh run without sudo: status" "$status" 1
expect "install-deps.sh run without sudo says so" "$(grep -c '^Run as root or install sudo to install: ' "$work/deps.out")" 1

# Two set-ups at once on a fresh machine: the second waits for the first,
# then finds the build dependencies there and installs nothing.
fresh_state
export STUB_APT_SECONDS=0.3
twice_at_once install-deps.sh env PATH="$deps_path" "$tree/scripts/install-deps.sh" run
expect "apt-get runs of the two (update, build-dep, satisfy)" "$(grep -vc '^sudo$' "$STUB_STATE/.log")" 3

passed "PASS: install_missing"
