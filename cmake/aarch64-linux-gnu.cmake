# SPDX-License-Identifier: MIT
# Cross build for 64-bit ARM Linux (Debian's arm64) with Debian's aarch64 GCC,
# against Debian's own Qt for arm64 (qt6-base-dev:arm64). `make arm64` uses
# it; by hand:
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
#
# The programs that the build runs for its tests (CTest, and
# gtest_discover_tests' listing) run under qemu-user, with the arm64 dynamic
# loader and libraries taken from the machine's multiarch directories.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BITVANE_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${BITVANE_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${BITVANE_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${BITVANE_CROSS_TRIPLET})

# Debian's name for the architecture: the package's, and the one whose
# hardening flags dpkg-buildflags gives.
set(BITVANE_DEBIAN_ARCH arm64 CACHE STRING "Debian architecture of the cross build")

# Multiarch: the arm64 headers and libraries sit beside the host's under /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${BITVANE_CROSS_TRIPLET} /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(BITVANE_QEMU_AARCH64 qemu-aarch64-static)
if(NOT BITVANE_QEMU_AARCH64)
  message(WARNING "qemu-aarch64-static is not installed: the tests cannot run (scripts/install-arm64-deps.sh installs it)")
  set(BITVANE_QEMU_AARCH64 qemu-aarch64-static)
endif()
# The arm64 dynamic loader and libc are libc6:arm64's, in the machine's own
# multiarch directories (Qt for arm64 depends on them), where qemu finds them
# by their usual paths. Not `-L /usr/aarch64-linux-gnu`: that would take the
# loader from the cross compiler's libc6-arm64-cross but libc itself from
# libc6:arm64, two builds of glibc that must not be mixed (the first thread a
# program starts never runs).
set(CMAKE_CROSSCOMPILING_EMULATOR ${BITVANE_QEMU_AARCH64})

# Emulation runs the window tests several times slower than a native build,
# more so on a machine busy with other builds: their time-outs, CTest's and
# their own waits, are multiplied by this.
set(BITVANE_TEST_TIMEOUT_SCALE 8 CACHE STRING "Factor for the tests' time-outs under emulation")

# moc, uic and rcc are the host's, from Debian's Qt of the same version.
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, for its tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "The host Qt's CMake packages")
