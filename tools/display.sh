#!/bin/sh
# Prints the display velmo would open its window on: "x11" when DISPLAY names a server that
# answers (xdpyinfo, from x11-utils, tells a dead one where it is installed), else "wayland" when
# WAYLAND_DISPLAY names a compositor's socket that is there (in XDG_RUNTIME_DIR, or an absolute
# path), else nothing. A socket outlives a killed compositor: make run falls back from it.
if [ -n "${DISPLAY:-}" ] && { ! command -v xdpyinfo >/dev/null 2>&1 || xdpyinfo >/dev/null 2>&1; }; then
    echo x11
elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
    case $WAYLAND_DISPLAY in
    /*) socket=$WAYLAND_DISPLAY ;;
    *) socket=${XDG_RUNTIME_DIR:-/nonexistent}/$WAYLAND_DISPLAY ;;
    esac
    [ -S "$socket" ] && echo wayland
fi
exit 0
