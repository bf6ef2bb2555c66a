#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The start-up check CI ends with: the instructions build/bitvane and bench's
# baseline window (a bare Qt window with the same controls) execute up to
# their request to map the window, each counted three times under callgrind
# in the same run. Fails when Bitvane's median over the baseline's is above
# 1.10; prints both counts and the ratio either way. Clock times stay in
# `make bench`: on a shared machine they swing by tens of percent, while the
# instruction counts hold to a fraction of one.
#   scripts/startup-gate.sh [build-dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 bench/startup --build-dir "${1:-build}" --max-instruction-ratio 1.10 --counts 3
