#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI's start-up check: the instructions build/bitvane and bench's baseline
# window execute up to their request to map the window, under callgrind; fails
# when Bitvane's median over the baseline's is above 1.10.
#   scripts/startup-gate.sh [build-dir, default build]
# More in docs/performance.md (The start-up gate).
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 bench/startup --build-dir "${1:-build}" --max-instruction-ratio 1.10 --counts 3
