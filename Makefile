# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# The Windows program, its zip and its installer (make windows).
WINDOWS_BUILD_DIR ?= build-windows

.PHONY: run test demo bench build deps test-deps install uninstall package windows clean

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "No desktop to show Tavrin on (DISPLAY is not set); try 'make demo' to see it on a virtual screen."; \
	    exit 1; \
	fi
	./$(BUILD_DIR)/tavrin

# The Windows program's tests run under Wine among the others: its build must be there.
test: test-deps build windows
	cd $(BUILD_DIR) && TAVRIN_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD_DIR)) TAVRIN_REQUIRE_WINDOWS=1 \
	    ctest --output-on-failure --timeout 600

demo: test-deps build
	./$(BUILD_DIR)/tavrin-demo $(BUILD_DIR)/demo

bench: test-deps build windows
	TAVRIN_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD_DIR)) ./$(BUILD_DIR)/tavrin-bench

# PREFIX=/usr/local by default; DESTDIR works as usual.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# Removes what the last `make install` from this build put in place.
uninstall:
	cmake --build $(BUILD_DIR) --target uninstall

package: build
	cd $(BUILD_DIR) && cpack

build: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR)

deps:
	@scripts/ensure-deps.sh build

test-deps:
	@scripts/ensure-deps.sh test

windows:
	scripts/windows/build.sh $(WINDOWS_BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(WINDOWS_BUILD_DIR)
