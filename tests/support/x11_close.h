// Asks a window to close the way a window manager's close button does.
#ifndef VELMO_TEST_X11_CLOSE_H
#define VELMO_TEST_X11_CLOSE_H

bool sendCloseRequest(unsigned long window);

#endif
