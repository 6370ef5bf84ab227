#!/bin/sh
# zyr installed by component and removed by kind. A shared build installs Runtime (the library
# alone, as a distribution's libzyr2) and Development (the rest, as libzyr-dev) into prefixes of
# their own. Into one prefix the shared and the static kinds install side by side; there
# find_package(zyr COMPONENTS ...) names a kind that is missing, and the uninstall target of one
# kind removes its files but keeps those the other still needs.
#   components_test.sh ZYR_SOURCE_DIR "CMAKE_ARGS"
set -u
source=$1
cmake_args=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/steps.sh"
files_in() { # PREFIX: its files and links, one a line, relative and sorted
    (cd "$1" && find . ! -type d | sed 's|^\./||' | sort)
}

for kind in shared static; do
    shared=OFF
    [ $kind = shared ] && shared=ON
    # shellcheck disable=SC2086 # the arguments are words
    logged "configuring the $kind zyr alone" cmake -S "$source" -B "$work/$kind" $cmake_args -DBUILD_TESTING=OFF \
        -DBUILD_SHARED_LIBS=$shared -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_PREFIX="$work/both"
    logged "building the $kind zyr alone" cmake --build "$work/$kind" --target zyr
done

# By component, into two prefixes: the run-time library alone, and the files to build with.
logged "installing Runtime" cmake --install "$work/shared" --component Runtime --prefix "$work/runtime"
[ "$(files_in "$work/runtime")" = "lib/libzyr.so.2
lib/libzyr.so.2.0.0" ] || fail "the Runtime component holds more or less than the library: $(files_in "$work/runtime")"
logged "installing Development" cmake --install "$work/shared" --component Development --prefix "$work/dev"
for file in include/zyr.h lib/libzyr.so lib/pkgconfig/zyr.pc lib/cmake/zyr/zyrConfig.cmake \
    lib/cmake/zyr/zyrConfigVersion.cmake lib/cmake/zyr/zyr-shared-targets.cmake share/man/man3/zyr.3; do
    [ -e "$work/dev/$file" ] || [ -L "$work/dev/$file" ] || fail "the Development component has no $file"
done
files_in "$work/dev" | grep -q 'libzyr\.so\.2' && fail "the Development component holds the run-time library"

# Only the shared kind installed: asking for the static one fails, naming it.
logged "installing the shared zyr" cmake --install "$work/shared"
user=$(dirname "$0")/user
if cmake -S "$user" -B "$work/user-static" -DCMAKE_PREFIX_PATH="$work/both" -DZYR_COMPONENTS=static \
    >"$work/missing.log" 2>&1; then
    fail "find_package(zyr COMPONENTS static) succeeded on a prefix with only the shared zyr"
fi
grep -q 'the static zyr library is not installed in' "$work/missing.log" ||
    fail "find_package(zyr COMPONENTS static) did not name the missing kind: $(cat "$work/missing.log")"

# Both kinds; removing the shared one leaves the static one whole and usable.
logged "installing the static zyr" cmake --install "$work/static"
logged "uninstalling the shared zyr" cmake --build "$work/shared" --target uninstall
left=$(files_in "$work/both")
for file in include/zyr.h share/man/man3/zyr.3 lib/cmake/zyr/zyrConfig.cmake lib/cmake/zyr/zyrConfigVersion.cmake \
    lib/cmake/zyr/zyr-static-targets.cmake lib/libzyr.a lib/pkgconfig/zyr-static.pc; do
    echo "$left" | grep -q -x "$file" || fail "uninstalling the shared zyr removed $file, which the static one needs"
done
echo "$left" | grep -E -q 'libzyr\.so|zyr-shared-targets|pkgconfig/zyr\.pc' &&
    fail "uninstalling the shared zyr left its files: $left"
logged "configuring against the static zyr left" cmake -S "$user" -B "$work/user-left" -DCMAKE_PREFIX_PATH="$work/both" \
    -DZYR_COMPONENTS=static -DEXPECTED_ZYR_KIND=static
# The last kind removed takes everything with it.
logged "uninstalling the static zyr" cmake --build "$work/static" --target uninstall
[ -z "$(files_in "$work/both")" ] || fail "files left after both kinds were uninstalled: $(files_in "$work/both")"
echo "Runtime holds the library alone, Development the rest; each kind's uninstall keeps what the other needs"
