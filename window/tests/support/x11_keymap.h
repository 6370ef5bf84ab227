// Changes what the X server's keyboard map prints on keys, as another layout would.
#ifndef ZYR_TEST_X11_KEYMAP_H
#define ZYR_TEST_X11_KEYMAP_H

// Swaps the symbols of two keycodes (swapping again restores them).
bool swapKeyLabels(int keycodeA, int keycodeB);

// The keycode that prints the named symbol ("a"), or 0.
int keycodeOf(const char* symbol);

#endif
