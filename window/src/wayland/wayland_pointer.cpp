/*
 * Tracks the mouse's back and forward buttons as bits in the caller's flags; repeating a press or
 * release changes nothing.
 */
#include "wayland_pointer.h"

#include <linux/input-event-codes.h>

#include "zyr.h"

int zyrWaylandSideHeldAfter(int heldButtons, uint32_t button, int pressed) {
    int bit = 0;
    if (button == BTN_SIDE) {
        bit = ZYR_MOD_BACK;
    } else if (button == BTN_EXTRA) {
        bit = ZYR_MOD_FORWARD;
    } else {
        return heldButtons;
    }
    return pressed ? (heldButtons | bit) : (heldButtons & ~bit);
}
