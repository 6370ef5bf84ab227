// The Wayland platform's entry points beyond its table.
#ifndef ZYR_WAYLAND_WINDOW_H
#define ZYR_WAYLAND_WINDOW_H

#include "zyr_internal.h"

// Opens the window as the table's open does; quiet keeps a failure's line to itself, for when
// another platform is tried next.
int zyrWaylandOpen(int width, int height, ZyrTitle title, int quiet);

// Asks the compositor to minimise the Wayland window. 0 when no Wayland window is open. After
// it, most compositors send the surface no more frame callbacks.
int zyrWaylandMinimize(void);

#endif
