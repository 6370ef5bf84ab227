#!/bin/sh
# What the Makefile's targets would do, read from make -n: make run on a machine without a
# display installs no test tool and builds only velmo; make test installs every test tool.
#   make_packages_test.sh SOURCE_DIR
set -u
source=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The packages on the line that calls the install script.
packages_of() {
    env -u DISPLAY -u MAKEFLAGS -u MAKELEVEL make -n -C "$source" --no-print-directory "$@" | sed -n 's/.*install_packages\.sh//p'
}

test_tools="libgtest-dev googletest libbenchmark-dev xdotool x11-apps imagemagick valgrind clang clang-format
libclang-rt-14-dev g++-mingw-w64-x86-64 wine64 xauth"
run=$(packages_of run)
[ -n "$run" ] || fail "make run installs nothing"
for package in g++ cmake libglfw3-dev libgl-dev xvfb libpng-dev; do
    echo " $run " | grep -q " $package " || fail "make run without a display does not install $package: $run"
done
for tool in $test_tools; do
    echo " $run " | grep -q " $tool " && fail "make run would install the test tool $tool: $run"
done

# The build line of make run names the one target.
build=$(env -u DISPLAY -u MAKEFLAGS -u MAKELEVEL make -n -C "$source" --no-print-directory run | grep 'cmake --build')
echo "$build" | grep -q -- '--target velmo$' || fail "make run builds more than velmo: $build"

for target in test bench; do
    all=$(packages_of $target)
    for package in $run $test_tools pkg-config libx11-dev x11-utils; do
        echo " $all " | grep -q " $package " || fail "make $target does not install $package"
    done
done
echo "make run installs:$run"
