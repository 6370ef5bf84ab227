#!/bin/sh
# Starts velmo on the user's display, X11 or Wayland, with the given arguments. Without one, runs
# it with the same arguments on a private virtual display for a bounded number of frames and has it
# save its last frame next to the program as well.
set -u
program=$1
shift

# xdpyinfo (x11-utils) tells a dead DISPLAY from a live one where it is installed.
if [ -n "${DISPLAY:-}" ] && { ! command -v xdpyinfo >/dev/null 2>&1 || xdpyinfo >/dev/null 2>&1; }; then
    exec "$program" "$@"
fi
# A Wayland desktop's compositor listens on WAYLAND_DISPLAY, a socket in XDG_RUNTIME_DIR or an
# absolute path; zyr opens its window there when WAYLAND_DISPLAY is set.
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
    case $WAYLAND_DISPLAY in
    /*) socket=$WAYLAND_DISPLAY ;;
    *) socket=${XDG_RUNTIME_DIR:-/nonexistent}/$WAYLAND_DISPLAY ;;
    esac
    [ -S "$socket" ] && exec "$program" "$@"
fi

# Without a screen nobody can quit it, so the run is always bounded. The count is what velmo takes
# for one: the first argument that is not an option (or the first after --). Unless it is a
# positive number, 1000 takes its place, or is added when there is none.
frames=
ended=
value_next=
left=$#
while [ "$left" -gt 0 ]; do
    arg=$1
    shift
    left=$((left - 1))
    if [ -z "$frames" ] && [ -z "$value_next" ]; then
        operand=$ended
        if [ -z "$ended" ]; then
            case $arg in
            --) ended=yes ;;
            --screenshot) value_next=yes ;;
            --* | -[A-Za-z]*) ;;
            *) operand=yes ;;
            esac
        fi
        if [ -n "$operand" ]; then
            case $arg in
            '' | *[!0-9]*) arg=1000 ;; # not a plain number
            *[1-9]*) ;;
            *) arg=1000 ;; # zero
            esac
            frames=$arg
        fi
    else
        value_next=
    fi
    set -- "$@" "$arg"
done
if [ -z "$frames" ]; then
    frames=1000
    set -- "$@" "$frames"
fi
shot=$(dirname "$program")/velmo.png
rm -f "$shot"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "No display, and no Xvfb to make one (Debian package xvfb)." >&2
    exit 1
fi
noun=frames
[ "$frames" = 1 ] && noun=frame
echo "No display: running $frames $noun on a virtual display (Xvfb) and saving the last one."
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

"$program" --screenshot "$shot" "$@"
status=$?
[ -f "$shot" ] && echo "Screenshot of the last frame saved to $shot"
echo "velmo exited with status $status"
exit $status
