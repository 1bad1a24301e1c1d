# Front door for people and CI: every target installs what is missing first.
BUILD ?= build
SAN_BUILD ?= build-sanitize
WEB_BUILD ?= build-web
WINDOWS_BUILD ?= build-windows
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps build web windows run test bench clean install package icons screenshots

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEBTCLOCK_WERROR=ON \
	  -DDEBTCLOCK_WEB_BUILD=$(abspath $(WEB_BUILD)) \
	  -DDEBTCLOCK_WINDOWS_BUILD=$(abspath $(WINDOWS_BUILD)) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# The clock in a web page: $(WEB_BUILD)/site is the whole site, for any static
# file server. em++ runs its JavaScript tools with Debian's node modules.
web: export NODE_PATH = /usr/share/nodejs
web: deps
	emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DDEBTCLOCK_WERROR=ON >/dev/null
	cmake --build $(WEB_BUILD) -j $(JOBS)

# The clock for Windows, cross-built with MinGW-w64: $(WINDOWS_BUILD)/debtclock.exe,
# the portable zip and the per-user installer. make test runs them under Wine.
windows: deps
	cmake -S . -B $(WINDOWS_BUILD) --toolchain cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release -DDEBTCLOCK_WERROR=ON >/dev/null
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

run: build
	$(BUILD)/debtclock $(ARGS)

test: build web windows
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDEBTCLOCK_SANITIZE=ON -DDEBTCLOCK_WERROR=ON >/dev/null
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: build web
	WEB_SITE=$(WEB_BUILD)/site bench/run_all.sh $(BUILD)

# DESTDIR, when given, is put before PREFIX, as packagers expect.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack

# The committed pictures, made again: the icons from their drawing, the
# README's pictures from the program as it is.
icons: deps
	tools/make_icons.sh tools/debtclock_icon.txt packaging/icons src/hosts/shared/window_icon.cpp

screenshots: build
	tools/make_screenshots.sh $(BUILD)/debtclock docs

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD) $(WINDOWS_BUILD)
