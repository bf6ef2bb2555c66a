# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the dependency scripts: install_missing PACKAGE... installs, with
# apt-get as root or via sudo, those of the Debian packages that are not
# installed yet, and does nothing when all are.
install_missing() {
  local p status
  local missing=()
  for p in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  # Another build on the machine may hold dpkg's lock for a while.
  local lock=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}
