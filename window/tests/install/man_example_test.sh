#!/bin/sh
# Installs this build into a temporary prefix and builds the example of zyr(3) as it stands, with
# the link line its SYNOPSIS gives for the kind of zyr built (zyr, or zyr-static for the static
# library): a line that leaves out a library the example needs fails to link.
#   man_example_test.sh BUILD_DIR PAGE C_COMPILER ["CFLAGS" "LDFLAGS"]
set -u
build=$1
page=$2
cc=$3
cflags=${4:-}
ldflags=${5:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake --install $build"
}
PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name 'zyr*.pc' | head -n 1)")
export PKG_CONFIG_PATH

# The code between .EX and .EE in EXAMPLES, and the pkg-config command in SYNOPSIS, unescaped.
sed -n '/^\.SH EXAMPLES/,/^\.EE/p' "$page" | sed -e '1,/^\.EX/d' -e '/^\.EE/d' -e 's/\\-/-/g' -e 's/\\\\/\\/g' \
    >"$work/example.c"
grep -q 'zyrMainLoop' "$work/example.c" || fail "no example in $page"
kind=shared
[ -n "$(find "$work/prefix" -name libzyr.a)" ] && kind=static
# The SYNOPSIS's pkg-config commands, one a line; the static library's is the one for zyr-static.
lines=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH DESCRIPTION/s/^\.BR* "\(pkg\\-config [^"]*\)".*$/\1/p' "$page" | sed 's/\\-/-/g')
if [ $kind = static ]; then
    line=$(echo "$lines" | grep ' zyr-static$')
else
    line=$(echo "$lines" | grep ' zyr$')
fi
[ -n "$line" ] || fail "no pkg-config line for the $kind zyr in the SYNOPSIS of $page"
flags=$($line) || fail "$line failed"
# shellcheck disable=SC2086 # the flags are words
$cc -std=c11 -Wall -Wextra -Wpedantic -Werror $cflags "$work/example.c" $flags $ldflags -o "$work/example" \
    >"$work/build.log" 2>&1 || {
    cat "$work/build.log" >&2
    fail "the example of $page does not build for the $kind zyr with: $line"
}
echo "the example of $page built for the $kind zyr with: $line"
