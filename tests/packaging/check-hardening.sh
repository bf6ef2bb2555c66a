#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that Bitvane is hardened as Debian builds its own packages.
#
#   check-hardening.sh program <build-dir> <probe>
#     <build-dir>/bitvane: hardening-check's first five lines (PIE, stack
#     protector, fortify, read-only relocations, immediate binding) say "yes";
#     the hardening flags reached every compile; on x86-64 every function
#     starts with endbr64; <probe>, built with the same flags, shows the
#     stack-clash probes and fortified calls that the window's code gives the
#     checker nothing to find in.
#   check-hardening.sh deb <deb> <dbgsym-deb> <build-log>
#     usr/bin/bitvane of a package that sbuild built: the same five lines say
#     "yes", blhc finds no compile or link of <build-log> without the
#     hardening flags, on x86-64 every function starts with endbr64 (the
#     symbols from the -dbgsym package) and on arm64 the program carries the
#     BTI and PAC note, or, where the C runtime lacks it (Debian 12), every
#     compile in the log asks for branch protection.
#
# On arm64 the control-flow protection is branch protection (BTI and PAC),
# which the program's GNU property note shows when every object linked into
# it has it: Debian 12's C runtime start files lack it, so there the check
# falls back to the objects of the program's own code. hardening-check reads
# stack-clash probes from x86 code only: the arm64 probe's are read here.
#
# hardening-check cannot say "yes" to the last two features on Debian 12:
# "Stack clash protection" needs a function with a stack allocation of a size
# known only at run time, and "Control flow integrity" needs the x86 feature
# note, which the linker drops because the C runtime's start files lack it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/checks.sh"
source "$here/../support/compile_flags.sh"
usage="check-hardening.sh program <build-dir> <probe> | deb <deb> <dbgsym-deb> <build-log>"
arguments 3 "$usage" "$@"
mode=$1
build=
if [ "$mode" = program ]; then
  build=$(build_folder "$2")
fi

# hardening-check's report for $1 with its first five lines checked.
five_yes() {
  local elf=$1 report feature line
  report=$(hardening-check --verbose "$elf" 2>&1 || true)
  echo "$report"
  for feature in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
    "Read-only relocations" "Immediate binding"; do
    line=$(grep -m1 "^ $feature: " <<<"$report" || true)
    [ -n "$line" ] || { fail "$elf: hardening-check printed no '$feature' line"; continue; }
    [[ ${line#*: } == yes* ]] && continue
    fail "$elf: $line"
  done
}

# The .text section of $1 as raw bytes into $2.
text_of() {
  "$(target_tool objcopy)" -O binary --only-section=.text "$1" "$2"
}

# The machine that the program $1 is for, as its ELF header says (a cross
# build's is not the one this runs on).
machine_of() {
  case $(readelf -h "$1" | sed -n 's/^ *Machine: *//p') in
    "Advanced Micro Devices X86-64") echo x86_64 ;;
    AArch64) echo aarch64 ;;
    *) echo unknown ;;
  esac
}

# The binutils tool $1 for the target's code: a cross build's own, else the machine's.
target_tool() { command -v "$machine-linux-gnu-$1" || echo "$1"; }

# branch_protection BUILD: BUILD/bitvane's property note shows BTI and PAC;
# where the C runtime's start files lack the note, the linker cannot give
# the program one, and then every object of BUILD's compiles must have it.
branch_protection() {
  local note crt compiler object objects=0 bad=0
  note=$(readelf -n "$1/bitvane" | grep 'AArch64 feature:' || true)
  echo "$1/bitvane: ${note:-no AArch64 feature note}"
  [[ $note == *"AArch64 feature: BTI, PAC"* ]] && return 0
  compiler=$(python3 -c 'import json, shlex, sys
entry = json.load(open(sys.argv[1]))[0]
print(shlex.split(entry["command"])[0] if "command" in entry else entry["arguments"][0])' "$1/compile_commands.json")
  for crt in crt1.o crti.o crtn.o; do
    crt=$("$compiler" -print-file-name="$crt")
    if ! readelf -n "$crt" | grep -q 'AArch64 feature: BTI'; then
      echo "the C runtime's $crt has no BTI note: the program cannot carry one; checking its objects"
      while IFS= read -r object; do
        objects=$((objects + 1))
        readelf -n "$object" | grep -q 'AArch64 feature: BTI, PAC' || {
          bad=$((bad + 1))
          echo "no BTI, PAC note in $object" >&2
        }
      done < <(find "$1" -name '*.o' -path '*/CMakeFiles/*' -not -path '*/host-tools/*')
      echo "$((objects - bad)) of $objects objects carry AArch64 feature: BTI, PAC"
      [ "$objects" -gt 0 ] && [ "$bad" -eq 0 ]
      return
    fi
  done
  return 1
}

# every_function_has_endbr64 ELF: indirect branches may land only on
# endbr64. GCC leaves it out of local functions that are only called directly
# (and of their .cold and .isra pieces), as no indirect branch can reach them;
# every global function but those of the C runtime's start files must have it.
every_function_has_endbr64() {
  nm --defined-only "$1" | awk '$2 ~ /^[TW]$/ { print $3 }' >"$TMPDIR_CHECK/global"
  objdump -d --no-show-raw-insn "$1" | awk -v globals="$TMPDIR_CHECK/global" '
    BEGIN { while ((getline name < globals) > 0) global[name] = 1 }
    /^[0-9a-f]+ <[^>]+>:$/ { name = substr($2, 2, length($2) - 3); first = 1; next }
    first && /^ +[0-9a-f]+:/ {
      first = 0
      if (!(name in global) || name ~ /^(_init|_fini|_start)$/)
        next
      checked++
      if (name == "main") main = 1
      if ($0 !~ /endbr64/) { bad++; print "no endbr64 at the start of " name > "/dev/stderr" }
    }
    END {
      printf "%d global functions checked for endbr64, %d without\n", checked, bad
      exit (bad || !main) ? 1 : 0
    }' || fail "functions of $1 without endbr64"
}

TMPDIR_CHECK=$(mktemp -d)
trap 'rm -rf "$TMPDIR_CHECK"' EXIT

case $mode in
program)
  probe=$3
  machine=$(machine_of "$build/bitvane")
  five_yes "$build/bitvane"

  # Every compile, the program's and its libraries', with optimisation for
  # _FORTIFY_SOURCE to work.
  required=(-D_FORTIFY_SOURCE= -fstack-protector-strong -fstack-clash-protection)
  [ "$machine" = x86_64 ] && required+=(-fcf-protection)
  [ "$machine" = aarch64 ] && required+=(-mbranch-protection=standard)
  compiles_carry "$build" "${required[@]}" || fail "hardening flags missing from compiles"

  if [ "$machine" = x86_64 ]; then
    every_function_has_endbr64 "$build/bitvane"
  fi

  if [ "$machine" = aarch64 ]; then
    branch_protection "$build" || fail "$build/bitvane: no branch protection"
  fi

  probe_report=$(hardening-check "$probe" 2>&1 || true)
  echo "$probe_report"
  probe_lines=("Stack clash protection: yes" "Fortify Source functions: yes")
  if [ "$machine" = aarch64 ]; then
    # GCC probes an arm64 stack allocation at 1 KiB above the new stack
    # pointer, page by page: "str xzr, [sp, #1024]".
    probe_code=$("$(target_tool objdump)" -d --no-show-raw-insn "$probe")
    grep -Eq 'str[[:space:]]+xzr, \[sp, #1024\]' <<<"$probe_code" ||
      fail "$probe has no stack-clash probe (str xzr, [sp, #1024])"
    probe_lines=("Fortify Source functions: yes")
  fi
  for line in "${probe_lines[@]}"; do
    grep -q "^ $line" <<<"$probe_report" || fail "$probe does not show '$line'"
  done
  ;;
deb)
  arguments 4 "$usage" "$@"
  root=$TMPDIR_CHECK/root
  dpkg-deb --extract "$2" "$root"
  dpkg-deb --extract "$3" "$root"
  program=$root/usr/bin/bitvane
  machine=$(machine_of "$program")
  five_yes "$program"
  # CMake 3.31 asks the compiler for its predefined macros (for moc) without
  # CPPFLAGS: that run compiles nothing. The icon tool runs at build time and
  # is not packaged: a cross build makes it for the build machine, without
  # the target's flags.
  blhc --ignore-line '.* -dM -E -c /usr/share/cmake-[0-9.]+/Modules/CMakeCXXCompilerABI\.cpp.*' \
    --ignore-line '.*icon_pixels.*' "$4" || fail "blhc: compiles or links in $4 without the hardening flags"
  # blhc does not know the newer flags: every compile of the log for the
  # program's machine asks for them.
  required=(-fstack-clash-protection -fcf-protection)
  compiler='/usr/bin/(c\+\+|g\+\+|x86_64-linux-gnu-g\+\+)'
  if [ "$machine" = aarch64 ]; then
    required=(-fstack-clash-protection -mbranch-protection=standard)
    # a cross build's target compiler; a native one's is c++ as well
    compiler='/usr/bin/(aarch64-linux-gnu-g\+\+|c\+\+|g\+\+)'
    grep -q 'aarch64-linux-gnu-g++ ' "$4" && compiler='/usr/bin/aarch64-linux-gnu-g\+\+'
  fi
  compiles=$(grep -E "$compiler .* -o [^ ]+\.o -c /" "$4" | grep -v icon_pixels || true)
  for flag in "${required[@]}"; do
    without=$(grep -cv -- " $flag" <<<"$compiles" || true)
    echo "$(wc -l <<<"$compiles") compiles, $without without $flag"
    if [ -z "$compiles" ] || [ "$without" -ne 0 ]; then fail "compiles in $4 without $flag"; fi
  done
  # The stripped program with its symbols back from the -dbgsym package.
  debug=$(find "$root/usr/lib/debug/.build-id" -name '*.debug' | head -n1)
  eu-unstrip -o "$TMPDIR_CHECK/bitvane" "$program" "$debug"
  if [ "$machine" = x86_64 ]; then
    every_function_has_endbr64 "$TMPDIR_CHECK/bitvane"
  fi
  if [ "$machine" = aarch64 ]; then
    note=$(readelf -n "$program" | grep 'AArch64 feature:' || true)
    echo "usr/bin/bitvane: ${note:-no AArch64 feature note}"
    # Debian 12's C runtime start files lack the note, so the linker drops
    # it; the compiles' flags, checked above, are what there is to check.
    [[ $note == *"AArch64 feature: BTI, PAC"* ]] || [ "$(readelf -n "$program" | grep -c 'AArch64 feature')" -eq 0 ] ||
      fail "usr/bin/bitvane: $note"
  fi
  ;;
*)
  echo "usage: $usage" >&2
  exit 2
  ;;
esac

passed "hardening OK"
