# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# shellcheck disable=SC2016,SC2154 # the script run inside a root expands its own variables; the caller sets leg, base, suite and sources
# Sourced by the scripts that build Debian roots and run commands in them
# (debian13-leg.sh, arm64-leg.sh). The caller sets, before calling:
#   leg      its directory: logs/, apt-archives/ (each root's apt cache) and
#            the roots themselves
#   base     the tarball of its base root
#   suite, sources  the release and the apt lines its base root is made from
# Each root runs in a private mount and pid namespace: its /proc, /sys, /dev,
# /dev/shm, /tmp and /run vanish with the namespace, together with anything
# left running inside, and nothing mounted there is ever visible to the host.

roots_name=$(basename "$0" .sh)

seconds() { echo $(($(date +%s) - $1)); }
step() {
  step_name=$1
  step_start=$(date +%s)
  echo "== $roots_name: $step_name"
}
step_done() { echo "== $roots_name: $step_name done in $(seconds "$step_start") s"; }

# base_root [MMDEBSTRAP_OPTION...]: $base is a minimal root of $suite from
# $sources, with the archive's certificates, made by mmdebstrap today (with
# the options given) or before, with the same options, today.
base_root() {
  local key
  key="$(date -u +%F) ${sources[*]}${*:+ $*}"
  mkdir -p "$leg/apt-archives/partial" "$leg/logs"
  if [ -f "$base" ] && [ "$(cat "$base.key" 2>/dev/null)" = "$key" ]; then
    echo "== $roots_name: the base root of $(date -u +%F) is current"
    return 0
  fi
  step "base root of $suite $*"
  command -v mmdebstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap >/dev/null
  rm -f "$base" "$base.key"
  # mmdebstrap writes a tarball when the name ends in .tar.
  unshare --mount --propagation private mmdebstrap --variant=minbase --mode=root --include=ca-certificates "$@" \
    "$suite" "$leg/base.new.tar" "${sources[@]}" >"$leg/logs/mmdebstrap.log" 2>&1 || {
    tail -n 30 "$leg/logs/mmdebstrap.log" >&2
    echo "$roots_name: mmdebstrap failed (log: $leg/logs/mmdebstrap.log)" >&2
    exit 1
  }
  mv "$leg/base.new.tar" "$base"
  echo "$key" >"$base.key"
  step_done
}

# Refuses to remove a directory that has anything mounted under it: the rm
# would reach through into what is mounted.
remove_root() {
  local dir=$1
  [ -e "$dir" ] || return 0
  dir=$(realpath "$dir")
  if awk -v d="$dir" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "$roots_name: something is mounted under $dir; not removing it" >&2
    exit 1
  fi
  rm -rf --one-file-system "$dir"
}

# fresh_root DIR: DIR becomes a new copy of the base root.
fresh_root() {
  remove_root "$1"
  mkdir -p "$1"
  tar -C "$1" -xf "$base"
  cp -L /etc/resolv.conf "$1/etc/resolv.conf"
}

# What runs as the namespace's first process: the root's own mounts, then the
# command inside the root with a clean environment.
roots_enter='set -euo pipefail
root=$1 archives=$2
shift 2
mount -t proc proc "$root/proc"
mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$root/sys"
mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
for node in null zero full random urandom tty; do
  touch "$root/dev/$node"
  mount --bind "/dev/$node" "$root/dev/$node"
done
mkdir "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=620,gid=5 devpts "$root/dev/pts"
ln -s pts/ptmx "$root/dev/ptmx"
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
mount -t tmpfs -o mode=755,nosuid,nodev tmpfs "$root/run"
mkdir -m 1777 "$root/run/lock"
mount --bind "$archives" "$root/var/cache/apt/archives"
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb ${ROOT_DISPLAY:+DISPLAY=$ROOT_DISPLAY} \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"'

# in_root DIR SCRIPT [ARG...]: SCRIPT run by bash inside DIR, in a namespace of
# its own that ends, with everything in it, when SCRIPT does. With
# ROOT_DISPLAY set, the root's programs take it as their DISPLAY: the abstract
# X sockets of a server on the host are shared with the root.
in_root() {
  local dir=$1 script=$2
  shift 2
  unshare --mount --pid --fork --propagation private --kill-child \
    bash -c "$roots_enter" enter "$dir" "$leg/apt-archives" bash -c "set -euxo pipefail; $script" in-root "$@"
}
