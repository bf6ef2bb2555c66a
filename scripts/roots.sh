# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that work in private Debian roots, as root: roots
# cached machine-wide by content, fresh copies, a clone of the checkout, and
# commands run in private namespaces. Set root_tag and root_dir first.
# More in docs/ci.md (The private roots).
# shellcheck disable=SC2016 # the scripts run inside a root expand their own variables

: "${root_tag:?}" "${root_dir:?}"
# The release and architecture may be set before sourcing; the caller's
# working directory is the checkout.
root_suite=${root_suite:-trixie}
root_arch=${root_arch:-$(dpkg --print-architecture)}
root_mirror=http://deb.debian.org/debian
root_sources=("deb $root_mirror $root_suite main" "deb $root_mirror $root_suite-updates main"
  "deb http://deb.debian.org/debian-security $root_suite-security main")
root_options=(--variant=minbase --mode=root --include=ca-certificates "--arch=$root_arch")
# Extra bind mounts for in_root: lines of "ro|rw<TAB>HOST_DIR<TAB>DIR_IN_ROOT" (root_bind adds them).
root_binds=
# Extra NAME=VALUE for the environment of what in_root runs.
root_env=()
# shellcheck source=scripts/cache.sh
source scripts/cache.sh
root_cache=$(cache_dir roots)
# The .debs downloaded into any root of this release and architecture.
root_apt=$(cache_dir "apt/$root_suite-$root_arch")
mkdir -p "$root_dir/logs"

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

# fresh_root DIR TARBALL: DIR becomes a new copy of TARBALL; fails if the
# tarball cannot be read to its end.
fresh_root() {
  remove_root "$1"
  mkdir -p "$1"
  tar -C "$1" -xf "$2" || return 1
  cp -L /etc/resolv.conf "$1/etc/resolv.conf"
}

# root_bind ro|rw HOST_DIR DIR_IN_ROOT: the next in_root calls see HOST_DIR at
# DIR_IN_ROOT, read-only or writable.
root_bind() {
  root_binds+="$1"$'\t'"$2"$'\t'"$3"$'\n'
}

# root_bind_cache: the next in_root calls see the machine's whole cache folder,
# writable, at /var/cache/bitvane, and the builds there use it (a build root's).
root_bind_cache() {
  root_bind rw "$(cache_dir)" /var/cache/bitvane
  root_env+=(BITVANE_CACHE_DIR=/var/cache/bitvane CCACHE_DIR=/var/cache/bitvane/ccache)
}

# What runs as the namespace's first process: the root's own mounts, then the
# command inside the root with a clean environment (and root_env's).
root_enter='set -euo pipefail
root=$1
shift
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
while IFS=$'\''\t'\'' read -r mode from to; do
  [ -n "$mode" ] || continue
  mkdir -p "$root$to"
  mount --bind "$from" "$root$to"
  [ "$mode" = rw ] || mount -o remount,bind,ro "$root$to"
done <<<"$ROOT_BINDS"
exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb ${ROOT_DISPLAY:+DISPLAY=$ROOT_DISPLAY} \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"'

# link_debs FROM TO: the .debs of FROM that TO lacks, hard-linked into it
# (copied where the two are on different file systems).
link_debs() {
  find "$1" -maxdepth 1 -name '*.deb' -exec cp -l -n -t "$2" {} + 2>/dev/null ||
    find "$1" -maxdepth 1 -name '*.deb' -exec cp -n -t "$2" {} +
}

# in_root DIR SCRIPT [ARG...]: SCRIPT run by bash inside DIR, in a namespace of
# its own that ends, with everything in it, when SCRIPT does. With
# ROOT_DISPLAY set, the root's programs take it as their DISPLAY: the abstract
# X sockets of a server on the host are shared with the root. The root's own
# apt archives start with the machine's .debs, and what apt downloads there
# goes back: apt's lock on its archives does not wait, so no two roots share one.
in_root() {
  local dir=$1 script=$2 status=0 lock
  shift 2
  mkdir -p "$dir/var/cache/apt/archives/partial"
  link_debs "$root_apt" "$dir/var/cache/apt/archives"
  ROOT_BINDS=$root_binds unshare --mount --pid --fork --propagation private --kill-child \
    bash -c "$root_enter" enter "$dir" "${root_env[@]}" bash -c "set -euxo pipefail; $script" in-root "$@" || status=$?
  exec {lock}>"$root_apt.lock"
  flock "$lock"
  link_debs "$dir/var/cache/apt/archives" "$root_apt"
  debs_prune "$root_apt"
  exec {lock}>&-
  return "$status"
}

# root_current DIR PACKAGE...: whether the root in DIR is what the archive
# resolves to now: after apt-get update, apt-get -s dist-upgrade and install
# of PACKAGE... find nothing to do. The host's apt works on the root's folder,
# so that nothing runs under an emulator.
root_current() {
  local dir=$1 apt changes log
  shift
  log=$root_dir/logs/apt-update-$(basename "$dir").log
  apt=(apt-get -q -o "Dir=$dir" -o APT::Sandbox::User=root -o "APT::Architecture=$root_arch"
    -o "APT::Architectures=$root_arch" -o Debug::NoLocking=true)
  "${apt[@]}" update >"$log" 2>&1 || {
    echo "== $root_tag: apt-get update failed in $dir (log: $log)" >&2
    return 1
  }
  # apt failing (a package gone from the archive, unmet dependencies) lists
  # no change, yet the root is not what a fresh set-up would get.
  changes=$("${apt[@]}" -s dist-upgrade 2>&1 && "${apt[@]}" -s install --no-install-recommends "$@" 2>&1) || {
    echo "== $root_tag: apt cannot bring $dir up to date:" >&2
    tail -n 5 <<<"$changes" >&2
    return 1
  }
  changes=$(grep -E '^(Inst|Remv) ' <<<"$changes" | sort -u) || true
  [ -z "$changes" ] && return 0
  echo "== $root_tag: the archive has moved on ($(wc -l <<<"$changes") changes), e.g.:"
  head -n 5 <<<"$changes"
  return 1
}

# entry_copy ENTRY KEY DIR: DIR becomes a fresh copy of the cache entry
# ENTRY if it was written to its end for KEY: its key (written last) is KEY,
# and its tarball has the size and checksum recorded. The sum is read first
# and the copy made after it, from the page cache: a reader beside the sum
# (through a fifo) could end before opening it and leave the writer waiting
# for ever, with the entry's lock held.
entry_copy() {
  local entry=$1 dir=$3 size sum
  [ -f "$entry/key" ] && [ -f "$entry/manifest" ] && [ -f "$entry/root.tar.sum" ] || return 1
  [ "$(cat "$entry/key")" = "$2" ] || return 1
  read -r size sum <"$entry/root.tar.sum"
  [ "$(stat -c %s "$entry/root.tar" 2>/dev/null)" = "$size" ] || return 1
  [ "$(sha256sum <"$entry/root.tar" | cut -d' ' -f1)" = "$sum" ] || return 1
  fresh_root "$dir" "$entry/root.tar"
}

# store_root ENTRY DIR KEY: the root in DIR becomes the cache entry ENTRY,
# written beside it and renamed: tarball (no .debs), checksum, the installed
# packages' versions, and last the key.
store_root() {
  local entry=$1 dir=$2 new=$1.new.$$
  rm -rf "$new"
  mkdir -p "$new"
  tar -C "$dir" --exclude='./var/cache/apt/archives/*.deb' -cf "$new/root.tar" .
  echo "$(stat -c %s "$new/root.tar") $(sha256sum <"$new/root.tar" | cut -d' ' -f1)" >"$new/root.tar.sum"
  dpkg-query --admindir="$dir/var/lib/dpkg" -W -f='${Package}:${Architecture} ${Version}\n' | sort >"$new/manifest"
  echo "$3" >"$new/key"
  sync -f "$new/root.tar"
  rm -rf "$entry"
  mv "$new" "$entry"
}

# cached_root NAME DIR MAKER PACKAGE...: DIR becomes a fresh copy of the
# machine's root NAME for root_suite and root_arch, with PACKAGE... in it. The
# cache entry is keyed by NAME, the release, the architecture, mmdebstrap's
# options, the sources and PACKAGE..., and used when it is complete and
# current; otherwise `MAKER DIR` makes the root in DIR anew and it is stored.
# Legs that need one entry at once make it once: the others wait and find it.
cached_root() {
  local name=$1 dir=$2 maker=$3 key entry lock started
  shift 3
  key=$(printf '%s\n' "root $name" "suite $root_suite" "arch $root_arch" "mmdebstrap ${root_options[*]}" \
    "${root_sources[@]}" "packages $*")
  entry=$root_cache/$name-$root_suite-$root_arch-$(sha256sum <<<"$key" | cut -c1-16)
  exec {lock}>"$entry.lock"
  flock "$lock"
  rm -rf "$entry".new.*
  started=$(date +%s)
  if [ -e "$entry" ]; then
    echo "== $root_tag: checking the cached $name root ($entry)"
    if ! entry_copy "$entry" "$key" "$dir"; then
      echo "== $root_tag: the cached $name root is incomplete or damaged"
    elif root_current "$dir" "$@"; then
      cache_used "$entry"
      exec {lock}>&-
      cache_prune "$root_cache"
      echo "== $root_tag: the cached $name root is current: copied and checked in $(seconds "$started") s"
      return 0
    fi
  fi
  echo "== $root_tag: making the $name root ($root_suite, $root_arch)"
  "$maker" "$dir"
  store_root "$entry" "$dir" "$key"
  cache_used "$entry"
  exec {lock}>&-
  cache_prune "$root_cache"
  echo "== $root_tag: the $name root made and stored in $(seconds "$started") s ($entry)"
}

# make_base_root DIR: minbase and the archive's certificates, by mmdebstrap.
make_base_root() {
  local tar=$1.new.tar
  # shellcheck source=scripts/install-missing.sh
  source scripts/install-missing.sh
  install_missing mmdebstrap >/dev/null
  # mmdebstrap writes a tarball when the name ends in .tar. Its .debs come
  # from the machine's and go back there before its clean-up empties the root's.
  ROOT_APT=$root_apt unshare --mount --propagation private mmdebstrap "${root_options[@]}" --skip=essential/unlink \
    --setup-hook='mkdir -p "$1/var/cache/apt/archives/partial" && cp -l -t "$1/var/cache/apt/archives" "$ROOT_APT"/*.deb 2>/dev/null || true' \
    --customize-hook='flock "$ROOT_APT.lock" cp -l -n -t "$ROOT_APT" "$1"/var/cache/apt/archives/*.deb 2>/dev/null || true' \
    "$root_suite" "$tar" "${root_sources[@]}" \
    >"$root_dir/logs/mmdebstrap.log" 2>&1 || {
    tail -n 30 "$root_dir/logs/mmdebstrap.log" >&2
    echo "$root_tag: mmdebstrap failed (log: $root_dir/logs/mmdebstrap.log)" >&2
    exit 1
  }
  fresh_root "$1" "$tar"
  rm -f "$tar"
}

# base_root DIR: DIR becomes a fresh copy of the base root.
base_root() {
  cached_root base "$1" make_base_root ca-certificates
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
