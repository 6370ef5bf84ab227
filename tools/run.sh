#!/bin/sh
# Starts velmo on the user's display, X11 or Wayland, with the given arguments. Without one, runs
# it with the same arguments on a private virtual display for a bounded number of frames and has it
# save its last frame next to the program as well.
#   run.sh VELMO RUN_PLAN [ARGUMENT]...
# RUN_PLAN (tools/run_plan.cpp) reads the arguments as velmo does and says what velmo will do.
set -u
program=$1
planner=$2
shift 2
tools=$(dirname "$0")

case $(sh "$tools/display.sh") in
x11) exec "$program" "$@" ;;
wayland)
    # A socket can outlive its compositor (killed with -9), and a stopped one never answers: zyr
    # then ends the run before any frame, with status 1 and its one line on standard error, which
    # goes on to the terminal as it comes. Once the window is open, the compositor's end is "lost
    # the connection": that run is over.
    scratch=$(mktemp -d) || exit 1
    trap 'rm -rf "$scratch"' EXIT
    mkfifo "$scratch/errors" || exit 1
    tee "$scratch/lines" <"$scratch/errors" >&2 &
    "$program" "$@" 2>"$scratch/errors"
    status=$?
    wait
    if [ "$status" != 1 ] || ! grep -q '^zyr: ' "$scratch/lines" || grep -q '^zyr: lost the connection' "$scratch/lines"; then
        exit $status
    fi
    echo "velmo opened no window on the Wayland display $WAYLAND_DISPLAY: falling back to a virtual display (Xvfb)."
    rm -rf "$scratch"
    trap - EXIT
    ;;
esac
# Only X11 from here: the virtual display.
unset WAYLAND_DISPLAY

# Without a screen nobody can quit it, so the run is always bounded: a count that is not a
# positive number is replaced with 1000, which is added when there is none. A run that ends
# before any window (help, a refused command line) is velmo's alone.
plan=$("$planner" "$@") || exit 1
# shellcheck disable=SC2086
set -- $plan "$@"
action=$1
if [ "$action" = ends ]; then
    shift
    exec "$program" "$@"
fi
frames=$2
position=$3
screenshot=$4
shift 4
if [ "$frames" = 0 ]; then
    frames=1000
    # The arguments again, with 1000 in the count's place, or after them.
    index=0
    for arg in "$@"; do
        index=$((index + 1))
        [ "$index" = "$position" ] && arg=$frames
        set -- "$@" "$arg"
        shift
    done
    [ "$position" = 0 ] && set -- "$@" "$frames"
fi
shot=$(dirname "$program")/velmo.png
rm -f "$shot"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "No display, and no Xvfb to make one (Debian package xvfb)." >&2
    exit 1
fi
noun=frames
[ "$frames" = 1 ] && noun=frame
case $screenshot in
given) echo "No display: running $frames $noun on a virtual display (Xvfb) and saving the last one." ;;
possible)
    echo "No display: running $frames $noun on a virtual display (Xvfb) and saving the last one."
    set -- --screenshot "$shot" "$@"
    ;;
*) echo "No display: running $frames $noun on a virtual display (Xvfb)." ;;
esac
fdfile=$(mktemp)
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$fdfile" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
done
if [ ! -s "$fdfile" ]; then
    echo "Xvfb did not start." >&2
    exit 1
fi
DISPLAY=:$(cat "$fdfile")
export DISPLAY

"$program" "$@"
status=$?
[ -f "$shot" ] && echo "Screenshot of the last frame saved to $shot"
echo "velmo exited with status $status"
exit $status
