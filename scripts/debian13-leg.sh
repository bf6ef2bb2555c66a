#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI's Debian 13 leg, as root on a Debian machine of any release: a new user's
# `make test` and `make package` of HEAD in a fresh Debian 13 root, then that
# package installed into a bare one, where it must map its window under Xvfb.
#   scripts/debian13-leg.sh [--worktree]
#   scripts/debian13-leg.sh --enter COMMAND  (in the root the last run kept)
# More in docs/ci.md (The Debian 13 leg).
# shellcheck disable=SC2016 # the scripts run inside a root expand their own variables
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD

worktree=
enter_command=
case ${1:-} in
  --worktree) worktree=1 ;;
  --enter) enter_command=${2:?"usage: $0 --enter COMMAND"} ;;
  "") ;;
  *)
    echo "usage: $0 [--worktree | --enter COMMAND]" >&2
    exit 2
    ;;
esac
[ "$(id -u)" -eq 0 ] || { echo "debian13-leg: run as root (it builds and enters root file systems)" >&2; exit 1; }

leg=$project/build/debian13
jobs=${JOBS:-$(nproc)}
root_tag=debian13-leg
root_dir=$leg
# shellcheck source=scripts/roots.sh
source scripts/roots.sh
leg_start=$(date +%s)

build_root=$leg/root
bare_root=$leg/bare
if [ -n "$enter_command" ]; then
  [ -d "$build_root/root/bitvane" ] || { echo "debian13-leg: no build root kept in $build_root" >&2; exit 1; }
  root_bind_cache
  in_root "$build_root" "cd ~/bitvane; $enter_command"
  exit
fi

# 1. The build root: what a user has who has just cloned the repository (git
# and make), then what `make test` installs there, by the project's own
# set-up run in it; cached without the clone while that list is unchanged and
# the archive has nothing newer.
if [ -n "$worktree" ]; then
  mapfile -t test_packages < <(scripts/install-deps.sh --list run test)
else
  mapfile -t test_packages < <(bash <(git show HEAD:scripts/install-deps.sh) --list run test)
fi
make_build_root() {
  base_root "$1"
  clone_into "$1/root/bitvane" ${worktree:+--worktree}
  in_root "$1" 'apt-get update -qq
apt-get install -y -qq --no-install-recommends git make >/dev/null
cd ~/bitvane
scripts/install-deps.sh run test' >"$leg/logs/build-root.log" 2>&1 || {
    tail -n 30 "$leg/logs/build-root.log" >&2
    echo "debian13-leg: the set-up failed in the build root (log: $leg/logs/build-root.log)" >&2
    exit 1
  }
  remove_root "$1/root/bitvane"
}
cached_root debian13-build "$build_root" make_build_root git make "${test_packages[@]}"

# 2. A clone in the fresh copy, then the README's commands.
step "clone of $(git rev-parse --short HEAD) in the build root"
src=$build_root/root/bitvane
clone_into "$src" ${worktree:+--worktree}
step_done

root_bind_cache
step "make test and make package in Debian 13"
in_root "$build_root" 'apt-get update -qq
apt-get install -y -qq --no-install-recommends git make >/dev/null
cd ~/bitvane
export CI=true
make test JOBS=$1
make package JOBS=$1' "$jobs" 2>&1 | tee "$leg/logs/make.log"
step_done
debs=("$src"/build/bitvane_*.deb)
[ -f "${debs[0]}" ] || { echo "debian13-leg: make package made no .deb" >&2; exit 1; }
deb=${debs[0]}
cp "$deb" "$leg/"
echo "== debian13-leg: package $(basename "$deb")"

# 3. The bare root: apt installs the package and what it depends on; the tools
# that watch the program come after, so that they bring none of its libraries.
# The bare root is a fresh copy of the base root: no build root's cache folder.
root_binds=
root_env=()
base_root "$bare_root"
step "install $(basename "$deb") into a bare Debian 13 root and start it under Xvfb"
cp "$deb" "$bare_root/root/"
in_root "$bare_root" 'apt-get update -qq
apt-get install -y -qq ./root/$1 >/dev/null
dpkg-query -W bitvane
command -v bitvane
apt-get install -y -qq --no-install-recommends xvfb xdotool x11-utils >/dev/null
# Xvfb picks a free display: the abstract X sockets are shared with the host.
# -noreset: the server must not start over when its last client leaves
# (a program connecting meanwhile would be refused).
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>/tmp/display >/tmp/xvfb.log 2>&1 &
for _ in $(seq 100); do [ -s /tmp/display ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 /tmp/display)
bitvane >/tmp/bitvane.log 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name "^Bitvane v" | head -n1) || {
  cat /tmp/bitvane.log
  exit 1
}
xwininfo -id "$window" | grep -E "Map State|Width|Height"
xwininfo -id "$window" | grep -q "Map State: IsViewable"
kill -0 "$app"
kill "$app"
wait "$app" || true' "$(basename "$deb")" 2>&1 | tee "$leg/logs/bare.log"
step_done

if [ -z "${KEEP:-}" ]; then
  remove_root "$build_root"
  remove_root "$bare_root"
fi
echo "PASS: debian13-leg: make test, make package and the installed program on Debian 13, in $(seconds "$leg_start") s"
