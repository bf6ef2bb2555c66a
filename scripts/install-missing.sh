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

install_missing() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  # apt-get update takes the package lists' lock without waiting for it, so
  # two set-ups at once queue on a lock of their own; the second then finds
  # what the first installed. DPkg::Lock::Timeout waits for an apt run that
  # is not ours.
  local lock
  lock=$(apt_lock)
  local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  "${sudo[@]}" flock "$lock" bash -c '
    source "$1"
    shift
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && exit 0
    echo "Installing: ${missing[*]}"
    '"${apt[*]}"' update -qq
    '"${apt[*]}"' install -y -qq --no-install-recommends "${missing[@]}"' \
    install-missing "${BASH_SOURCE[0]}" "${missing[@]}"
}
