# make run: build and start velmo (FRAMES=n stops it after n frames). make test: build and run
# every test. make bench: the benchmarks. make windows: cross-build build/windows/velmo.exe. make
# help: every target. Each first installs the Debian packages it needs: make run only the few that
# building and running velmo takes.
# The folders are those of CMakePresets.json, one tree per preset: build (dev), build/sanitize,
# build/windows, build/web and build/install.
BUILD := build
FRAMES ?=
JOBS := $(shell nproc)
PREFIX ?= /usr/local
# Warnings fail the builds that make run, make test and make windows configure (not make install's).
WERROR := -DVELMO_WERROR=ON

# The sub-makes of CMake's build say nothing about the directories they enter.
MAKEFLAGS += --no-print-directory

# Building and running velmo; with neither an X11 nor a Wayland display also Xvfb, and libpng for
# velmo's own screenshot.
RUN_PACKAGES := g++ make cmake libglfw3-dev libgl-dev libgl1-mesa-dri libx11-dev
HEADLESS_PACKAGES := xvfb libpng-dev
# The cross compiler of make windows.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
# zyr's own Wayland platform (built when these are found), installed by make run in a Wayland
# session; elsewhere make run builds velmo for X11 alone.
WAYLAND_PACKAGES := pkg-config libwayland-dev libxkbcommon-dev libegl-dev libdecor-0-dev libdecor-0-plugin-1-cairo
# Everything else the tests and benchmarks use.
TEST_PACKAGES := $(RUN_PACKAGES) $(HEADLESS_PACKAGES) $(WAYLAND_PACKAGES) libwayland-bin wayland-protocols weston pkg-config libgtest-dev googletest libbenchmark-dev \
	xauth xdotool x11-utils x11-apps imagemagick $(WINDOWS_PACKAGES) wine64 clang clang-format \
	libclang-rt-14-dev valgrind groff-base bsdextrautils x11-xserver-utils openbox wmctrl strace
# The Wayland tests and bench row: setxkbmap sets the keymap weston takes from its X server.
TEST_PACKAGES += x11-xkb-utils
# zyr's interface test compares the shared library with its checked-in description (abidw, abidiff).
TEST_PACKAGES += abigail-tools
# zyr's OpenGL 1.1 subset drawn natively over Mesa's GLES 2 and compared with Mesa's desktop
# OpenGL, both through EGL's surfaceless platform.
TEST_PACKAGES += libegl-dev libegl-mesa0 libopengl-dev
# velmo in the browser: emscripten builds it, Chromium runs it for the tests (driven through npm's
# puppeteer-core) and python3 serves the page. A Node.js from elsewhere brings its own npm, which
# Debian's npm package would not install beside.
WEB_PACKAGES := emscripten nodejs python3 $(if $(shell command -v npm),,npm)
TEST_PACKAGES += $(WEB_PACKAGES) chromium python3-xlib
# A second browser for the page's smoke test, driven through WebDriver BiDi.
TEST_PACKAGES += firefox-esr

# The display make run starts velmo on, as tools/run.sh finds it: x11, wayland or none.
display = $(shell sh tools/display.sh)
wayland_session = $(if $(WAYLAND_DISPLAY)$(filter wayland,$(XDG_SESSION_TYPE)),yes)
run_packages = $(RUN_PACKAGES) $(if $(display),,$(HEADLESS_PACKAGES)) $(if $(wayland_session),$(WAYLAND_PACKAGES))

.DEFAULT_GOAL := run
.PHONY: help run run-deps run-build test test-deps configure build sanitize-build bench windows web web-build web-test-deps install uninstall clean

help:
	@echo "make run        install what velmo needs, build velmo and start it (FRAMES=n: n frames;"
	@echo "                without a display: on Xvfb, saving the last frame to $(BUILD)/velmo.png)"
	@echo "make test       install the test tools, build everything (also with ASan/UBSan) and run every test"
	@echo "make bench      the timer and gear benchmarks, the frame-rate comparison (ROUNDS, BENCH_FRAMES),"
	@echo "                --screenshot without a count (SHOT_ROUNDS, SHOT_SECONDS), velmo.exe under"
	@echo "                Wine against a bare Win32 loop and velmo (WINE_ROUNDS, WINE_FRAMES), and velmo"
	@echo "                on Wayland (weston) against X11 (WAYLAND_ROUNDS, WAYLAND_FRAMES), and velmo"
	@echo "                in headless Chromium against a bare WebGL loop (WEB_ROUNDS, WEB_FRAMES)"
	@echo "make windows    cross-build $(BUILD)/windows/velmo.exe with MinGW-w64 (runs under Wine)"
	@echo "make web        build velmo's page into $(BUILD)/web with emscripten and serve it on"
	@echo "                http://127.0.0.1:$(WEB_PORT)/velmo.html (WEB_PORT); make web-build only builds it"
	@echo "make build      build everything into $(BUILD)/ (the tests and benchmarks too; make test also"
	@echo "                builds $(BUILD)/sanitize, $(BUILD)/windows and $(BUILD)/web)"
	@echo "make install    build velmo and the zyr library in $(BUILD)/install for PREFIX (now $(PREFIX))"
	@echo "                and install them there (no packages installed, no -Werror)"
	@echo "make uninstall  remove what make install installed, but the files another installed kind of zyr needs"
	@echo "make clean      remove $(BUILD)/ and every tree in it"
	@echo "JOBS=n sets the parallel jobs (now $(JOBS))."

run: run-build
	@tools/run.sh $(BUILD)/velmo $(BUILD)/velmo_run_plan $(FRAMES)

run-deps:
	@tools/install_packages.sh $(run_packages)

# A build folder made here first has no tests, so that it needs none of their packages; one that
# exists keeps its options.
run-build: run-deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake --preset dev $(WERROR) -DBUILD_TESTING=OFF -DVELMO_BENCH=OFF
	@cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) -j$(JOBS) --target velmo velmo_run_plan

# The suite runs twice: as built, and built with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), where any finding fails the test that made it; the sanitize test preset carries the
# sanitizers' settings. The cross builds come first: the dev tests run velmo.exe and the page from
# their trees; the windows tree's own test runs last.
test: windows web-build build sanitize-build web-test-deps
	ctest --preset dev -j$(JOBS)
	ctest --preset sanitize -j$(JOBS)
	ctest --preset windows -j$(JOBS)

test-deps:
	@tools/install_packages.sh $(TEST_PACKAGES)

configure: test-deps
	cmake --preset dev $(WERROR)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

sanitize-build: test-deps
	cmake --preset sanitize $(WERROR)
	cmake --build --preset sanitize -j$(JOBS)

# Figures, not pass or fail: the machine is shared, so the programs are compared side by side.
ROUNDS ?= 5
BENCH_FRAMES ?= 3000
WINE_ROUNDS ?= 5
WINE_FRAMES ?= 2000
SHOT_ROUNDS ?= 5
SHOT_SECONDS ?= 3
WAYLAND_ROUNDS ?= 5
WAYLAND_FRAMES ?= 2000
WEB_ROUNDS ?= 5
WEB_FRAMES ?= 10000
bench: windows web-build build web-test-deps
	$(BUILD)/bench/timer_gear_bench
	$(BUILD)/bench/frame_bench $(ROUNDS) $(BENCH_FRAMES)
	$(BUILD)/bench/screenshot_bench $(SHOT_ROUNDS) $(SHOT_SECONDS)
	$(BUILD)/bench/wine_bench $(WINE_ROUNDS) $(WINE_FRAMES)
	@if [ -x $(BUILD)/bench/wayland_bench ]; then $(BUILD)/bench/wayland_bench $(WAYLAND_ROUNDS) $(WAYLAND_FRAMES); \
	else echo "No Wayland row: zyr was built without its Wayland platform"; fi
	node bench/web_bench.mjs $(WEB_BUILD) $(WEB_ROUNDS) $(WEB_FRAMES)

# velmo.exe and the Windows programs that the Wine tests and bench run beside it (tests/windows).
windows:
	@tools/install_packages.sh make cmake $(WINDOWS_PACKAGES)
	cmake --preset windows $(WERROR)
	cmake --build --preset windows -j$(JOBS)

# The page, velmo.js and velmo.wasm, built by Debian's emscripten (emcmake's own test emulator
# flag is refused by Node.js 20, hence the one given here).
WEB_BUILD := $(BUILD)/web
WEB_PORT ?= 8000
web-build:
	@tools/install_packages.sh make cmake $(WEB_PACKAGES)
	cmake --preset web $(WERROR)
	cmake --build --preset web -j$(JOBS)

# Serves velmo's page and its two files alone; for a taken port, on the next free one, said in one line.
web: web-build
	@exec python3 tools/serve_web.py $(WEB_BUILD) $(WEB_PORT)

# puppeteer-core for the web tests and bench, as the lock file pins it; it downloads no browser.
web-test-deps:
	@[ -d tests/web/node_modules/puppeteer-core ] || npm ci --prefix tests/web --no-audit --no-fund

# A tree of its own, which the dev tree's options never reach. PREFIX is part of its configuration:
# a new one configures it again, which works out the library folder and velmo's RUNPATH for it.
# Then it installs what was built, as it was configured.
INSTALL_BUILD := $(BUILD)/install
install:
	cmake --preset install -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build --preset install -j$(JOBS)
	cmake --install $(INSTALL_BUILD)

# By the lists of installed files that make install left in its tree (window/cmake/zyr_uninstall.cmake).
uninstall:
	cmake --build $(INSTALL_BUILD) --target uninstall

clean:
	rm -rf $(BUILD)
