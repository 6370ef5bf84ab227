#!/bin/sh
# zyr's interface against its checked-in description (window/abi): the shared library's functions
# and types (abidw's description, compared with abidiff) and zyr.h's constants (cc -dM -E, the ZYR_
# macros: key codes, event kinds, flags, the version), which abidiff cannot see. NEWS.md must have
# a heading for the version, so that a change fails until the description, the version and the
# news say it together.
#   abi_test.sh check LIBRARY HEADER ABI_DIR NEWS C_COMPILER
#   abi_test.sh write LIBRARY HEADER ABI_DIR NEWS C_COMPILER
# write makes the description anew from the library and header (the build's target zyr_abi_update
# runs it); it refuses to change the description of a version that has one, unless
# ZYR_ABI_SAME_VERSION=1 is in the environment (a change before that version is released).
set -u
mode=$1
library=$2
header=$3
abi=$4
news=$5
cc=$6
same_version=${ZYR_ABI_SAME_VERSION:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The constants, one "#define NAME VALUE" a line, sorted; the include guard says nothing.
cc_macros() {
    $cc -dM -E -x c "$header" | grep -E '^#define ZYR_' | grep -v -E '^#define ZYR_H ?$' | sort
}
version_of() { # MACROS_FILE
    major=$(sed -n 's/^#define ZYR_VERSION_MAJOR //p' "$1")
    minor=$(sed -n 's/^#define ZYR_VERSION_MINOR //p' "$1")
    patch=$(sed -n 's/^#define ZYR_VERSION_PATCH //p' "$1")
    echo "$major.$minor.$patch"
}
cc_macros >"$work/zyr_macros.txt" || fail "$cc could not read $header"
version=$(version_of "$work/zyr_macros.txt")
abidw --no-corpus-path --no-comp-dir-path --no-show-locs --no-elf-needed --exported-interfaces-only \
    --drop-private-types --headers-dir "$(dirname "$header")" --out-file "$work/libzyr.abi" "$library" || fail "abidw could not describe $library"

if [ "$mode" = write ]; then
    if [ -f "$abi/zyr_macros.txt" ] && [ "$(version_of "$abi/zyr_macros.txt")" = "$version" ] &&
        [ "$same_version" != 1 ] &&
        ! { cmp -s "$work/zyr_macros.txt" "$abi/zyr_macros.txt" &&
            abidiff --no-show-locs "$abi/libzyr.abi" "$work/libzyr.abi" >/dev/null; }; then
        fail "the description of zyr $version would change: raise the version in zyr.h first (an addition \
the minor number, a changed code or behaviour or a removed call the major one) and add its heading to \
NEWS.md, or set ZYR_ABI_SAME_VERSION=1 for a change to an unreleased version"
    fi
    mkdir -p "$abi"
    cp "$work/zyr_macros.txt" "$abi/zyr_macros.txt"
    cp "$work/libzyr.abi" "$abi/libzyr.abi"
    echo "wrote the description of zyr $version into $abi"
    exit 0
fi

status=0
described=$(version_of "$abi/zyr_macros.txt")
if ! diff -u "$abi/zyr_macros.txt" "$work/zyr_macros.txt" >"$work/macros.diff"; then
    echo "FAIL: zyr.h's constants differ from $abi/zyr_macros.txt (described: $described, zyr.h: $version):" >&2
    cat "$work/macros.diff" >&2
    status=1
fi
abidiff --no-show-locs "$abi/libzyr.abi" "$work/libzyr.abi" >"$work/abi.diff"
abi_status=$?
if [ $abi_status -ne 0 ]; then
    echo "FAIL: $(basename "$library")'s interface differs from $abi/libzyr.abi (abidiff status $abi_status):" >&2
    cat "$work/abi.diff" >&2
    status=1
fi
grep -q -x "## $version" "$news" 2>/dev/null || {
    echo "FAIL: $news has no heading '## $version' for zyr $version" >&2
    status=1
}
if [ $status -ne 0 ]; then
    echo "An interface change needs a new version in zyr.h, its entry in NEWS.md and the description" >&2
    echo "made anew: cmake --build BUILD_DIR --target zyr_abi_update" >&2
    exit 1
fi
echo "zyr $version: $(grep -c '<elf-symbol ' "$abi/libzyr.abi") symbols and $(wc -l <"$abi/zyr_macros.txt") constants as described"
