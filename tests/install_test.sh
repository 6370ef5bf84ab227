#!/bin/sh
# Installs zyr twice, static and shared: this build as it is, and the other kind built here from
# the same sources (zyr alone, with CMAKE_INSTALL_LIBDIR absolute as some distributions set it).
# Against each install it builds a C program through the CMake package and through pkg-config
# (without --static too where zyr is shared), links the static zyr into a shared object that a
# program loads, and runs every program on a private X server.
#   install_test.sh BUILD_DIR SOURCE_DIR USER_SOURCE_DIR C_COMPILER "CMAKE_ARGS" ["CFLAGS" "LDFLAGS"]
# CMAKE_ARGS configure the other build like this one (compiler, sanitizers); CFLAGS and LDFLAGS are
# for a sanitized zyr, whose users need the sanitizers' runtime too.
set -u
build=$1
source=$2
user=$3
cc=$4
cmake_args=$5
cflags=${6:-}
ldflags=${7:-}
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# Runs a command with its output in a log that is shown only when it fails.
logged() {
    what=$1
    shift
    "$@" >"$work/step.log" 2>&1 || {
        cat "$work/step.log" >&2
        fail "$what"
    }
}

# This build, installed whole.
prefix_a=$work/a
logged "cmake --install $build" cmake --install "$build" --prefix "$prefix_a"
for file in bin/velmo include/zyr.h share/doc/velmo/LICENSE share/man/man1/velmo.1 share/man/man3/zyr.3 \
    lib/pkgconfig/zyr.pc lib/cmake/zyr/zyrConfig.cmake; do
    [ -f "$prefix_a/$file" ] || fail "$file not installed"
done
for private in zyr_internal.h glfw_keys.h glfw_native.h; do
    [ -z "$(find "$prefix_a" -name "$private")" ] || fail "the private header $private was installed"
done
"$prefix_a/bin/velmo" --version | grep -q '^velmo [0-9]' || fail "the installed velmo does not give its version"
if [ -f "$prefix_a/lib/libzyr.a" ]; then
    kind_a=static
    kind_b=shared
    shared_b=ON
else
    kind_a=shared
    kind_b=static
    shared_b=OFF
fi

# The other kind: only the library, installed as its own component.
prefix_b=$work/b
# shellcheck disable=SC2086 # the arguments are words
logged "configuring the $kind_b zyr" cmake -S "$source" -B "$work/build_b" $cmake_args -DBUILD_TESTING=OFF \
    -DBUILD_SHARED_LIBS=$shared_b -DCMAKE_INSTALL_PREFIX="$prefix_b" -DCMAKE_INSTALL_LIBDIR="$prefix_b/lib64"
logged "building the $kind_b zyr" cmake --build "$work/build_b" --target zyr
logged "installing the $kind_b zyr" cmake --install "$work/build_b" --component zyr
[ -f "$prefix_b/lib64/pkgconfig/zyr.pc" ] || fail "the $kind_b zyr.pc is not in the absolute libdir"
[ ! -e "$prefix_b/bin/velmo" ] || fail "the zyr component installed velmo"

# Each install: where its files are, what zyr.pc and the package say.
check_install() { # KIND PREFIX LIBDIR
    pc=$3/pkgconfig/zyr.pc
    [ "$(pkg-config --variable=prefix "$pc")" = "$2" ] || fail "$1 zyr.pc: prefix is not $2: $(cat "$pc")"
    [ "$(pkg-config --variable=libdir "$pc")" = "$3" ] || fail "$1 zyr.pc: libdir is not $3: $(cat "$pc")"
    [ -f "$(pkg-config --variable=includedir "$pc")/zyr.h" ] || fail "$1 zyr.pc: no zyr.h in its includedir"
    if [ "$1" = shared ]; then
        [ ! -e "$3/libzyr.a" ] || fail "the shared build installed libzyr.a"
        [ "$(readlink "$3/libzyr.so")" = libzyr.so.1 ] || fail "libzyr.so does not point to libzyr.so.1"
        [ "$(readlink "$3/libzyr.so.1")" = libzyr.so.1.0.0 ] || fail "libzyr.so.1 does not point to libzyr.so.1.0.0"
        objdump -p "$3/libzyr.so.1.0.0" | grep -q 'SONAME *libzyr.so.1$' || fail "libzyr.so's SONAME is not libzyr.so.1"
        sh "$user/../zyr_exports_test.sh" "$3/libzyr.so" "$2/include/zyr.h" ${cflags:+sanitized} >/dev/null ||
            fail "the installed exports"
        [ -z "$(pkg-config --print-requires-private "$pc")" ] || fail "the shared zyr.pc requires more: $(cat "$pc")"
    else
        [ ! -e "$3/libzyr.so" ] || fail "the static build installed libzyr.so"
        pkg-config --print-requires-private "$pc" | grep -q glfw3 || fail "the static zyr.pc does not require glfw3"
        grep -q 'Cflags:.*-DZYR_STATIC' "$pc" || fail "the static zyr.pc does not define ZYR_STATIC"
    fi
}
check_install $kind_a "$prefix_a" "$prefix_a/lib"
check_install $kind_b "$prefix_b" "$prefix_b/lib64"

# A packager's staged install keeps the final prefix in zyr.pc.
logged "a staged install" env DESTDIR="$work/stage" cmake --install "$build" --component zyr --prefix /usr
grep -q '^prefix=/usr$' "$work/stage/usr/lib/pkgconfig/zyr.pc" || fail "the staged zyr.pc: $(cat "$work/stage/usr/lib/pkgconfig/zyr.pc")"

# A private X server; its display number arrives through the fifo once it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
display=$(timeout 30 head -n 1 "$work/display")
[ -n "$display" ] || fail "Xvfb did not start"
DISPLAY=:$display
export DISPLAY

expected="init
resize 640 480
pixel 51 102 153
updates 3"
# Runs one program at once (a shared zyr is found where its libdir is) and checks what it printed.
ran=
run_user() { # NAME LIBDIR [ARGUMENT]
    out=$(LD_LIBRARY_PATH="$2" timeout 60 "$work/$1" ${3:+"$3"}) || fail "$1 exited with status $?"
    [ "$out" = "$expected" ] || fail "$1 printed:
$out
instead of:
$expected"
    ran="$ran $1"
}

# The programs, named KIND-HOW.
compile_user() { # KIND PCFILE OUTPUT.o [EXTRA FLAGS]
    # shellcheck disable=SC2086
    logged "compiling for the $1 zyr with pkg-config" $cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags \
        $(pkg-config --cflags "$2") ${4:-} -c "$user/zyr_user.c" -o "$3"
}
build_users() { # KIND PREFIX LIBDIR
    kind=$1
    pc=$3/pkgconfig/zyr.pc
    export PKG_CONFIG_PATH="$3/pkgconfig"
    # A shared zyr brings what it links: its users need neither GLFW's package nor X11's.
    without=
    [ "$kind" = shared ] && without="-DCMAKE_DISABLE_FIND_PACKAGE_glfw3=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON"
    # CMake searches lib/ under a prefix; a package in another libdir is named outright.
    [ "$3" = "$2/lib" ] || without="$without -Dzyr_DIR=$3/cmake/zyr"
    # shellcheck disable=SC2086
    logged "building against the $kind find_package(zyr)" env CC="$cc" CFLAGS="$cflags" LDFLAGS="$ldflags" \
        cmake -S "$user" -B "$work/$kind-cmake" -DCMAKE_PREFIX_PATH="$2" -DEXPECTED_ZYR_KIND=$kind $without
    logged "building against the $kind find_package(zyr)" cmake --build "$work/$kind-cmake"
    cp "$work/$kind-cmake/zyr_user" "$work/$kind-find_package"
    run_user $kind-find_package "$3"

    compile_user $kind "$pc" "$work/$kind-user.o"
    # shellcheck disable=SC2086
    logged "linking for the $kind zyr with pkg-config --static" $cc $ldflags "$work/$kind-user.o" \
        $(pkg-config --libs --static zyr gl) -o "$work/$kind-pkg-config-static"
    run_user $kind-pkg-config-static "$3"
    if [ "$kind" = shared ]; then
        # shellcheck disable=SC2086
        logged "linking for the shared zyr with pkg-config" $cc $ldflags "$work/$kind-user.o" \
            $(pkg-config --libs zyr gl) -o "$work/$kind-pkg-config"
        run_user $kind-pkg-config "$3"
    else
        # The static library in a shared object, loaded by a program that knows nothing of zyr.
        compile_user $kind "$pc" "$work/plugin.o" "-fPIC -Dmain=zyr_user_main"
        # shellcheck disable=SC2086
        logged "linking the static zyr into a shared object" $cc $ldflags -shared "$work/plugin.o" \
            $(pkg-config --libs --static zyr gl) -o "$work/libzyr_user.so"
        # shellcheck disable=SC2086
        logged "building the program that loads it" $cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags $ldflags \
            "$user/load_user.c" -ldl -o "$work/$kind-shared-object"
        run_user $kind-shared-object "$3" "$work/libzyr_user.so"
    fi
}
build_users $kind_a "$prefix_a" "$prefix_a/lib"
build_users $kind_b "$prefix_b" "$prefix_b/lib64"

# Moved, an installed tree still serves CMake: nothing in its package points back at the build or
# at the old place.
mv "$prefix_a" "$work/moved"
logged "building against find_package(zyr) moved" env CC="$cc" CFLAGS="$cflags" LDFLAGS="$ldflags" \
    cmake -S "$user" -B "$work/moved-cmake" -DCMAKE_PREFIX_PATH="$work/moved" -DEXPECTED_ZYR_KIND=$kind_a
logged "building against find_package(zyr) moved" cmake --build "$work/moved-cmake"
cp "$work/moved-cmake/zyr_user" "$work/$kind_a-moved-find_package"
run_user $kind_a-moved-find_package "$work/moved/lib"

echo "installed static and shared; built and ran:$ran"
