#!/bin/sh
# What the Makefile's targets would do, read from make -n: make run on a machine without a
# display installs no test tool and builds only velmo (and its run plan), on a Wayland desktop no
# Xvfb either; make test installs every test tool; make install configures its own tree for its
# prefix and installs nothing else.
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

# The build line of make run names velmo and the plan of its run on a virtual display.
build=$(env -u DISPLAY -u MAKEFLAGS -u MAKELEVEL make -n -C "$source" --no-print-directory run | grep 'cmake --build')
echo "$build" | grep -q -- '--target velmo velmo_run_plan$' || fail "make run builds more than velmo: $build"

for target in test bench; do
    all=$(packages_of $target)
    for package in $run $test_tools pkg-config libx11-dev x11-utils; do
        echo " $all " | grep -q " $package " || fail "make $target does not install $package"
    done
done

# make install configures the prefix it is given and installs what was built: no package
# installer, no warnings as errors.
install=$(env -u MAKEFLAGS -u MAKELEVEL make -n -C "$source" --no-print-directory install PREFIX=/opt/velmo-test)
echo "$install" | grep -q 'install_packages' && fail "make install runs the package installer: $install"
echo "$install" | grep -q 'WERROR' && fail "make install turns warnings into errors: $install"
echo "$install" | grep -q -- '-DCMAKE_INSTALL_PREFIX=/opt/velmo-test' || fail "make install does not configure PREFIX: $install"
echo "$install" | grep -q '^cmake --install build/install$' ||
    fail "make install does not install a tree of its own: $install"
echo "$install" | grep -q -- '^cmake --preset install ' || fail "make install does not configure a tree of its own: $install"

# On a Wayland desktop (a private headless weston's socket, no DISPLAY) make run installs what
# velmo needs there, zyr's Wayland platform included, and no Xvfb.
if command -v weston >/dev/null; then
    . "$source/tests/support/headless_weston.sh"
    runtime=$(mktemp -d) || fail "no temporary folder"
    compositor=
    trap '[ -n "$compositor" ] && kill $compositor 2>/dev/null; rm -rf "$runtime" "$runtime.log"' EXIT
    start_headless_weston "$runtime" velmo-make "$runtime.log" 120
    wayland=$(XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=velmo-make packages_of run)
    for package in xvfb libpng-dev; do
        echo " $wayland " | grep -q " $package " && fail "make run on a Wayland desktop installs $package: $wayland"
    done
    for package in g++ cmake libwayland-dev libdecor-0-dev libxkbcommon-dev; do
        echo " $wayland " | grep -q " $package " || fail "make run on a Wayland desktop does not install $package: $wayland"
    done
fi
echo "make run installs:$run"
