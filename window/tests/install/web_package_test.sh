#!/bin/sh
# The browser zyr installed into a prefix serves a CMake project built with emscripten's toolchain,
# which looks for packages inside its own root alone: CMAKE_PREFIX_PATH finds the prefix only with
# -DCMAKE_FIND_ROOT_PATH=PREFIX or -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH, and without either
# the package is not found.
#   web_package_test.sh ZYR_SOURCE_DIR USER_SOURCE_DIR EMCMAKE
set -u
source=$1
user=$2
emcmake=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/steps.sh"
# Debian's emscripten finds its optimiser's modules only through NODE_PATH.
NODE_PATH=/usr/share/nodejs
export NODE_PATH
prefix=$work/prefix
logged "configuring the browser zyr" "$emcmake" cmake -S "$source" -B "$work/zyr" -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix"
logged "building the browser zyr" cmake --build "$work/zyr" --target zyr
logged "installing the browser zyr" cmake --install "$work/zyr"

if "$emcmake" cmake -S "$user" -B "$work/unfound" -DCMAKE_PREFIX_PATH="$prefix" >"$work/unfound.log" 2>&1; then
    fail "find_package(zyr) found the prefix without a root or a package mode: the test shows nothing"
fi
grep -q 'package configuration file provided by "zyr"' "$work/unfound.log" ||
    fail "without a root or a package mode, configuring failed otherwise: $(tail -n 20 "$work/unfound.log")"
for find in "-DCMAKE_FIND_ROOT_PATH=$prefix" -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH; do
    logged "configuring with $find" "$emcmake" cmake -S "$user" -B "$work/user" -DCMAKE_PREFIX_PATH="$prefix" "$find" \
        -DEXPECTED_ZYR_KIND=static
    logged "linking with $find" cmake --build "$work/user"
    [ -f "$work/user/zyr_user.wasm" ] || fail "no zyr_user.wasm with $find"
    rm -rf "$work/user"
done
echo "the installed browser zyr is found with CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH, or its package mode BOTH"
