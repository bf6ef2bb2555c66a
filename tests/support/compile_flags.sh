# SPDX-License-Identifier: MIT
# shellcheck shell=bash
# Sourced by the hardening checks (tests/packaging, tests/windows): what every
# compile of a build was given.

# compiles_carry BUILD_DIR FLAG...: every compile in BUILD_DIR's
# compile_commands.json carries each FLAG (a word that is FLAG or begins with
# it: -D_FORTIFY_SOURCE= for any level) and optimisation (an -O other than
# -O0 and -Og, which _FORTIFY_SOURCE needs). Prints how many do and each
# compile that does not; fails if one does not or there are none.
compiles_carry() {
  python3 - "$1/compile_commands.json" "${@:2}" <<'PY'
import json, shlex, sys
path, required = sys.argv[1], sys.argv[2:]
entries = json.load(open(path, encoding="utf-8"))
bad = 0
for entry in entries:
    words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
    missing = [flag for flag in required if not any(word.startswith(flag) for word in words)]
    if not any(word.startswith("-O") and word not in ("-O0", "-Og") for word in words):
        missing.append("-O (optimisation)")
    if missing:
        bad += 1
        print(f"{entry['file']}: no {' '.join(missing)}", file=sys.stderr)
print(f"{len(entries) - bad} of {len(entries)} compiles carry {' '.join(required)} and optimisation")
sys.exit(1 if bad or not entries else 0)
PY
}
