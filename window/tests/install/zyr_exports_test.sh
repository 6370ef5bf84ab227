#!/bin/sh
# A shared zyr exports exactly the functions its header declares: none missing, nothing internal.
#   zyr_exports_test.sh LIBRARY HEADER [sanitized]
# Built with UndefinedBehaviorSanitizer, a library also exports the type descriptions (_ZTIF...,
# _ZTSF...) of the function types it calls through pointers, which the sanitizer checks calls
# against: "sanitized" lets those pass.
set -u
library=$1
header=$2
sanitized=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every function the header declares, with or without the export macro (the names of its types
# start with Zyr, of its functions with zyr); comment lines start with a space or a slash.
grep -E '^[A-Za-z_].*[ *]zyr[A-Za-z0-9_]*\(' "$header" | grep -v -e '^typedef' -e '^#' |
    sed 's/^.*[ *]\(zyr[A-Za-z0-9_]*\)(.*$/\1/' | sort -u >"$work/declared"
if [ ! -s "$work/declared" ]; then
    echo "FAIL: no function declarations found in $header" >&2
    exit 1
fi
# The linker marks the ends of the data segments in every shared object.
nm -D --defined-only "$library" | awk '{ print $NF }' | grep -v -x -e __bss_start -e _edata -e _end -e _init -e _fini |
    if [ "$sanitized" = sanitized ]; then grep -v -e '^_ZTIF' -e '^_ZTSF'; else cat; fi | sort -u >"$work/exported"

status=0
missing=$(comm -23 "$work/declared" "$work/exported")
leaked=$(comm -13 "$work/declared" "$work/exported")
if [ -n "$missing" ]; then
    echo "FAIL: declared in $(basename "$header") but not exported:" $missing >&2
    status=1
fi
if [ -n "$leaked" ]; then
    echo "FAIL: exported but not in $(basename "$header"):" $leaked >&2
    status=1
fi
[ $status -eq 0 ] && echo "$(basename "$library") exports the $(wc -l <"$work/declared") functions of $(basename "$header") and nothing else"
exit $status
