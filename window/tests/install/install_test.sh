#!/bin/sh
# Installs this build into a prefix and the other kind of zyr (built here from the same sources,
# zyr alone from its own folder, with CMAKE_INSTALL_LIBDIR absolute as some distributions set it)
# into the same prefix,
# so that static and shared live side by side. Against them it builds C programs that link only
# zyr, through the CMake package (each target, and each kind asked for by component) and through
# pkg-config (zyr.pc and zyr-static.pc), links the static zyr into a shared object that exports
# none of it, and runs every program on a private X server. It installs from a read-only build
# tree as another user with DESTDIR, and moves an installed tree. With MinGW-w64 and Wine it does
# the same for the Windows builds, static and shared in one prefix, run under Wine, and builds
# velmo on the installed zyr (VELMO_SYSTEM_ZYR).
#   install_test.sh BUILD_DIR SOURCE_DIR USER_SOURCE_DIR C_COMPILER "CMAKE_ARGS" ["CFLAGS" "LDFLAGS"]
# CMAKE_ARGS configure the other build like this one (compiler, sanitizers); CFLAGS and LDFLAGS are
# for a sanitized zyr, whose users need the sanitizers' runtime too (the Windows part is left to
# the plain build).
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
trap '[ -n "$server" ] && kill $server 2>/dev/null; chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/steps.sh"

# This build, installed whole.
prefix=$work/prefix
lib=$prefix/lib
logged "cmake --install $build" cmake --install "$build" --prefix "$prefix"
for file in bin/velmo include/zyr.h share/doc/velmo/LICENSE share/man/man1/velmo.1 share/man/man3/zyr.3 \
    lib/cmake/zyr/zyrConfig.cmake; do
    [ -f "$prefix/$file" ] || fail "$file not installed"
done
for private in zyr_internal.h x11_keys.h x11_native.h; do
    [ -z "$(find "$prefix" -name "$private")" ] || fail "the private header $private was installed"
done
"$prefix/bin/velmo" --version | grep -q '^velmo [0-9]' || fail "the installed velmo does not give its version"
if [ -f "$lib/libzyr.a" ]; then
    kind_a=static
    kind_b=shared
    shared_b=ON
else
    kind_a=shared
    kind_b=static
    shared_b=OFF
fi
cp "$lib/cmake/zyr/zyrConfig.cmake" "$work/zyrConfig.cmake.$kind_a"

# The other kind: zyr alone, both its components into the same prefix.
build_b=$work/build_b
# shellcheck disable=SC2086 # the arguments are words
logged "configuring the $kind_b zyr" cmake -S "$source/window" -B "$build_b" $cmake_args -DBUILD_TESTING=OFF \
    -DBUILD_SHARED_LIBS=$shared_b -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$lib"
logged "building the $kind_b zyr" cmake --build "$build_b" --target zyr
for component in Runtime Development; do
    logged "installing the $kind_b zyr's $component" cmake --install "$build_b" --component $component
done
cat "$build_b"/install_manifest_*.txt | grep -q velmo && fail "zyr alone installed something of velmo"
cmp -s "$lib/cmake/zyr/zyrConfig.cmake" "$work/zyrConfig.cmake.$kind_a" ||
    fail "the two kinds install different zyrConfig.cmake files"

# Both kinds are there, each with its own files; the .pc files name the prefix.
[ "$(readlink "$lib/libzyr.so")" = libzyr.so.2 ] || fail "libzyr.so does not point to libzyr.so.2"
[ "$(readlink "$lib/libzyr.so.2")" = libzyr.so.2.0.0 ] || fail "libzyr.so.2 does not point to libzyr.so.2.0.0"
objdump -p "$lib/libzyr.so.2.0.0" | grep -q 'SONAME *libzyr.so.2$' || fail "libzyr.so's SONAME is not libzyr.so.2"
[ -f "$lib/libzyr.a" ] || fail "libzyr.a is gone"
sh "$user/../zyr_exports_test.sh" "$lib/libzyr.so" "$prefix/include/zyr.h" ${cflags:+sanitized} >/dev/null ||
    fail "the installed exports"
for kind in shared static; do
    [ -f "$lib/cmake/zyr/zyr-$kind-targets.cmake" ] || fail "no zyr-$kind-targets.cmake"
done
for pc in zyr zyr-static; do
    file=$lib/pkgconfig/$pc.pc
    [ -f "$file" ] || fail "$pc.pc not installed"
    [ "$(pkg-config --variable=prefix "$file")" = "$prefix" ] || fail "$pc.pc: prefix is not $prefix: $(cat "$file")"
    [ "$(pkg-config --variable=libdir "$file")" = "$lib" ] || fail "$pc.pc: libdir is not $lib: $(cat "$file")"
    [ -f "$(pkg-config --variable=includedir "$file")/zyr.h" ] || fail "$pc.pc: no zyr.h in its includedir"
done
export PKG_CONFIG_PATH="$lib/pkgconfig"
[ -z "$(pkg-config --print-requires-private zyr)" ] || fail "zyr.pc requires more: $(cat "$lib/pkgconfig/zyr.pc")"
pkg-config --print-requires-private zyr-static | grep -q glfw3 || fail "zyr-static.pc does not require glfw3"
pkg-config --libs zyr-static | grep -q -- '-l:libzyr.a' || fail "zyr-static.pc does not name libzyr.a"
[ "$(pkg-config --cflags --static zyr-static | grep -c -- '-DZYR_STATIC')" = 1 ] ||
    fail "zyr-static.pc does not define ZYR_STATIC for --static"

# A packager's install: as another user, from a build tree of root's that nobody may write, into a
# staged root, once with the configured prefix and once with /usr.
stage=$work/stage
mkdir "$stage"
as_other=
if [ "$(id -u)" = 0 ]; then
    as_other="setpriv --reuid=65534 --regid=65534 --clear-groups"
    chown 65534:65534 "$stage"
    chmod 755 "$work"
fi
chmod -R a-w "$build_b"
pc_b=zyr
[ $kind_b = static ] && pc_b=zyr-static
staged_pc=$stage$lib/pkgconfig/$pc_b.pc
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "a staged install from a read-only build tree" $as_other env DESTDIR="$stage" \
    cmake --install "$build_b" --component Development
grep -q "^prefix=$prefix\$" "$staged_pc" || fail "the staged $pc_b.pc: $(cat "$staged_pc")"
[ -f "$stage$prefix/include/zyr.h" ] || fail "the staged install has no zyr.h"
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "a staged install to /usr from a read-only build tree" $as_other env DESTDIR="$stage" \
    cmake --install "$build_b" --component Development --prefix /usr
grep -q '^prefix=/usr$' "$staged_pc" || fail "the staged $pc_b.pc for /usr: $(cat "$staged_pc")"
[ -f "$stage/usr/include/zyr.h" ] || fail "the staged install to /usr has no zyr.h"
chmod -R u+w "$build_b"

# The private X server; its display number arrives through the fifo once it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server=$!
display=$(timeout 30 head -n 1 "$work/display")
[ -n "$display" ] || fail "Xvfb did not start"
DISPLAY=:$display
export DISPLAY

expected="init
resize 320 240
focus 1
pixel 51 102 153
clock rises
full screen 0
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

# Through the CMake package: NAME | COMPONENTS | TARGET | the kind it must be | packages made
# unfindable. A shared zyr brings what it links, so its users need neither GLFW's package nor X11's.
build_with_cmake() { # PREFIX LIBDIR
    while IFS='|' read -r name components target kind hidden; do
        # shellcheck disable=SC2046,SC2086 # the flags are words
        logged "building $name against find_package(zyr)" env CC="$cc" CFLAGS="$cflags" LDFLAGS="$ldflags" \
            cmake -S "$user" -B "$work/$name-cmake" -DCMAKE_PREFIX_PATH="$1" -Dzyr_DIR="$2/cmake/zyr" \
            -DZYR_COMPONENTS="$components" -DZYR_TARGET="$target" -DEXPECTED_ZYR_KIND="$kind" $hidden
        logged "building $name against find_package(zyr)" cmake --build "$work/$name-cmake"
        cp "$work/$name-cmake/zyr_user" "$work/$name"
        run_user "$name" "$2"
    done <<CASES
shared-find_package||zyr::zyr|shared|-DCMAKE_DISABLE_FIND_PACKAGE_glfw3=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON
shared-component|shared|zyr::zyr-shared|shared|-DCMAKE_DISABLE_FIND_PACKAGE_glfw3=ON
static-component|static|zyr::zyr|static|
static-target||zyr::zyr-static|static|
CASES
}
build_with_cmake "$prefix" "$lib"

# Through pkg-config: the one file of each kind, the shared one with and without --static.
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "compiling for the shared zyr with pkg-config" $cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags \
    $(pkg-config --cflags zyr) -c "$user/zyr_user.c" -o "$work/shared-user.o"
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "compiling for the static zyr with pkg-config" $cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags \
    $(pkg-config --cflags --static zyr-static) -c "$user/zyr_user.c" -o "$work/static-user.o"
while IFS='|' read -r name object arguments; do
    # shellcheck disable=SC2046,SC2086 # the flags are words
    logged "linking $name" $cc $ldflags "$work/$object" $(pkg-config $arguments) -o "$work/$name"
    run_user "$name" "$lib"
done <<CASES
shared-pkg-config|shared-user.o|--libs zyr
shared-pkg-config-static|shared-user.o|--libs --static zyr
static-pkg-config|static-user.o|--libs --static zyr-static
CASES
objdump -p "$work/static-pkg-config" | grep -q 'NEEDED *libzyr' && fail "zyr-static.pc linked the shared zyr"

# The static library in a shared object, loaded by a program that knows nothing of zyr: the object
# exports none of zyr's functions.
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "compiling the shared object" $cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags \
    $(pkg-config --cflags --static zyr-static) -fPIC -Dmain=zyr_user_main -c "$user/zyr_user.c" -o "$work/plugin.o"
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "linking the static zyr into a shared object" $cc $ldflags -shared "$work/plugin.o" \
    $(pkg-config --libs --static zyr-static) -o "$work/libzyr_user.so"
exported=$(nm -D --defined-only "$work/libzyr_user.so" | awk '$3 ~ /^zyr[A-Z]/ { print $3 }')
[ -z "$exported" ] || fail "the shared object with the static zyr in it exports: $exported"
nm -D --defined-only "$work/libzyr_user.so" | grep -q ' zyr_user_main$' || fail "the shared object exports no zyr_user_main"
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "building the program that loads it" $cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags $ldflags \
    "$user/load_user.c" -ldl -o "$work/static-shared-object"
run_user static-shared-object "$lib" "$work/libzyr_user.so"

# Moved, an installed tree still serves CMake: nothing in its package points back at the build or
# at the old place (this build alone: the other kind's absolute libdir does not move).
logged "installing this build again" cmake --install "$build" --prefix "$work/to-move"
mv "$work/to-move" "$work/moved"
logged "building against find_package(zyr) moved" env CC="$cc" CFLAGS="$cflags" LDFLAGS="$ldflags" \
    cmake -S "$user" -B "$work/moved-cmake" -DCMAKE_PREFIX_PATH="$work/moved" -DEXPECTED_ZYR_KIND=$kind_a
logged "building against find_package(zyr) moved" cmake --build "$work/moved-cmake"
cp "$work/moved-cmake/zyr_user" "$work/$kind_a-moved-find_package"
run_user $kind_a-moved-find_package "$work/moved/lib"

# velmo on a shared zyr carries a RUNPATH to the library folder where the system does not search
# it, and none under /usr, where a new prefix also gives the multiarch library folder. There a
# packager leaves LICENSE out.
runpath_of() {
    readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p'
}
# shellcheck disable=SC2046,SC2086 # the flags are words
logged "configuring velmo on a shared zyr" cmake -S "$source" -B "$work/runpath" $cmake_args -DBUILD_TESTING=OFF \
    -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$work/runpath-prefix"
logged "building velmo on a shared zyr" cmake --build "$work/runpath" --target velmo
logged "installing velmo on a shared zyr" env DESTDIR="$work/runpath-stage" cmake --install "$work/runpath"
# shellcheck disable=SC2016 # $ORIGIN is the loader's, not the shell's
[ "$(runpath_of "$work/runpath-stage$work/runpath-prefix/bin/velmo")" = '$ORIGIN/../lib' ] ||
    fail "velmo's RUNPATH in $work/runpath-prefix: $(readelf -d "$work/runpath-stage$work/runpath-prefix/bin/velmo")"
logged "configuring velmo on a shared zyr for /usr" cmake "$work/runpath" -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELMO_INSTALL_LICENSE=OFF
logged "building velmo on a shared zyr for /usr" cmake --build "$work/runpath" --target velmo
logged "installing velmo on a shared zyr for /usr" env DESTDIR="$work/usr-stage" cmake --install "$work/runpath"
[ -z "$(runpath_of "$work/usr-stage/usr/bin/velmo")" ] ||
    fail "velmo has a RUNPATH under /usr: $(runpath_of "$work/usr-stage/usr/bin/velmo")"
[ -f "$work/runpath-stage$work/runpath-prefix/share/doc/velmo/LICENSE" ] || fail "LICENSE is not installed by default"
[ ! -e "$work/usr-stage/usr/share/doc/velmo/LICENSE" ] || fail "VELMO_INSTALL_LICENSE=OFF installed LICENSE"
multiarch=$(cc -print-multiarch 2>/dev/null)
if [ -n "$multiarch" ] && [ -d "/usr/lib/$multiarch" ]; then
    [ -f "$work/usr-stage/usr/lib/$multiarch/libzyr.so.2" ] ||
        fail "under /usr the library is not in lib/$multiarch: $(find "$work/usr-stage" -name 'libzyr*')"
fi

# velmo on the installed zyr (the shared one, zyr::zyr where both are), found through
# CMAKE_PREFIX_PATH: it builds, links that library and runs from the prefix.
# shellcheck disable=SC2086 # the arguments are words
logged "configuring velmo on the installed zyr" cmake -S "$source" -B "$work/system-zyr" $cmake_args -DBUILD_TESTING=OFF \
    -DVELMO_BENCH=OFF -DVELMO_SYSTEM_ZYR=ON -DCMAKE_PREFIX_PATH="$prefix"
grep -q "velmo on the installed zyr 2\.0\.0 ($lib/cmake/zyr)" "$work/step.log" ||
    fail "velmo did not say it takes the installed zyr: $(cat "$work/step.log")"
logged "building velmo on the installed zyr" cmake --build "$work/system-zyr" --target velmo
[ ! -e "$work/system-zyr/window" ] || fail "velmo on the installed zyr built zyr too"
objdump -p "$work/system-zyr/velmo" | grep -q 'NEEDED *libzyr.so.2$' || fail "velmo does not link the installed libzyr.so.2"
out=$(LD_LIBRARY_PATH="$lib" timeout 60 "$work/system-zyr/velmo" 3) || fail "velmo on the installed zyr exited with $?"
ran="$ran system-zyr-velmo"

# The Windows builds, cross-built with MinGW-w64: both kinds in one prefix, the same consumers,
# run under Wine with a private prefix (zyr.dll beside the program that needs it).
mingw_cc=$(command -v x86_64-w64-mingw32-gcc)
wine=$(command -v wine64 || ls /usr/lib/wine/wine64 2>/dev/null)
if [ -n "$cflags" ] || [ -z "$mingw_cc" ] || [ -z "$wine" ]; then
    echo "installed static and shared into one prefix; built and ran:$ran"
    echo "(no Windows part: it runs in the plain build, with x86_64-w64-mingw32-gcc and wine64)"
    exit 0
fi
unset PKG_CONFIG_PATH # only the Windows prefix's .pc files from here on
toolchain=$source/cmake/mingw-w64-x86_64.cmake
windows=$work/windows
for shared in OFF ON; do
    logged "configuring the Windows zyr (shared $shared)" cmake -S "$source/window" -B "$work/windows-build-$shared" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_SHARED_LIBS=$shared -DCMAKE_INSTALL_PREFIX="$windows"
    logged "building the Windows zyr (shared $shared)" cmake --build "$work/windows-build-$shared" --target zyr
    logged "installing the Windows zyr (shared $shared)" cmake --install "$work/windows-build-$shared"
done
for file in bin/zyr.dll lib/libzyr.dll.a lib/libzyr.a lib/pkgconfig/zyr.pc lib/pkgconfig/zyr-static.pc \
    lib/cmake/zyr/zyr-shared-targets.cmake lib/cmake/zyr/zyr-static-targets.cmake; do
    [ -f "$windows/$file" ] || fail "the Windows install has no $file"
done

WINEPREFIX=$work/wine-prefix
WINEDEBUG=-all
# Wine keeps its server's folder in the temporary folder: this one goes with the rest.
TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
export WINEPREFIX WINEDEBUG TMPDIR
logged "making a Wine prefix" timeout 120 "$wine" wineboot -i
run_windows() { # NAME.exe
    out=$(cd "$work" && timeout 60 "$wine" "$work/$1" | tr -d '\r') || fail "$1 exited with status $?"
    [ "$out" = "$expected" ] || fail "$1 printed:
$out
instead of:
$expected"
    ran="$ran $1"
}
cp "$windows/bin/zyr.dll" "$work/"
# The prefix is found through CMAKE_PREFIX_PATH, as a find root of its own or with packages looked
# for outside the roots too (cmake/mingw-w64-x86_64.cmake keeps what the user gives).
while IFS='|' read -r name components target kind find; do
    logged "building $name against find_package(zyr)" cmake -S "$user" -B "$work/$name-cmake" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$windows" "$find" -DZYR_COMPONENTS="$components" \
        -DZYR_TARGET="$target" -DEXPECTED_ZYR_KIND="$kind"
    logged "building $name against find_package(zyr)" cmake --build "$work/$name-cmake"
    cp "$work/$name-cmake/zyr_user.exe" "$work/$name.exe"
    run_windows "$name.exe"
done <<CASES
windows-shared-find_package||zyr::zyr|shared|-DCMAKE_FIND_ROOT_PATH=$windows
windows-static-find_package|static|zyr::zyr|static|-DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=BOTH
CASES
while IFS='|' read -r name arguments; do
    # shellcheck disable=SC2046,SC2086 # the flags are words
    logged "building $name" "$mingw_cc" -std=c11 -Wall -Wextra -Wpedantic -Werror \
        $(PKG_CONFIG_LIBDIR="$windows/lib/pkgconfig" pkg-config --cflags $arguments) "$user/zyr_user.c" \
        $(PKG_CONFIG_LIBDIR="$windows/lib/pkgconfig" pkg-config --libs $arguments) -o "$work/$name.exe"
    run_windows "$name.exe"
done <<CASES
windows-shared-pkg-config|zyr
windows-static-pkg-config|--static zyr-static
CASES
x86_64-w64-mingw32-objdump -p "$work/windows-static-pkg-config.exe" | grep -qi 'DLL Name: zyr.dll' &&
    fail "zyr-static.pc linked zyr.dll"
echo "installed static and shared into one prefix, on Linux and for Windows; built and ran:$ran"
