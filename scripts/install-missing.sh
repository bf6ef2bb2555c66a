# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the dependency scripts: install_missing PACKAGE[:ARCH]... installs,
# with apt-get as root or via sudo, those not installed yet; set-ups started at
# once wait for each other (BITVANE_APT_LOCK, by default /run/lock/bitvane-apt.lock).
# More in docs/building.md (The set-up).

# package_installed NAME[:ARCH]: NAME installed for ARCH, by default the
# machine's own architecture (or for all, as an architecture-independent
# package is). dpkg-query prints one status a line for each architecture the
# package is installed for, once a foreign architecture such as arm64 is in.
package_installed() {
  local name=${1%%:*} arch
  if [[ $1 == *:* ]]; then arch=${1#*:}; else arch=$(dpkg --print-architecture); fi
  dpkg-query -W -f='${db:Status-Status} ${Architecture}\n' "$name" 2>/dev/null |
    grep -qE "^installed ($arch|all)\$"
}

missing_packages() {
  local p
  for p in "$@"; do
    package_installed "$p" || echo "$p"
  done
}

# The lock that the machine's set-ups queue on.
apt_lock() { echo "${BITVANE_APT_LOCK:-/run/lock/bitvane-apt.lock}"; }

# The apt-get of the set-ups: DPkg::Lock::Timeout waits for an apt run that is
# not ours.
# shellcheck disable=SC2034 # used by the scripts that source this file
apt_get=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)

# as_root_locked WHAT COMMAND...: COMMAND as root (via sudo when not), under
# the set-ups' lock. apt-get update takes the package lists' lock without
# waiting for it, so two set-ups at once queue on a lock of their own; the
# second must then look again at what is missing, as the first may have
# installed it. WHAT says what it would install, for one that cannot.
as_root_locked() {
  local what=$1 sudo=()
  shift
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to install: $what" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" flock "$(apt_lock)" "$@"
}

install_missing() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  as_root_locked "${missing[*]}" bash -c '
    source "$1"
    shift
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && exit 0
    echo "Installing: ${missing[*]}"
    "${apt_get[@]}" update -qq
    "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"' \
    install-missing "${BASH_SOURCE[0]}" "${missing[@]}"
}

# control_field FILE FIELD: the dependency entries of FIELD in every stanza
# of the deb822 FILE (debian/control, debian/tests/control), one a line.
control_field() {
  awk -v field="$2" '/^#/ { next }
    /^$/ { on = 0 }
    /^[^ \t]/ { on = (tolower($1) == tolower(field) ":"); sub(/^[^:]*:/, "") }
    on' "$1" | tr , '\n' | sed 's/^[[:space:]]*//; s/[[:space:]]*$//; /^$/d'
}

# in_profile ENTRY PROFILE: whether a build with the one build profile PROFILE
# (none when empty) takes the Build-Depends ENTRY: it has no restriction
# lists, or in one of them (<a !b> <c>) every term holds.
in_profile() {
  [[ $1 == *'<'* ]] || return 0
  local list term
  while read -r list; do
    for term in $list; do
      [[ $term == "!$2" || ($term != '!'* && $term != "$2") ]] && continue 2
    done
    return 0
  done < <(grep -o '<[^>]*>' <<<"$1" | tr -d '<>')
  return 1
}
