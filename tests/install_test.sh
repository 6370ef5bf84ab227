#!/bin/sh
# Installs the build into a temporary prefix, checks what went there, builds a C program against
# the installed zyr twice (its CMake package, and pkg-config) and runs both on a private X server.
#   install_test.sh BUILD_DIR USER_SOURCE_DIR C_COMPILER ["CFLAGS" "LDFLAGS"]
# The last two are for a sanitized zyr, whose users need the sanitizers' runtime too.
set -u
build=$1
source=$2
cc=$3
cflags=${4:-}
ldflags=${5:-}
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill $server 2>/dev/null; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
for file in bin/velmo include/zyr.h share/doc/velmo/LICENSE; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
for private in zyr_internal.h glfw_keys.h; do
    [ -z "$(find "$prefix" -name "$private")" ] || fail "the private header $private was installed"
done
pcfile=$(find "$prefix" -name zyr.pc)
[ -n "$pcfile" ] || fail "zyr.pc not installed"
config=$(find "$prefix" -name zyrConfig.cmake)
[ -n "$config" ] || fail "zyrConfig.cmake not installed"
"$prefix/bin/velmo" --version | grep -q '^velmo [0-9]' || fail "the installed velmo does not give its version"

# Moved, the installed tree must still work: nothing in it may point back at the build.
mv "$prefix" "$work/moved"
prefix=$work/moved
pcfile=$(find "$prefix" -name zyr.pc)

# Through the CMake package.
if ! CC=$cc CFLAGS=$cflags LDFLAGS=$ldflags cmake -S "$source" -B "$work/with_cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    >"$work/cmake.log" 2>&1 || ! cmake --build "$work/with_cmake" >>"$work/cmake.log" 2>&1; then
    cat "$work/cmake.log" >&2
    fail "building against find_package(zyr)"
fi

# Through pkg-config; zyr is static, so --static brings GLFW along.
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pcfile")
pc=$(pkg-config --cflags --libs --static zyr gl) || fail "pkg-config zyr gl"
pc_cflags=$(pkg-config --cflags zyr)
# shellcheck disable=SC2086 # the flags are words
$cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags $pc_cflags -c "$source/zyr_user.c" \
    -o "$work/zyr_user.o" || fail "compiling with pkg-config"
# shellcheck disable=SC2086
$cc $ldflags "$work/zyr_user.o" $pc -o "$work/with_pkg_config" || fail "linking with pkg-config: $pc"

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
for program in "$work/with_cmake/zyr_user" "$work/with_pkg_config"; do
    out=$(timeout 60 "$program") || fail "$program exited with status $?"
    [ "$out" = "$expected" ] || fail "$program printed:
$out
instead of:
$expected"
done
echo "installed, built twice against the installed zyr, and both programs ran"
