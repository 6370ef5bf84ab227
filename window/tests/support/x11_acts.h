// Acts on the X server that xdotool does not offer: what a window manager would do on a server
// without one (the close button, a focus change), and a wait for the keys the server holds down.
#ifndef ZYR_TEST_X11_ACTS_H
#define ZYR_TEST_X11_ACTS_H

// Sends the window the close button's request (WM_DELETE_WINDOW).
bool sendCloseRequest(unsigned long window);

// Takes the input focus from every window, as clicking into another program would.
bool takeFocusAway();

// Waits up to timeoutMs for the server to hold the key of that keysym ("Alt_L") down, or up.
bool waitForKeyState(const char* keysym, bool down, int timeoutMs);

#endif
