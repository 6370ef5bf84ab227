// The boundary inside zyr: the shared code (zyr.cpp) owns the state and the loop, and the
// platform files (glfw_*.cpp) feed every window-system event through the zyrInput* funnels.
#ifndef ZYR_INTERNAL_H
#define ZYR_INTERNAL_H

#include <stddef.h>

#include "zyr.h"

// Fractional wheel offsets waiting to make up a whole step.
struct ZyrWheel {
    double pending;
};

// Adds one wheel offset and returns the whole steps it completes, truncated toward zero.
// A change of direction drops what was left over from the other way.
int zyrWheelAdd(ZyrWheel* wheel, double offset);

// Converts a null-terminated UTF-16 string to null-terminated UTF-8 in out (outSize > 0), never
// splitting a character; unpaired surrogates become U+FFFD. Returns the bytes written.
size_t zyrUtf16ToUtf8(const char16_t* text, char* out, size_t outSize);

// Funnels: the platform reports events here; they reach the program's handlers only while
// the loop is running and no exit has been asked for.
void zyrInputKey(int key, int event);
void zyrInputButton(int x, int y, int event, int flags);
void zyrInputMove(int x, int y, int flags);
void zyrInputScroll(int x, int y, double offset, int flags);
void zyrInputFramebufferSize(int width, int height);
void zyrInputIconified(int iconified);
void zyrInputRefresh(void);
void zyrInputClose(void);

// Platform operations the shared loop needs.
int zyrPlatformOpen(int width, int height, const char* title); // prints the cause on failure
void zyrPlatformClose(void);
void zyrPlatformSetTitle(const char* title);
void zyrPlatformSetSwapInterval(int interval); // never negative
void zyrPlatformFramebufferSize(int* width, int* height);
void zyrPlatformPollEvents(void);
void zyrPlatformWaitEvents(void);
void zyrPlatformWake(void);
void zyrPlatformSwapBuffers(void);
void zyrPlatformToggleFullscreen(void);

#endif
