#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build tree $1 into a fresh staging prefix $2.
set -euo pipefail
build=$1
stage=$2
rm -rf "$stage"
cmake --install "$build" --prefix "$stage"
