/*
 * Reads and rewrites the server's keyboard mapping over a connection opened for each call.
 */
#include "x11_keymap.h"

#include <X11/Xlib.h>

#include <vector>

bool swapKeyLabels(int keycodeA, int keycodeB) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    int perKey = 0;
    KeySym* a = XGetKeyboardMapping(display, (KeyCode)keycodeA, 1, &perKey);
    int perKeyB = 0;
    KeySym* b = XGetKeyboardMapping(display, (KeyCode)keycodeB, 1, &perKeyB);
    // Both keys must have the same number of symbols, since perKey sizes both copies and both
    // writes; otherwise nothing is changed.
    bool ok = a != nullptr && b != nullptr && perKey == perKeyB;
    if (ok) {
        std::vector<KeySym> first(a, a + perKey), second(b, b + perKey);
        XChangeKeyboardMapping(display, keycodeA, perKey, second.data(), 1);
        XChangeKeyboardMapping(display, keycodeB, perKey, first.data(), 1);
        XSync(display, False);
    }
    if (a != nullptr) {
        XFree(a);
    }
    if (b != nullptr) {
        XFree(b);
    }
    XCloseDisplay(display);
    return ok;
}

// A result of 0 can mean either that no key has the symbol or that the display did not open.
int keycodeOf(const char* symbol) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 0;
    }
    int keycode = XKeysymToKeycode(display, XStringToKeysym(symbol));
    XCloseDisplay(display);
    return keycode;
}
