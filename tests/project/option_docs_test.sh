#!/bin/sh
# Fails unless velmo's --help, the README's option and exit-status tables and the velmo(1) page
# name the same options and the same exit statuses.
#   option_docs_test.sh README PAGE PROGRAM
set -u
readme=$1
page=$2
program=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Option names (-h, --stats) in text, one a line; a bare "--" is not one.
names() { grep -o -e '--*[a-z][a-z-]*' | sort -u; }

# --help: the first column of the lines that start with an option.
"$program" --help >"$work/help" || { echo "FAIL: $program --help failed" >&2; exit 1; }
grep '^  -' "$work/help" | sed -e 's/^  //' -e 's/  .*//' | names >"$work/help.options"
sed -n '/^Exit status:/,$p' "$work/help" | grep -o '\b[0-9][0-9]*\b' | sort -u >"$work/help.statuses"

# The README: the first cell of each row of the table under its heading, up to the blank line.
table() { awk -v head="$1" 'index($0, head) == 1 { on = 1; next } on && /^$/ { exit } on && /^\| `/' "$readme"; }
table '| Option |' | cut -d '|' -f 2 | names >"$work/readme.options"
table '| Exit status |' | cut -d '|' -f 2 | tr -d ' `' | sort -u >"$work/readme.statuses"

# The page: the tag lines (after .TP or .TQ) of a section, with \- as a plain hyphen.
tags() {
    awk -v section="$1" '/^\.SH/ { on = ($0 == ".SH " section); next }
        on && tag { print; tag = 0 } on && /^\.T[PQ]/ { tag = 1 }' "$page" | sed 's/\\-/-/g'
}
tags OPTIONS | names >"$work/page.options"
tags 'EXIT STATUS' | sed -n 's/^\.B  *\([0-9][0-9]*\)$/\1/p' | sort -u >"$work/page.statuses"

# A build without PNG support has no --screenshot; the documents describe the build with it.
if ! grep -q -e '--screenshot' "$work/help.options"; then
    echo "note: $program has no --screenshot; the documents' --screenshot is left out"
    for list in readme.options page.options; do
        grep -v -x -e '--screenshot' "$work/$list" >"$work/$list.kept"
        mv "$work/$list.kept" "$work/$list"
    done
fi

failed=0
for kind in options statuses; do
    if [ ! -s "$work/help.$kind" ]; then
        echo "FAIL: $program --help names no $kind" >&2
        failed=1
    fi
    for source in readme page; do
        if ! cmp -s "$work/help.$kind" "$work/$source.$kind"; then
            echo "FAIL: the $kind of --help and of the $source differ (< --help, > $source):" >&2
            diff "$work/help.$kind" "$work/$source.$kind" >&2
            failed=1
        fi
    done
done
[ $failed -eq 0 ] && echo "--help, $readme and $page name the options" $(cat "$work/help.options") \
    "and the exit statuses" $(cat "$work/help.statuses")
exit $failed
