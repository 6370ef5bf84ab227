#!/bin/sh
# make run without a display (tools/run.sh): velmo gets every option given, on a private Xvfb, for
# a bounded run, and saves its last frame beside the program unless told another file. On a Wayland
# desktop it runs there.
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

# On a Wayland desktop (WAYLAND_DISPLAY naming a compositor's socket, no DISPLAY) velmo runs there
# as it is, with no Xvfb and no picture; a WAYLAND_DISPLAY with no socket behind it is no display.
# The desktop is a private headless weston.
if ! command -v weston >/dev/null; then
    echo "make run without a display passed every case (weston not installed: no Wayland cases)"
    exit 0
fi
. "$source/tests/support/headless_weston.sh"
runtime=$folder/runtime
mkdir -m 700 "$runtime"
compositor=
trap '[ -n "$compositor" ] && kill $compositor 2>/dev/null; rm -rf "$folder"' EXIT
start_headless_weston "$runtime" velmo-run "$folder/weston.log" 300

# WAYLAND_DISPLAY | XDG_RUNTIME_DIR | where velmo runs
while IFS='|' read -r wayland_display runtime_dir where; do
    rm -f "$folder"/*.png
    output=$(env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY="$wayland_display" \
        ${runtime_dir:+XDG_RUNTIME_DIR="$runtime_dir"} timeout 120 sh "$source/tools/run.sh" "$folder/velmo" --stats 5 2>&1)
    status=$?
    case="[$wayland_display in ${runtime_dir:-no runtime folder}]"
    [ "$status" = 0 ] || fail "$case ended with status $status: $output"
    echo "$output" | grep -q '^Drew 5 frames in ' || fail "$case velmo did not draw its 5 frames: $output"
    if [ "$where" = wayland ]; then
        echo "$output" | grep -q 'Xvfb' && fail "$case started Xvfb on a Wayland desktop: $output"
        [ ! -e "$folder/velmo.png" ] || fail "$case saved a picture on a Wayland desktop: $output"
    else
        echo "$output" | grep -qx "No display: running 5 frames on a virtual display (Xvfb) and saving the last one." ||
            fail "$case did not fall back to Xvfb: $output"
    fi
done <<CASES
velmo-run|$runtime|wayland
$runtime/velmo-run||wayland
velmo-gone|$runtime|xvfb
CASES
echo "make run without a display passed every case, on a Wayland desktop too"
