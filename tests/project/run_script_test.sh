#!/bin/sh
# make run without a display (tools/run.sh): velmo gets every option given, on a private Xvfb, for
# a bounded run, and saves its last frame beside the program unless told another file; a command
# line that ends velmo before any window (help, a refused screenshot) is velmo's alone, with no
# word of a virtual display. On a Wayland desktop it runs there, and falls back to the Xvfb when
# the compositor behind the socket is gone or does not answer.
#   run_script_test.sh SOURCE_DIR VELMO RUN_PLAN
set -u
source=$1
velmo=$2
plan=$3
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
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY sh "$source/tools/run.sh" "$folder/velmo" "$plan" $arguments 2>&1)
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
12abc --stats|12 frames|Drew 12 frames in |velmo.png
CASES

# Runs that end before any window: velmo's own output and status, and nothing of a virtual display.
# ARGUMENTS | status | the start of velmo's output
while IFS='|' read -r arguments expected printed; do
    rm -f "$folder"/*.png
    # shellcheck disable=SC2086
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY sh "$source/tools/run.sh" "$folder/velmo" "$plan" $arguments 2>&1)
    status=$?
    [ "$status" = "$expected" ] || fail "[$arguments] ended with status $status, not $expected: $output"
    echo "$output" | head -n 1 | grep -q "^$printed" || fail "[$arguments] does not start with '$printed': $output"
    echo "$output" | grep -q 'Xvfb\|virtual display' && fail "[$arguments] speaks of a virtual display: $output"
    [ -z "$(ls "$folder"/*.png 2>/dev/null)" ] || fail "[$arguments] saved a picture: $output"
done <<CASES
--help|0|Usage: velmo
--stats --help 5|0|Usage: velmo
--screenshot $folder/none/x.png 5|2|velmo: cannot save the screenshot as $folder/none/x.png: the folder
--screenshot|2|velmo: option '--screenshot' needs a file name
CASES

# On a Wayland desktop (WAYLAND_DISPLAY naming a compositor's socket, no DISPLAY) velmo runs there
# as it is, with no Xvfb and no picture; a WAYLAND_DISPLAY with no socket behind it is no display.
# A socket whose compositor was killed (-9 leaves it) or is stopped gives zyr's line and one line
# of the fallback, then the run on the Xvfb. The desktops are private headless westons.
if ! command -v weston >/dev/null; then
    echo "make run without a display passed every case (weston not installed: no Wayland cases)"
    exit 0
fi
. "$source/tests/support/headless_weston.sh"
runtime=$folder/runtime
mkdir -m 700 "$runtime"
compositors=
trap 'for pid in $compositors; do kill -9 $pid 2>/dev/null; done; rm -rf "$folder"' EXIT
# Starts weston on the socket NAME and sets weston to its process (under start_headless_weston's
# timeout, which is compositor).
start_weston() { # NAME
    start_headless_weston "$runtime" "$1" "$folder/$1.log" 300
    weston=$(ps -o pid= --ppid "$compositor" | tr -d ' ')
    [ -n "$weston" ] || fail "no weston under $compositor"
    compositors="$compositors $compositor $weston"
}
start_weston velmo-run
start_weston velmo-killed
kill -9 "$weston"
start_weston velmo-stopped
kill -STOP "$weston"
[ -S "$runtime/velmo-killed" ] || fail "the killed weston took its socket with it: no case to test"

# WAYLAND_DISPLAY | XDG_RUNTIME_DIR | where velmo runs
while IFS='|' read -r wayland_display runtime_dir where; do
    rm -f "$folder"/*.png
    output=$(env -u DISPLAY -u XDG_RUNTIME_DIR WAYLAND_DISPLAY="$wayland_display" \
        ${runtime_dir:+XDG_RUNTIME_DIR="$runtime_dir"} timeout 120 sh "$source/tools/run.sh" "$folder/velmo" "$plan" \
        --stats 5 2>&1)
    status=$?
    case="[$wayland_display in ${runtime_dir:-no runtime folder}]"
    [ "$status" = 0 ] || fail "$case ended with status $status: $output"
    echo "$output" | grep -q '^Drew 5 frames in ' || fail "$case velmo did not draw its 5 frames: $output"
    fallback="velmo opened no window on the Wayland display $wayland_display: falling back to a virtual display (Xvfb)."
    xvfb="No display: running 5 frames on a virtual display (Xvfb) and saving the last one."
    case $where in
    wayland)
        echo "$output" | grep -q 'Xvfb' && fail "$case started Xvfb on a Wayland desktop: $output"
        [ ! -e "$folder/velmo.png" ] || fail "$case saved a picture on a Wayland desktop: $output"
        ;;
    xvfb)
        echo "$output" | grep -qx "$xvfb" || fail "$case did not run on Xvfb: $output"
        echo "$output" | grep -q 'falling back' && fail "$case speaks of a fallback with no Wayland display: $output"
        ;;
    fallback)
        [ "$(echo "$output" | grep -c '^zyr: ')" = 1 ] || fail "$case has not zyr's one line: $output"
        echo "$output" | grep -qx "$fallback" || fail "$case did not say that it falls back: $output"
        echo "$output" | grep -qx "$xvfb" || fail "$case did not fall back to Xvfb: $output"
        [ -e "$folder/velmo.png" ] || fail "$case saved no picture on the Xvfb: $output"
        ;;
    esac
done <<CASES
velmo-run|$runtime|wayland
$runtime/velmo-run||wayland
velmo-gone|$runtime|xvfb
velmo-killed|$runtime|fallback
$runtime/velmo-stopped||fallback
CASES
echo "make run without a display passed every case, on a Wayland desktop too"
