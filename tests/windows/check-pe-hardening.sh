#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Reads the hardening of the Windows build from its PE headers and imports.
#   check-pe-hardening.sh OBJDUMP BUILD_DIR PROGRAM.exe PROBE.exe
# PROGRAM.exe: ASLR with 64-bit entropy (DYNAMIC_BASE, HIGH_ENTROPY_VA, and
# base relocations for the loader to apply), DEP (NX_COMPAT), no section both
# writable and executable, the stack protector's __stack_chk_fail imported
# from libssp; every compile carried -D_FORTIFY_SOURCE=2,
# -fstack-protector-strong, -fstack-clash-protection and optimisation.
# PROBE.exe, built with the same flags, holds a formatted write into a sized
# buffer, which _FORTIFY_SOURCE must check, and a stack frame of several pages,
# which must be probed page by page (___chkstk_ms); the window's code gives
# neither anything to check.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
source "$here/../support/compile_flags.sh"
arguments 4 "check-pe-hardening.sh OBJDUMP BUILD_DIR PROGRAM.exe PROBE.exe" "$@"
objdump=$1
build=$(build_folder "$2")
program=$3
probe=$4
command -v "$objdump" >/dev/null || { echo "FAIL: $objdump is not installed" >&2; exit 1; }

headers=$("$objdump" -p "$program")
grep -E '^(DllCharacteristics|ImageBase|Subsystem)' <<<"$headers"
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
  grep -qE "^[[:space:]]+$flag\$" <<<"$headers" || fail "$program: DllCharacteristics lacks $flag"
done
grep -qE '^Entry 5 [0-9a-f]+ 0*[1-9a-f][0-9a-f]* Base Relocation Directory' <<<"$headers" ||
  fail "$program: no base relocations, so the loader cannot move it"

# Sections: in objdump -h, executable is CODE and writable is the lack of READONLY.
sections=$("$objdump" -h "$program")
wx=$(awk '/^ *[0-9]+ / { name = $2; next } /CODE/ && !/READONLY/ { print name }' <<<"$sections")
[ -z "$wx" ] || fail "$program: writable and executable sections: $wx"

# The imports as "DLL FUNCTION" lines. Each import is "vma hint name" (binutils
# 2.40) or "vma ordinal hint name" with the ordinal "<none>" (binutils 2.44).
imports() {
  "$objdump" -p "$1" | awk '/DLL Name:/ { dll = $3; next }
    $1 !~ /^[0-9a-f]+$/ { next }
    NF == 3 && $2 ~ /^[0-9a-f]+$/ { print dll, $3 }
    NF == 4 && ($2 == "<none>" || $2 ~ /^[0-9]+$/) && $3 ~ /^[0-9a-f]+$/ { print dll, $4 }'
}
program_imports=$(imports "$program")
probe_imports=$(imports "$probe")
grep -qx 'libssp-0.dll __stack_chk_fail' <<<"$program_imports" ||
  fail "$program: __stack_chk_fail is not imported from libssp-0.dll (no stack protector)"
grep -qE '^libssp-0\.dll __[a-z]+_chk$' <<<"$probe_imports" ||
  fail "$probe: no checked call imported from libssp-0.dll (_FORTIFY_SOURCE had no effect)"
"$objdump" -d "$probe" | awk '/^[0-9a-f]+ <.*>:$/ { inside = /LargeFrame/; next }
  inside && /call.*<___chkstk_ms>/ { found = 1 } END { exit !found }' ||
  fail "$probe: its frame of several pages is not probed page by page (no call to ___chkstk_ms)"
grep -h '^libssp' <<<"$program_imports"$'\n'"$probe_imports" | sort -u | sed 's/^/import: /'

compiles_carry "$build" -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection ||
  fail "hardening flags missing from compiles"

passed "PASS: $program is hardened"
