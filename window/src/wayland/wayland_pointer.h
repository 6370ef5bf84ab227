// The Wayland platform's pure translation of the mouse's side buttons.
#ifndef ZYR_WAYLAND_POINTER_H
#define ZYR_WAYLAND_POINTER_H

#include <stdint.h>

// The held side-button flags (ZYR_MOD_BACK, ZYR_MOD_FORWARD) after a press or release of a
// wl_pointer button (BTN_SIDE, BTN_EXTRA); other bits and other buttons leave heldButtons as it is.
int zyrWaylandSideHeldAfter(int heldButtons, uint32_t button, int pressed);

#endif
