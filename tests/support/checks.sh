# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the check scripts that report every fault they find before they
# fail (tests/packaging, tests/windows): their arguments, the faults counted,
# and the verdict; and the tests of the project's scripts (tests/scripts).

# arguments COUNT USAGE ARG...: unless there are COUNT ARGs, says USAGE and
# exits with status 2.
arguments() {
  [ $(($# - 2)) -ge "$1" ] || { echo "usage: $2" >&2; exit 2; }
}

# build_folder DIR: DIR as an absolute path, failing unless it is a
# configured CMake build.
build_folder() {
  [ -f "$1/CMakeCache.txt" ] || { echo "FAIL: $1 is not a configured build folder" >&2; exit 1; }
  (cd "$1" && pwd)
}

# fail MESSAGE: a fault, said on standard error and counted; the check goes on.
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect WHAT GOT WANTED: a fault unless GOT is WANTED; says ok otherwise.
expect() {
  if [ "$2" = "$3" ]; then echo "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi
}

# passed MESSAGE: exits with status 1 if a fault was found, else says MESSAGE.
passed() {
  [ "$failures" -eq 0 ] || exit 1
  echo "$1"
}

# the_deb DIR: the Bitvane package in DIR; exits with status 1 if there is none.
the_deb() {
  local found=("$1"/bitvane_*.deb)
  [ -f "${found[0]}" ] || { echo "FAIL: no .deb in $1" >&2; exit 1; }
  echo "${found[0]}"
}
