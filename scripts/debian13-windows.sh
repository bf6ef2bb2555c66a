#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build where the machine is not Debian 13 (`make windows` on
# Debian 12 comes here): COMMAND, by default `make windows`, runs in a private
# Debian 13 root on a clone of the checkout, and build-windows/ comes back.
# Run as root; otherwise it runs itself through sudo.
#   scripts/debian13-windows.sh [COMMAND [ARG...]]
#   scripts/debian13-windows.sh --enter COMMAND   (bash COMMAND in the root the last run kept)
# More in docs/building.md (Windows).
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "debian13-windows: run as root (it builds and enters a root file system)" >&2; exit 1; }
  exec sudo --preserve-env=CI,JOBS,BITVANE_WINDOWS_QT,BITVANE_CACHE_DIR,KEEP "$0" "$@"
fi

root_tag=debian13-windows
root_dir=$project/build/debian13
# shellcheck source=scripts/roots.sh
source scripts/roots.sh
run_start=$(date +%s)
windows_root=$root_dir/windows-root
src=$windows_root/root/bitvane

# What COMMAND sees of the host, and its environment. The clone is root's
# ~/bitvane in the root, so the shared Qt is ~/shared/windows beside it.
root_home=/root
bind_checkout() {
  root_bind_cache
  [ ! -d ../shared/windows ] || root_bind ro "$(realpath ../shared/windows)" "$root_home/shared/windows"
  mkdir -p .cache
  root_bind rw "$project/.cache" "$root_home/bitvane/.cache"
  [ -z "${BITVANE_WINDOWS_QT:-}" ] || root_bind ro "$(realpath "$BITVANE_WINDOWS_QT")" /opt/bitvane-windows-qt
}
environment=("JOBS=${JOBS:-$(nproc)}")
[ -z "${CI:-}" ] || environment+=("CI=$CI")
[ -z "${BITVANE_WINDOWS_QT:-}" ] || environment+=(BITVANE_WINDOWS_QT=/opt/bitvane-windows-qt)

if [ "${1:-}" = --enter ]; then
  [ -d "$src" ] || { echo "$root_tag: no root kept in $windows_root" >&2; exit 1; }
  bind_checkout
  in_root "$windows_root" "cd ~/bitvane; ${2:?"usage: $0 --enter COMMAND"}"
  exit
fi
[ $# -gt 0 ] || set -- make windows

# 1. The Windows build's root: the base root and the Windows build's packages,
# cached while that list is unchanged and the archive has nothing newer.
mapfile -t packages < <(scripts/install-windows-deps.sh --list)
packages+=(git)
make_windows_root() {
  base_root "$1"
  in_root "$1" 'apt-get update -qq
apt-get install -y -qq --no-install-recommends "$@" >/dev/null
x86_64-w64-mingw32-g++-posix --version | head -n1
wine --version' "${packages[@]}" >"$root_dir/logs/windows-root.log" 2>&1 || {
    tail -n 30 "$root_dir/logs/windows-root.log" >&2
    echo "$root_tag: installing the packages failed (log: $root_dir/logs/windows-root.log)" >&2
    exit 1
  }
  tail -n 2 "$root_dir/logs/windows-root.log"
}
cached_root windows "$windows_root" make_windows_root "${packages[@]}"

# 2. The clone in that fresh copy, and COMMAND in it.
step "clone of $(git rev-parse --short HEAD) and the worktree in the Windows build root"
clone_into "$src" --worktree
step_done
bind_checkout

step "$* in Debian 13"
status=0
in_root "$windows_root" 'cd ~/bitvane
exec env "$@"' "${environment[@]}" "$@" 2>&1 | tee "$root_dir/logs/windows.log" || status=$?
step_done

# 3. The results.
if [ -d "$src/build-windows" ]; then
  rm -rf build-windows
  mkdir build-windows
  tar -C "$src/build-windows" --exclude=./wine -cf - . | tar -C build-windows -xf -
  chown -R --reference=. build-windows
  echo "== $root_tag: build-windows/ copied back"
fi
if [ "$status" -ne 0 ]; then
  echo "FAIL: $root_tag: $* ended with status $status; the root stays in $windows_root ($0 --enter COMMAND)" >&2
  exit "$status"
fi
[ -n "${KEEP:-}" ] || remove_root "$windows_root"
echo "PASS: $root_tag: $* in Debian 13, in $(seconds "$run_start") s"
