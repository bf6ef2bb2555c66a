# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that keep things between runs and clones: the
# machine's cache folder (cache_dir [SUB]) and its pruning. More in
# docs/ci.md (The caches).

# cache_dir [SUB]: prints the cache folder (or its SUB folder), making it:
# $BITVANE_CACHE_DIR, else /var/cache/bitvane where it can be written (root),
# else ~/.cache/bitvane.
cache_dir() {
  local dir
  for dir in "${BITVANE_CACHE_DIR:-/var/cache/bitvane}" "${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/bitvane"; do
    if mkdir -p "$dir${1:+/$1}" 2>/dev/null && [ -w "$dir${1:+/$1}" ]; then
      (cd "$dir${1:+/$1}" && pwd)
      return 0
    fi
    # An explicit folder that cannot be made is an error, not a fallback.
    [ -z "${BITVANE_CACHE_DIR:-}" ] || break
  done
  echo "cache_dir: cannot make the cache folder ${BITVANE_CACHE_DIR:-/var/cache/bitvane}${1:+/$1}" >&2
  return 1
}

# cache_used ENTRY: ENTRY was used now; cache_prune keeps what was used lately.
cache_used() { touch "$1.used"; }

# cache_prune DIR [DAYS]: the entries of DIR (its folders, each locked by
# ENTRY.lock beside it) unused for more than DAYS days (30) are removed, each
# under its lock and never while another holds it. An entry's last use is the
# time of ENTRY.used, else of the folder. Half-made ones (NAME.new.*) are
# their makers' to remove.
cache_prune() {
  local dir=$1 days=${2:-30} entry stamp lock
  for entry in "$dir"/*/; do
    entry=${entry%/}
    [[ -d $entry && $entry != *.new.* ]] || continue
    stamp=$entry.used
    [ -e "$stamp" ] || stamp=$entry
    [ -n "$(find "$stamp" -maxdepth 0 -mtime +"$days")" ] || continue
    exec {lock}>"$entry.lock"
    if flock -n "$lock"; then
      rm -rf --one-file-system "$entry" "$entry.used"
    fi
    exec {lock}>&-
  done
}

# debs_prune DIR: of the .debs in DIR (NAME_VERSION_ARCH.deb, as apt names
# them), only each package's newest version stays: apt installs no other.
debs_prune() {
  local name newest deb version
  local -A best
  for deb in "$1"/*.deb; do
    [ -e "$deb" ] || continue
    name=$(basename "$deb" .deb)
    name=${name%%_*}_${name##*_}
    version=$(basename "$deb" .deb)
    version=${version#*_}
    version=${version%_*}
    version=${version//%3a/:}
    newest=${best[$name]:-}
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "${newest%% *}"; then
      [ -z "$newest" ] || rm -f "${newest#* }"
      best[$name]="$version $deb"
    else
      rm -f "$deb"
    fi
  done
}
