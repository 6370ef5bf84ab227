#!/bin/sh
# zyr as a project of its own: configured from window/ alone, it builds and passes its own tests,
# and installs nothing of velmo.
#   zyr_alone_test.sh ZYR_SOURCE_DIR "CMAKE_ARGS" JOBS
set -u
source=$1
cmake_args=$2
jobs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../window/tests/install/steps.sh"
# shellcheck disable=SC2086 # the arguments are words
logged "configuring zyr alone" cmake -S "$source" -B "$work/build" $cmake_args -DBUILD_TESTING=ON
grep -q velmo "$work/build/CMakeCache.txt" && grep -q '^CMAKE_PROJECT_NAME:STATIC=velmo' "$work/build/CMakeCache.txt" &&
    fail "configuring window/ made velmo's project"
logged "building zyr alone" cmake --build "$work/build" -j"$jobs"
logged "zyr's own tests" ctest --test-dir "$work/build" -j"$jobs" --output-on-failure
summary=$(grep 'tests passed' "$work/step.log")
logged "installing zyr alone" cmake --install "$work/build" --prefix "$work/prefix"
find "$work/prefix" -name '*velmo*' | grep -q . && fail "zyr alone installed velmo's files: $(find "$work/prefix" -name '*velmo*')"
[ -f "$work/prefix/include/zyr.h" ] || fail "zyr alone installed no zyr.h"
echo "zyr alone: $summary"
