# Front door for people and CI. Every target installs what it needs first:
# `make run`, `make install` and `make package` only what building and
# running the window needs, `make test` everything the tests need. The
# builds are CMakePresets.json's, so an IDE opens the same trees: build/
# (default), build-sanitize/, build-web/, build-windows/.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# make package ARCH=arm64 or ARCH=armhf: the package for a Raspberry Pi,
# cross-built in build-ARCH/ by the preset of that name.
NATIVE_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
ARCH ?= $(NATIVE_ARCH)

.PHONY: all run-deps deps build program web windows pi run test bench clean install package icons screenshots

all: build

run-deps:
	@scripts/install-deps.sh run

deps:
	@scripts/install-deps.sh test

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# The clock in a web page: build-web/site is the whole site, for any static
# file server.
web: deps
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)

# The clock for Windows, cross-built with MinGW-w64: build-windows/debtclock.exe,
# the portable zip and the per-user installer. make test runs them under Wine.
windows: deps
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

# The Raspberry Pi's programs and packages, cross-built: build-arm64/ and
# build-armhf/. make test runs them under qemu-user.
pi: deps
	for arch in arm64 armhf; do cmake --preset $$arch >/dev/null && \
	  cmake --build --preset $$arch -j $(JOBS) && (cd build-$$arch && cpack >/dev/null) || exit 1; done

# The program alone, without the tests and their libraries: what running,
# installing and packaging it need.
program: run-deps
	cmake --preset default -DDEBTCLOCK_TESTS=OFF >/dev/null
	cmake --build --preset default -j $(JOBS) --target debtclock

run: program
	build/debtclock $(ARGS)

# The two trees' workflows (CMakePresets.json): configure, build and test
# each. Every tool the tests need is installed by now, so a group of tests
# whose tool is missing fails (DEBTCLOCK_ALL_TESTS) rather than being left
# out; what is still skipped (what needs root, say) is listed with its reason.
test: build web windows
	cmake --preset default -DDEBTCLOCK_ALL_TESTS=ON >/dev/null
	rm -f build/tests.xml build-sanitize/tests.xml
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) CTEST_PARALLEL_LEVEL=$(JOBS) cmake --workflow --preset default; \
	  status=$$?; tests/support/skipped_tests.sh build/tests.xml; exit $$status
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) CTEST_PARALLEL_LEVEL=$(JOBS) cmake --workflow --preset sanitize; \
	  status=$$?; tests/support/skipped_tests.sh build-sanitize/tests.xml; exit $$status

bench: build web windows pi
	WEB_SITE=build-web/site WINDOWS_BUILD=build-windows bench/run_all.sh build

# DESTDIR, when given, is put before PREFIX, as packagers expect.
install: program
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

ifeq ($(ARCH),$(NATIVE_ARCH))
package: program
	cd build && cpack
else
package:
	@scripts/install-deps.sh cross $(ARCH)
	cmake --preset $(ARCH) >/dev/null
	cmake --build --preset $(ARCH) -j $(JOBS) --target debtclock
	cd build-$(ARCH) && cpack
endif

# The committed pictures, made again: the icons from their drawing, the
# README's pictures from the program as it is, and the Windows installer's
# from those.
icons: deps
	tools/make_icons.sh tools/debtclock_icon.txt packaging/icons src/hosts/window/window_icon.cpp

screenshots: build
	tools/make_screenshots.sh build/debtclock docs
	tools/make_installer_picture.sh packaging/icons/128x128/debtclock.png docs/main-screen.png \
	  packaging/windows/finish-page.bmp

clean:
	rm -rf build build-sanitize build-web build-windows build-fuzz build-arm64 build-armhf
