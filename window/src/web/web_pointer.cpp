/*
 * Picks the side buttons out of a button mask and sorts wheel deltas by axis.
 */
#include "web_pointer.h"

#include "zyr.h"

int zyrWebSideButtonFlags(int buttons) {
    return ((buttons & 8) != 0 ? ZYR_MOD_BACK : 0) | ((buttons & 16) != 0 ? ZYR_MOD_FORWARD : 0);
}

void zyrWebWheelAxes(double deltaX, double deltaY, int shift, double* vertical, double* horizontal) {
    // A nonzero deltaY keeps both axes, even with Shift.
    if (shift && deltaY == 0.0) {
        *vertical = deltaX;
        *horizontal = 0.0;
        return;
    }
    *vertical = deltaY;
    *horizontal = deltaX;
}
