#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/install-missing.sh against stand-ins for dpkg, dpkg-query and
# apt-get: which packages count as installed, on a machine with a foreign
# architecture too, and two set-ups at once, which must queue, not collide.
# Usage: install_missing_test.sh   (docs/ci.md, The leg driver)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
export STUB_STATE=$work/state BITVANE_APT_LOCK=$work/apt.lock
mkdir "$STUB_STATE"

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
# apt-get install: notes when it runs, takes its time, then marks the
# packages installed; a second apt-get while one runs is a collision.
cat >"$work/bin/apt-get" <<'STUB'
#!/bin/sh
if ! mkdir "$STUB_STATE/.running" 2>/dev/null; then
  echo collision >>"$STUB_STATE/.log"
  exit 100
fi
echo "$*" >>"$STUB_STATE/.log"
sleep 0.3
for arg; do
  case $arg in -* | install | update) ;; *) echo "installed amd64" >"$STUB_STATE/${arg%%:*}" ;; esac
done
rmdir "$STUB_STATE/.running"
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin"/*
export PATH=$work/bin:$PATH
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

# Two set-ups at once for the same missing packages: the second waits for
# the first and then finds nothing to install.
rm -f "$STUB_STATE"/* "$STUB_STATE/.log"
install_missing googletest xvfb >"$work/first.out" 2>&1 &
first=$!
install_missing googletest xvfb >"$work/second.out" 2>&1 &
second=$!
status=0
wait "$first" || status=$?
expect "the first set-up's status" "$status" 0
status=0
wait "$second" || status=$?
expect "the second set-up's status" "$status" 0
expect "collisions between the two" "$(grep -c collision "$STUB_STATE/.log" || true)" 0
expect "apt-get runs (one update and one install)" "$(wc -l <"$STUB_STATE/.log")" 2
expect "nothing missing after both" "$(missing_packages googletest xvfb)" ""

passed "PASS: install_missing"
