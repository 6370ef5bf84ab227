// The browser platform's pure translations of the mouse's side buttons and of the wheel's two axes.
#ifndef ZYR_WEB_POINTER_H
#define ZYR_WEB_POINTER_H

// The side-button flags of MouseEvent.buttons: 8 (back) is ZYR_MOD_BACK, 16 (forward) ZYR_MOD_FORWARD.
int zyrWebSideButtonFlags(int buttons);

// A WheelEvent's deltas as the vertical and horizontal wheels' (down and right positive, as the
// browser gives them). Chromium turns Shift and the vertical wheel into deltaX alone: that is
// the vertical wheel still.
void zyrWebWheelAxes(double deltaX, double deltaY, int shift, double* vertical, double* horizontal);

#endif
