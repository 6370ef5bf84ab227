#!/bin/sh
# Renders each manual page and fails on any warning from groff. With a program after the pages,
# also fails when the first page leaves out an option that the program's --help lists.
#   man_pages_test.sh PAGE... [-- PROGRAM]
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
pages=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    pages="$pages $1"
    shift
done
[ $# -gt 0 ] && shift
program=${1:-}

first=
for page in $pages; do
    [ -n "$first" ] || first=$page
    if ! groff -man -Tutf8 -ww "$page" >"$work/text" 2>"$work/warnings" || [ -s "$work/warnings" ]; then
        echo "FAIL: $page:" >&2
        cat "$work/warnings" >&2
        failed=1
    fi
    col -b <"$work/text" | grep -q "^NAME" || { echo "FAIL: $page has no NAME section" >&2; failed=1; }
done

if [ -n "$program" ]; then
    groff -man -Tutf8 "$first" 2>/dev/null | col -b >"$work/first"
    options=$("$program" --help | grep -o -e '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || { echo "FAIL: $program --help lists no options" >&2; failed=1; }
    for option in $options; do
        grep -q -e "$option" "$work/first" || { echo "FAIL: $first does not describe $option" >&2; failed=1; }
    done
fi
[ $failed -eq 0 ] && echo "rendered without warnings:$pages"
exit $failed
