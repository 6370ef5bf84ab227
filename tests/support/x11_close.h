// Window-manager acts that tests need on a server without a window manager: the close button and
// a focus change.
#ifndef VELMO_TEST_X11_CLOSE_H
#define VELMO_TEST_X11_CLOSE_H

bool sendCloseRequest(unsigned long window);

// Takes the input focus from every window, as clicking into another program would.
bool takeFocusAway();

// Waits up to timeoutMs for the server to hold the key of that keysym ("Alt_L") down, or up.
bool waitForKeyState(const char* keysym, bool down, int timeoutMs);

#endif
