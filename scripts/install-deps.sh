#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the sets named need and is missing (apt-get, as root or via
# sudo), or with --list prints the packages' names, one a line.
#   scripts/install-deps.sh [--list] SET...   e.g. run, or run test fuzz
# run and test are the Debian package's own lists:
#   run   debian/control's Build-Depends less the tests' (build profile
#         nocheck), and what the bitvane package Depends on beside them;
#   test  all the Build-Depends with make test's own tools (build profile
#         pkg.bitvane.fulltests), those Depends, and the Depends of the
#         autopkgtest (debian/tests/control).
# More in docs/building.md (What each command installs).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/.."
# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh

sets="run test fuzz analyse repro"
list=
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
[ $# -gt 0 ] || { echo "usage: $0 [--list] SET... (the sets: $sets)" >&2; exit 2; }

# profile: the build profile of apt-get build-dep, none without run and
# test; depends: the entries for apt-get satisfy; packages: the rest, by name.
profile='' tests='' depends=() packages=()
for set in "$@"; do
  case $set in
    run) profile=nocheck ;;
    test) tests=1 ;;
    # CI's slower checks, whose scripts install them with run and test.
    # libFuzzer comes with clang's runtime; gcc's sanitizer runtimes come with g++
    fuzz) packages+=(clang libclang-rt-dev) ;;
    analyse) packages+=(clang clang-tidy clazy) ;;
    repro) packages+=(diffoscope-minimal) ;;
    *) echo "install-deps.sh: no such set of packages: $set (the sets: $sets)" >&2; exit 2 ;;
  esac
done
# The test profile's Build-Depends hold all of nocheck's.
[ -z "$tests" ] || profile=pkg.bitvane.fulltests
if [ -n "$profile" ]; then
  # Substitution variables are the package build's to fill in; the
  # autopkgtest's own package (bitvane, @) is what the build makes.
  mapfile -t depends < <({
    control_field debian/control Depends
    [ -z "$tests" ] || [ ! -f debian/tests/control ] || control_field debian/tests/control Depends
  } | grep -vE -e '\$\{' -e '^@' -e '^bitvane([ :(]|$)' | awk '!seen[$0]++')
fi
depends_line=$(IFS=,; echo "${depends[*]}")

# --list: the first name of each entry, without version or architecture;
# dpkg-query knows debhelper-compat, the name debhelper provides, by debhelper's.
if [ -n "$list" ]; then
  {
    if [ -n "$profile" ]; then
      # apt-get build-dep brings build-essential, which a package build assumes.
      echo build-essential
      while read -r entry; do
        if in_profile "$entry" "$profile"; then echo "$entry"; fi
      done < <(control_field debian/control Build-Depends)
      printf '%s\n' "${depends[@]}"
    fi
    printf '%s\n' "${packages[@]}"
  } | sed 's/[ :(<[|].*//; s/^debhelper-compat$/debhelper/' | awk 'NF && !seen[$0]++'
  exit 0
fi

# unmet: what is not installed yet, empty when all is. Before build-essential
# is in, dpkg-dev (dpkg-checkbuilddeps) may be missing too.
unmet() {
  if [ -n "$profile" ]; then
    if command -v dpkg-checkbuilddeps >/dev/null; then
      dpkg-checkbuilddeps -P "$profile" debian/control 2>&1 || true
      dpkg-checkbuilddeps -d "$depends_line" debian/control 2>&1 || true
    else
      echo "build-essential and the build dependencies"
    fi | sed 's/.*[Uu]nmet build dependencies: //'
  fi
  missing_packages "${packages[@]}"
}
unmet_now=$(unmet | tr '\n' ' ')
[ -n "${unmet_now// /}" ] || exit 0
# The installing is this script again as root, under the set-ups' lock,
# where it looks again at what is missing.
if [ -z "${BITVANE_APT_LOCKED:-}" ]; then
  as_root_locked "$unmet_now" env BITVANE_APT_LOCKED=1 "$here/install-deps.sh" "$@"
  exit
fi
echo "Installing: $unmet_now"
"${apt_get[@]}" update -qq
if [ -n "$profile" ]; then
  "${apt_get[@]}" build-dep -y -qq --no-install-recommends -P "$profile" ./
  "${apt_get[@]}" satisfy -y -qq --no-install-recommends "$depends_line"
fi
[ ${#packages[@]} -eq 0 ] || "${apt_get[@]}" install -y -qq --no-install-recommends "${packages[@]}"
