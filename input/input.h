// Input handlers: keyboard commands, pointer and wheel view control, and the button echo.
#ifndef VELMO_INPUT_H
#define VELMO_INPUT_H

void onKey(int key, int event);
void onMouseMove(int x, int y, int flags);
void onMouseWheel(int x, int y, int amount, int flags);
void onMouseButton(int x, int y, int event, int flags);

#endif
