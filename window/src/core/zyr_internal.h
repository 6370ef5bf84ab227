// The boundary inside zyr: the shared code (zyr.cpp) owns the state, the loop and its rules, and
// prints what goes wrong; platform_choice.cpp picks the platform from the environment and opens it.
// A platform (glfw_*.cpp for X11, wayland_*.cpp, win32_*.cpp, web_*.cpp, or a test's own)
// carries out the operations of one table, prints nothing of its own while opening and feeds
// every window-system event through the zyrInput* funnels.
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

// Copies text into out (outSize > 0) with each run of control characters, and of bytes that are
// not UTF-8, shown as the shell quotes them ($'\n', $'\033'), so that it prints on one line and
// does nothing to a terminal. An escape is never cut. Returns the bytes written.
size_t zyrShowControls(const char* text, char* out, size_t outSize);

// Prints "zyr: " and text, its control characters shown, and a newline on standard error.
void zyrPrintLine(const char* text);

// The window's title in both encodings, so each platform takes the one its system uses.
struct ZyrTitle {
    const char* utf8;
    const char16_t* utf16;
};

// What a window system must do for the loop. The loop calls these only from the thread that runs
// it, opens before anything else and closes last.
struct ZyrPlatform {
    const char* name; // what ZYR_PLATFORM calls it: "x11", "wayland", "win32" or "web"
    // 1 on success; on failure writes why into reason, one line without its newline, and prints
    // nothing, since another platform may be tried next.
    int (*open)(int width, int height, ZyrTitle title, char* reason, size_t reasonSize);
    void (*close)(void);
    void (*setTitle)(ZyrTitle title);
    void (*setSwapInterval)(int interval); // never negative
    void (*framebufferSize)(int* width, int* height);
    void (*pollEvents)(void); // delivers what is waiting and returns at once
    void (*waitEvents)(void); // sleeps until at least one event, or a wake, arrives
    void (*wake)(void);       // ends a waitEvents from inside a handler
    void (*swapBuffers)(void);
    void (*toggleFullscreen)(void);
    double (*scale)(void); // device pixels per window unit of the window; 1.0 where there is no scale
};

// The platforms of this build, each in its own files, in the order a session tries them; the
// list ends with null.
extern const ZyrPlatform zyrGlfwPlatform;
extern const ZyrPlatform zyrWaylandPlatform;
extern const ZyrPlatform zyrWin32Platform;
extern const ZyrPlatform zyrWebPlatform;
extern const ZyrPlatform* const zyrPlatforms[];

// Makes the next zyrMainLoop run on this platform alone (a test's); null returns to the list.
void zyrUsePlatform(const ZyrPlatform* platform);

// Funnels: the platform reports events here; they reach the program's handlers only while
// the loop is running and no exit has been asked for. One reported while a handler runs (from
// inside a platform call the handler made) waits until that handler has returned, and is then
// delivered in order; an exit request drops what still waits.
void zyrInputKey(int key, int event);
void zyrInputButton(int x, int y, int event, int flags);
void zyrInputMove(int x, int y, int flags);
void zyrInputScroll(int x, int y, double offset, int flags);
void zyrInputFramebufferSize(int width, int height);
void zyrInputIconified(int iconified);
void zyrInputRefresh(void);
void zyrInputClose(void);
// The window or its context is gone for good: prints why on one line, ends the loop with status 1.
void zyrInputWindowLost(const char* cause);

// The loop's frame step: when a frame is due (the window has a size, is not minimised, and the
// loop is continuous or a redisplay was asked for), runs the update handler and swaps the buffers;
// returns 1 if it did. Returns 0 and does nothing outside the loop, after an exit request or while
// a handler runs. For a platform whose system keeps control away from the loop for a while (the
// Win32 modal move and size loop) and that must go on drawing meanwhile.
// Right after the swap of a frame whose update asked for the exit, the end handler runs here
// too, so that it follows the last frame even while such a system loop keeps control.
int zyrFrameStep(void);

// 1 once the loop has been asked to end (by the program, the close request or the loss of the
// window): a platform whose system loop holds the thread then ends that loop.
int zyrExitRequested(void);

#endif
