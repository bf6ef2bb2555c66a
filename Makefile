# SPDX-License-Identifier: MIT
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DBITVANE_WERROR=ON
endif

.PHONY: run test package bench startup-gate analyse repro-check deps configure build format \
	windows windows-deps windows-configure windows-build windows-package \
	arm64 arm64-deps arm64-configure arm64-build arm64-package release

# The sets of Debian packages that a target installs first
# (scripts/install-deps.sh), and whether its build has the tests: running the
# program needs only the run set, and builds no tests unless $(BUILD_DIR)
# already has them. A target's settings reach the targets it depends on.
DEPS_SETS ?= run test
BUILD_TESTING ?= ON
run: DEPS_SETS = run
run: BUILD_TESTING = $(if $(shell grep -sx 'BUILD_TESTING:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt),ON,OFF)

run: build
	./$(BUILD_DIR)/bitvane

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

# The Debian packages of this machine's release and architecture, built by
# sbuild in a clean root, checked by lintian and tested by autopkgtest, in
# build/deb/<release>-<arch>/ (scripts/sbuild.sh; docs/building.md).
DEBIAN_CODENAME := $(shell . /etc/os-release 2>/dev/null && echo $$VERSION_CODENAME)
package:
	JOBS=$(JOBS) scripts/sbuild.sh $(DEBIAN_CODENAME)

# Start-up time and memory beside a bare Qt window (docs/performance.md).
bench: build
	python3 bench/startup --build-dir $(BUILD_DIR)

# Instructions to the mapped window against the baseline; the check CI ends with.
startup-gate: build
	scripts/startup-gate.sh $(BUILD_DIR)

# clang-tidy and clazy over every source, after a clang build with -Werror (build-clang/).
analyse:
	scripts/analyse.sh

# Two builds of the packages of HEAD must be byte-identical.
repro-check:
	scripts/repro-check.sh

# Every package of HEAD, for Debian 12 and 13 on amd64 and arm64 and for
# Windows, with the source tarball, SBOMs, release notes and SHA256SUMS, in
# dist/<version>/ (scripts/release.sh; root only).
release:
	JOBS=$(JOBS) scripts/release.sh

deps:
	@scripts/install-deps.sh $(DEPS_SETS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=$(BUILD_TESTING) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

# The program cross-built for 64-bit Windows (mingw-w64) in build-windows/,
# its tests, the end-to-end test and the installer's test run under Wine (see
# docs/windows.md). The Qt for Windows (6.8.2): BITVANE_WINDOWS_QT=DIR, else
# the shared one beside the project, else scripts/build-windows-qt.sh's. Its
# host tools, compiler and Wine are Debian 13's: on Debian 12 the same target
# runs in a Debian 13 root (scripts/debian13-windows.sh, as root or through
# sudo), which copies build-windows/ back.
WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_CMAKE_FLAGS ?=
ifdef BITVANE_WINDOWS_QT
WINDOWS_CMAKE_FLAGS += -DBITVANE_WINDOWS_QT=$(BITVANE_WINDOWS_QT)
endif
ifdef CI
WINDOWS_CMAKE_FLAGS += -DBITVANE_WERROR=ON
endif

# windows-package builds the installer and the .zip alone, without running
# the tests: the packages that the tests windows.installer_package and
# windows.portable_package make.
WINDOWS_PACKAGE = cd $(WINDOWS_BUILD_DIR) && umask 022 && cpack -G NSIS && cpack -G ZIP
DEBIAN_VERSION := $(shell . /etc/os-release 2>/dev/null && echo $$VERSION_ID)
ifeq ($(DEBIAN_VERSION),12)
windows:
	JOBS=$(JOBS) scripts/debian13-windows.sh make windows
windows-package:
	JOBS=$(JOBS) scripts/debian13-windows.sh make windows-package
else
windows: windows-build
	tests/windows/wine-session.sh $(WINDOWS_BUILD_DIR) \
	  ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure -j$(JOBS)
windows-package: windows-build
	$(WINDOWS_PACKAGE)
endif

windows-deps:
	@scripts/install-windows-deps.sh

windows-configure: windows-deps
	cmake -S . -B $(WINDOWS_BUILD_DIR) --toolchain cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DBITVANE_BUILD_BENCH=OFF -DBITVANE_LINUX_DESKTOP_TESTS=OFF $(WINDOWS_CMAKE_FLAGS)

windows-build: windows-configure
	cmake --build $(WINDOWS_BUILD_DIR) -j$(JOBS)

# The program cross-built for 64-bit ARM (Debian's arm64) in build-arm64/,
# its core, window and packaging tests run under qemu-user (docs/arm64.md).
# arm64-package builds the arm64 Debian packages of this machine's release
# with sbuild (a cross build), and tests them by autopkgtest under qemu.
# arm64-deps adds the arm64 architecture to the machine's dpkg: only the
# cross build does.
ARM64_BUILD_DIR ?= build-arm64
ARM64_CMAKE_FLAGS ?=
ifdef CI
ARM64_CMAKE_FLAGS += -DBITVANE_WERROR=ON
endif

arm64: arm64-build
	ctest --test-dir $(ARM64_BUILD_DIR) --output-on-failure -j$(JOBS)

arm64-package:
	JOBS=$(JOBS) scripts/sbuild.sh $(DEBIAN_CODENAME) arm64

arm64-deps:
	@scripts/install-arm64-deps.sh

arm64-configure: arm64-deps
	cmake -S . -B $(ARM64_BUILD_DIR) --toolchain cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DBITVANE_BUILD_BENCH=OFF -DBITVANE_LINUX_DESKTOP_TESTS=OFF $(ARM64_CMAKE_FLAGS)

arm64-build: arm64-configure
	cmake --build $(ARM64_BUILD_DIR) -j$(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
