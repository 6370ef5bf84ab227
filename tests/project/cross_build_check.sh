#!/bin/sh
# The files that tests take from a tree built apart are there; else one line names the tree and
# the command that builds it.
#   cross_build_check.sh TREE COMMAND FILE...
set -u
tree=$1
how=$2
shift 2
for file in "$@"; do
    if [ ! -f "$tree/$file" ]; then
        echo "FAIL: $tree has no $file: build that tree with '$how' (make test builds it before the tests)" >&2
        exit 1
    fi
done
echo "$tree holds $*"
