# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the scripts that keep things between runs and clones: cache_dir
# [SUB] prints the machine's cache folder (or its SUB folder), making it.
# The folder is $BITVANE_CACHE_DIR, else /var/cache/bitvane where it can be
# written (root), else ~/.cache/bitvane. Its folders: roots/ (the Debian
# roots), apt/ (the packages downloaded into them), wine/ (the initialised
# Wine prefix), ccache/ (the compiler cache), analyse/ (the analysers' clean
# verdicts). More in docs/ci.md (The caches).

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
