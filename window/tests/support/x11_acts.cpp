/*
 * Each function opens its own connection to the server DISPLAY names, acts and closes it,
 * returning false when it cannot connect.
 */
#include "x11_acts.h"

#include <X11/Xlib.h>
#include <time.h>

bool sendCloseRequest(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. A nonzero
    // status means only that it was sent, not that the program obeyed.
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return sent != 0;
}

bool takeFocusAway() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XSetInputFocus(display, None, RevertToNone, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

bool waitForKeyState(const char* keysym, bool down, int timeoutMs) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keysym));
    bool reached = false;
    const timespec pause = {0, 10 * 1000 * 1000};
    for (int waited = 0; code != 0 && !reached && waited <= timeoutMs; waited += 10) {
        char keys[32];
        XQueryKeymap(display, keys);
        // The server's 256 keys are bits in 32 bytes: keycode 64 is bit 0 of byte 8. A keysym on
        // no key has code 0, so the loop never runs and the result is false.
        reached = ((keys[code / 8] & (1 << (code % 8))) != 0) == down;
        if (!reached) {
            nanosleep(&pause, nullptr);
        }
    }
    XCloseDisplay(display);
    return reached;
}
