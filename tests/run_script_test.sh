#!/bin/sh
# make run without a display (tools/run.sh): velmo gets every option given, on a private Xvfb, for
# a bounded run, and saves its last frame beside the program unless told another file.
#   run_script_test.sh SOURCE_DIR VELMO
set -u
source=$1
velmo=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
folder=$(mktemp -d "${TMPDIR:-/tmp}/velmo-run-XXXXXX") || fail "no temporary folder"
trap 'rm -rf "$folder"' EXIT
# A copy of its own, so that the picture goes into this test's folder.
cp "$velmo" "$folder/velmo" || fail "cannot copy $velmo"

# ARGUMENTS | the frames announced | a line velmo itself prints, or - | the picture saved
while IFS='|' read -r arguments frames printed picture; do
    rm -f "$folder"/*.png
    # The arguments are split into words as make run splits FRAMES.
    # shellcheck disable=SC2086
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY sh "$source/tools/run.sh" "$folder/velmo" $arguments 2>&1)
    status=$?
    [ "$status" = 0 ] || fail "[$arguments] ended with status $status: $output"
    echo "$output" | grep -qx "No display: running $frames on a virtual display (Xvfb) and saving the last one." ||
        fail "[$arguments] does not run $frames: $output"
    if [ "$printed" != - ]; then
        echo "$output" | grep -q "^$printed" || fail "[$arguments] velmo did not print '$printed': $output"
    fi
    [ "$(od -An -c -N4 "$folder/$picture" 2>/dev/null | tr -d ' ')" = "211PNG" ] ||
        fail "[$arguments] no picture in $picture: $output"
    if [ "$picture" = velmo.png ]; then
        echo "$output" | grep -qx "Screenshot of the last frame saved to $folder/velmo.png" ||
            fail "[$arguments] the saved picture is not named: $output"
    fi
done <<CASES
--stats 5|5 frames|Drew 5 frames in |velmo.png
-- 1|1 frame|-|velmo.png
--stats 0|1000 frames|Drew 1000 frames in |velmo.png
--screenshot=$folder/own.png 2|2 frames|-|own.png
CASES
echo "make run without a display passed every case"
