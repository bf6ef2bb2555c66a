# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that work in private Debian roots, as root: a minimal
# root (mmdebstrap) kept as a tarball, fresh copies of it, a clone of the
# checkout, and commands run inside, each in a private mount and pid namespace.
# Before sourcing, set root_tag and root_dir; root_suite and root_base may be
# set too. The caller's working directory is the checkout.
# More in docs/ci.md (The private roots).
# shellcheck disable=SC2016 # the scripts run inside a root expand their own variables

: "${root_tag:?}" "${root_dir:?}"
root_suite=${root_suite:-trixie}
root_mirror=http://deb.debian.org/debian
root_sources=("deb $root_mirror $root_suite main" "deb $root_mirror $root_suite-updates main"
  "deb http://deb.debian.org/debian-security $root_suite-security main")
base=${root_base:-$root_dir/base.tar}
# Extra bind mounts for in_root: lines of "ro|rw<TAB>HOST_DIR<TAB>DIR_IN_ROOT" (root_bind adds them).
root_binds=
mkdir -p "$root_dir/apt-archives/partial" "$root_dir/logs"

seconds() { echo $(($(date +%s) - $1)); }
step() {
  step_name=$1
  step_start=$(date +%s)
  echo "== $root_tag: $step_name"
}
step_done() { echo "== $root_tag: $step_name done in $(seconds "$step_start") s"; }

# Refuses to remove a directory that has anything mounted under it: the rm
# would reach through into what is mounted.
remove_root() {
  local dir=$1
  [ -e "$dir" ] || return 0
  dir=$(realpath "$dir")
  if awk -v d="$dir" '$5 == d || index($5, d "/") == 1 { found = 1 } END { exit !found }' /proc/self/mountinfo; then
    echo "$root_tag: something is mounted under $dir; not removing it" >&2
    exit 1
  fi
  rm -rf --one-file-system "$dir"
}

# fresh_root DIR [TARBALL]: DIR becomes a new copy of TARBALL, by default the base root.
fresh_root() {
  remove_root "$1"
  mkdir -p "$1"
  tar -C "$1" -xf "${2:-$base}"
  cp -L /etc/resolv.conf "$1/etc/resolv.conf"
}

# root_bind ro|rw HOST_DIR DIR_IN_ROOT: the next in_root calls see HOST_DIR at
# DIR_IN_ROOT, read-only or writable.
root_bind() {
  root_binds+="$1"$'\t'"$2"$'\t'"$3"$'\n'
}

# What runs as the namespace's first process: the root's own mounts, then the
# command inside the root with a clean environment.
root_enter='set -euo pipefail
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
while IFS=$'\''\t'\'' read -r mode from to; do
  [ -n "$mode" ] || continue
  mkdir -p "$root$to"
  mount --bind "$from" "$root$to"
  [ "$mode" = rw ] || mount -o remount,bind,ro "$root$to"
done <<<"$ROOT_BINDS"
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb ${ROOT_DISPLAY:+DISPLAY=$ROOT_DISPLAY} \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"'

# in_root DIR SCRIPT [ARG...]: SCRIPT run by bash inside DIR, in a namespace of
# its own that ends, with everything in it, when SCRIPT does. With
# ROOT_DISPLAY set, the root's programs take it as their DISPLAY: the abstract
# X sockets of a server on the host are shared with the root.
in_root() {
  local dir=$1 script=$2
  shift 2
  ROOT_BINDS=$root_binds unshare --mount --pid --fork --propagation private --kill-child \
    bash -c "$root_enter" enter "$dir" "$root_dir/apt-archives" bash -c "set -euxo pipefail; $script" in-root "$@"
}

# base_root [MMDEBSTRAP_OPTION...]: the base root, minbase and the archive's
# certificates, made today (with the options given, such as --arch=arm64).
base_root() {
  local key lock
  key="$(date -u +%F) ${root_sources[*]}${*:+ $*}"
  # Legs that share a base root and run at once make it once: the second
  # waits for the first and finds it current.
  exec {lock}>"$base.lock"
  flock "$lock"
  if [ -f "$base" ] && [ "$(cat "$base.key" 2>/dev/null)" = "$key" ]; then
    echo "== $root_tag: the base root of $(date -u +%F) is current"
    exec {lock}>&-
    return 0
  fi
  step "base root from $root_mirror $root_suite $*"
  # shellcheck source=scripts/install-missing.sh
  source scripts/install-missing.sh
  install_missing mmdebstrap >/dev/null
  rm -f "$base" "$base.key"
  # mmdebstrap writes a tarball when the name ends in .tar.
  unshare --mount --propagation private mmdebstrap --variant=minbase --mode=root --include=ca-certificates "$@" \
    "$root_suite" "$base.new.tar" "${root_sources[@]}" >"$root_dir/logs/mmdebstrap.log" 2>&1 || {
    tail -n 30 "$root_dir/logs/mmdebstrap.log" >&2
    echo "$root_tag: mmdebstrap failed (log: $root_dir/logs/mmdebstrap.log)" >&2
    exit 1
  }
  mv "$base.new.tar" "$base"
  echo "$key" >"$base.key"
  exec {lock}>&-
  step_done
}

# clone_into DIR [--worktree]: DIR becomes a clone of the checkout's HEAD;
# with --worktree, with its uncommitted changes and untracked files too.
clone_into() {
  git clone -q --no-hardlinks "$PWD" "$1"
  git -C "$1" checkout -q --detach "$(git rev-parse HEAD)"
  if [ "${2:-}" = --worktree ]; then
    git diff HEAD --binary | git -C "$1" apply --allow-empty
    git ls-files --others --exclude-standard -z | xargs -0 -r cp --parents -t "$1"
  fi
}
