# make run: build and start velmo (FRAMES=n stops it after n frames).
# make windows: cross-build build/windows/velmo.exe with MinGW-w64.
# make test: build and run every test. make bench: the benchmarks. All install the Debian packages
# they need first.
BUILD := build
FRAMES ?=
JOBS := $(shell nproc)

PACKAGES := g++ make cmake pkg-config libglfw3-dev libgl-dev libgl1-mesa-dri libx11-dev \
	libgtest-dev libbenchmark-dev libpng-dev xvfb xauth xdotool x11-utils x11-apps imagemagick \
	g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine64 googletest clang clang-format libclang-rt-14-dev \
	valgrind
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test bench deps configure build sanitize-build windows clean

run: build
	@tools/run.sh $(BUILD)/velmo $(FRAMES)

# The suite runs twice: as built, and built with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang), where any finding fails the test that made it.
SANITIZE_BUILD := $(BUILD)/sanitize
SANITIZE_ENV := LD_PRELOAD=$(CURDIR)/$(SANITIZE_BUILD)/tests/libvelmo_keep_loaded.so \
	ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test: build sanitize-build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j$(JOBS)

sanitize-build: deps
	CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DVELMO_WERROR=ON -DVELMO_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)

# Figures, not pass or fail: the machine is shared, so the programs are compared side by side.
ROUNDS ?= 9
BENCH_FRAMES ?= 4000
WINE_ROUNDS ?= 5
WINE_FRAMES ?= 2000
bench: build
	$(BUILD)/bench/timer_gear_bench
	$(BUILD)/bench/frame_bench $(ROUNDS) $(BENCH_FRAMES)
	$(BUILD)/bench/wine_bench $(WINE_ROUNDS) $(WINE_FRAMES)

deps:
	@missing=$$(for p in $(PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DVELMO_WERROR=ON -DVELMO_BENCH=ON

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The same configuration as the Linux build's Wine tests use (tests/CMakeLists.txt), so the two share it.
WINDOWS_BUILD := $(BUILD)/windows
windows: deps
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DVELMO_WERROR=ON
	cmake --build $(WINDOWS_BUILD) -j$(JOBS) --target velmo

clean:
	rm -rf $(BUILD)
