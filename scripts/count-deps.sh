#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Counts the packages and megabytes each set of scripts/install-deps.sh
# brings to a fresh minimal root (git and make) of each Debian release; with
# --build, proves there that the run set alone serves `make run` and the plain
# CMake build. As root. More in docs/building.md (What each command installs).
#   scripts/count-deps.sh [--build] [SUITE...]   default: bookworm trixie
# shellcheck disable=SC2016 # the scripts run inside the root expand their own variables
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "count-deps: run as root (it builds and enters root file systems)" >&2; exit 1; }
build=
if [ "${1:-}" = --build ]; then
  build=1
  shift
fi

# What a command installs: make run, make test, and the CI scripts' sets;
# each as its name and its packages.
combinations=("run" "run test" "run test fuzz" "run test analyse" "run test repro")
plans=()
for combination in "${combinations[@]}"; do
  # shellcheck disable=SC2086 # a combination is a list of set names
  plans+=("$combination" "$(scripts/install-deps.sh --list $combination | tr '\n' ' ')")
done

[ $# -gt 0 ] || set -- bookworm trixie
for suite in "$@"; do
  root_tag=count-deps-$suite
  root_dir=$PWD/build/count-deps/$suite
  root_suite=$suite
  # shellcheck source=scripts/roots.sh
  source scripts/roots.sh
  root=$root_dir/root
  base_root "$root"
  # A fresh machine: the base, git and make. apt simulates without
  # downloading: an Inst line a package, and the URIs (with their sizes) of
  # the archives that a real run would fetch, which are all of them once the
  # machine's shared .debs are out of the root's archives.
  in_root "$root" 'apt-get update -qq
apt-get install -y -qq --no-install-recommends git make >/dev/null
apt-get clean
while [ $# -gt 0 ]; do
  combination=$1 names=$2
  shift 2
  count=$(apt-get install -s --no-install-recommends $names | grep -c "^Inst ")
  bytes=$(apt-get install --print-uris -qq --no-install-recommends $names | awk "{ sum += \$3 } END { print sum + 0 }")
  printf "%s\t%s\t%d packages\t%d MB\n" "$(. /etc/os-release && echo "$VERSION_CODENAME")" "$combination" "$count" $((bytes / 1000000))
done' "${plans[@]}" 2>"$root_dir/logs/count.log"
  if [ -n "$build" ]; then
    clone_into "$root/root/bitvane"
    # make run builds, then starts the program, here on Qt's offscreen
    # platform: it must still be running 5 s after it appeared. What make run
    # installed is dpkg's count of packages after it less before it.
    in_root "$root" 'cd ~/bitvane
installed() { dpkg-query -W -f="\${db:Status-Status}\n" | grep -cx installed; }
program() { for exe in /proc/[0-9]*/exe; do [ "$(readlink "$exe" 2>/dev/null)" != "$PWD/build/bitvane" ] || basename "${exe%/exe}"; done; }
running() { [ -n "$(program)" ]; }
before=$(installed)
expected=$(apt-get install -s --no-install-recommends $(scripts/install-deps.sh --list run) | grep -c "^Inst ")
QT_QPA_PLATFORM=offscreen make run JOBS="$1" >/tmp/make-run.log 2>&1 &
make=$!
while kill -0 "$make" 2>/dev/null && ! running; do sleep 1; done
sleep 5
running || { tail -n 30 /tmp/make-run.log; echo "make run did not start the program, or it ended"; exit 1; }
kill $(program) "$make"
after=$(installed)
echo "make run: installed $((after - before)) packages, the run set counts $expected; the program started"
[ $((after - before)) -eq "$expected" ]
cmake -S . -B b -DBUILD_TESTING=OFF >/dev/null && cmake --build b -j"$1" >/dev/null && cmake --install b --prefix /tmp/plain >/dev/null
test -x /tmp/plain/bin/bitvane
echo "plain CMake build with the tests off: built and installed $(find /tmp/plain -type f | wc -l) files"
if cmake -S . -B t >/tmp/with-tests.log 2>&1; then echo "configuring with the tests did not stop"; exit 1; fi
grep -F "GoogleTest not found" /tmp/with-tests.log' "${JOBS:-$(nproc)}" 2>"$root_dir/logs/build.log" || {
      tail -n 30 "$root_dir/logs/build.log" >&2
      echo "count-deps: the run set's check failed in $suite (log: $root_dir/logs/build.log)" >&2
      exit 1
    }
  fi
  remove_root "$root"
done
