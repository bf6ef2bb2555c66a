# SPDX-License-Identifier: MIT
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DBITVANE_WERROR=ON
endif

.PHONY: run test package bench startup-gate deps configure build format

run: build
	./$(BUILD_DIR)/bitvane

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

# Start-up time and memory beside a bare Qt window (see README, Performance).
bench: build
	python3 bench/startup --build-dir $(BUILD_DIR)

# Instructions to the mapped window against the baseline; the check CI ends with.
startup-gate: build
	scripts/startup-gate.sh $(BUILD_DIR)

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
