#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# CI's arm64 leg, as root after `make arm64`: the arm64 .deb installed with apt
# into a bare arm64 Debian root of its release and started there, through
# qemu-user (registered with binfmt_misc until the next boot), on Xvfb.
#   scripts/arm64-leg.sh [<arm64 .deb>]      (KEEP=1 keeps the root)
# More in docs/arm64.md (The arm64 leg).
# shellcheck disable=SC2016 # the scripts run inside the root expand their own variables
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
[ "$(id -u)" -eq 0 ] || { echo "arm64-leg: run as root (it builds and enters root file systems)" >&2; exit 1; }

if [ $# -gt 0 ]; then debs=("$1"); else debs=(build-arm64/bitvane_*_arm64.deb); fi
[ -f "${debs[0]}" ] || { echo "arm64-leg: no arm64 package (make arm64 builds build-arm64/bitvane_*_arm64.deb)" >&2; exit 1; }
deb=$(realpath "${debs[0]}")

# shellcheck source=scripts/install-missing.sh
source scripts/install-missing.sh
# The root's maker (and arch-test, by which it checks that arm64 programs
# run), the emulator and binfmt's tools; the X server and the tools that
# drive the window run on the host.
install_missing mmdebstrap arch-test qemu-user-static binfmt-support xvfb xdotool xclip x11-utils imagemagick

leg=$project/build/arm64-root
# The release the package is for, from its Debian revision (~deb12, ~deb13).
version=$(dpkg-deb --field "$deb" Version)
case $version in
  *~deb12) suite=bookworm ;;
  *~deb13) suite=trixie ;;
  *)
    echo "arm64-leg: $(basename "$deb") names no Debian release this leg knows (version $version)" >&2
    exit 1
    ;;
esac
leg_start=$(date +%s)
root_tag=arm64-leg
root_dir=$leg
root_suite=$suite
root_arch=arm64
# shellcheck source=scripts/roots.sh
source scripts/roots.sh
# shellcheck source=tests/support/clipboard_fields.sh
source tests/support/clipboard_fields.sh
mkdir -p "$leg/logs"

# arm64 programs run through qemu: binfmt_misc hands them to it, with the
# interpreter opened once at registration ("F"), so that it runs in any root.
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]; then
  update-binfmts --enable qemu-aarch64 ||
    update-binfmts --import qemu-aarch64
fi
grep -qx enabled /proc/sys/fs/binfmt_misc/qemu-aarch64 || {
  echo "arm64-leg: qemu-aarch64 is not registered with binfmt_misc" >&2
  exit 1
}
grep -q '^flags: .*F' /proc/sys/fs/binfmt_misc/qemu-aarch64 || {
  echo "arm64-leg: qemu-aarch64's binfmt_misc entry lacks the F flag: it cannot run inside a root" >&2
  exit 1
}

# The bare root: a fresh copy of the arm64 base root, checked against the
# archive by the host's apt.
bare=$leg/bare
base_root "$bare"
step "install $(basename "$deb") into a bare arm64 Debian root ($suite)"
cp "$deb" "$bare/root/"
in_root "$bare" 'dpkg --print-architecture
apt-get update -qq
apt-get install -y -qq ./root/$1 >/dev/null
dpkg-query -W bitvane
command -v bitvane
file -L "$(command -v bitvane)" 2>/dev/null || true' "$(basename "$deb")" 2>&1 | tee "$leg/logs/install.log"
step_done

step "start the installed bitvane under Xvfb and type into it"
at_failure screenshot_screen "$leg/failure.png"
at_failure print_logs "$leg/logs" bitvane
make_workdir
# shellcheck disable=SC2154 # make_workdir sets workdir
start_x_session "$workdir"
# The program, in the root; the host's X server is reached through its
# abstract socket, which the root shares.
ROOT_DISPLAY=$DISPLAY start_program in_root "$bare" 'exec bitvane' >"$leg/logs/bitvane.log" 2>&1
# app_pid is the shell that runs in_root; the program is the first process of
# the namespace of its child, unshare. unshare waits out SIGTERM, and such a
# process takes no signal it has no handler for: killed, unshare takes the
# namespace's processes with it.
stop_namespace() { [ -z "${app_pid:-}" ] || pkill -KILL -P "$app_pid" 2>/dev/null || true; }
at_exit stop_namespace

# Emulated start-up takes some seconds; a busy machine makes it more.
wait_for_main 120
xwininfo -id "$win" | grep -E "Map State|Width|Height"
xwininfo -id "$win" | grep -q "Map State: IsViewable" || fail "the window is not viewable"
wait_for 60 has_focus "$win" || fail "the window did not take the focus"

# At start-up the focus is in Reg 1 HEX with its "0" selected: typing
# replaces it, and the key filter makes letters upper case. Each field is read
# back through the clipboard, as a user copies.
xdotool type --delay 100 1234abcd
clip_seconds=30
hex=$(read_field HexF)
dec=$(read_field DecF)
screenshot_screen "$leg/bitvane-arm64.png"
echo "Reg 1 HEX reads '$hex', Reg 1 DEC '$dec'; screenshot: $leg/bitvane-arm64.png"
[ "$hex" = 1234ABCD ] || fail "Reg 1 HEX reads '$hex', not 1234ABCD"
[ "$dec" = 305441741 ] || fail "Reg 1 DEC reads '$dec', not 305441741"
program_gone && fail "bitvane has ended"
step_done

if [ -z "${KEEP:-}" ]; then
  stop_namespace
  stop_started app_pid
  remove_root "$bare"
fi
echo "PASS: arm64-leg: $(basename "$deb") installed into a bare arm64 $suite root, its window mapped and typed into, in $(seconds "$leg_start") s"
