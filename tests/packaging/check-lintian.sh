#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs lintian with every tag shown (pedantic and informational included) on
# the .deb in <deb-dir>; fails on any error or warning. The package overrides
# no tag; --show-overrides would list any that one day does.
# Usage: check-lintian.sh <deb-dir>
set -euo pipefail
source "$(dirname "$0")/../support/checks.sh"
arguments 1 "check-lintian.sh <deb-dir>" "$@"
deb=$(the_deb "$1")
lintian --version
# Lintian only advises against root; the checks are the same.
lintian --pedantic --display-info --show-overrides --fail-on error,warning "$deb" 2> >(grep -v 'root privileges' >&2)
echo "lintian: no error or warning in $(basename "$deb")"
