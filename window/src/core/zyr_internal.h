// The boundary inside zyr: the shared code (zyr.cpp) owns the state, the loop and its rules, and
// prints what goes wrong; platform_choice.cpp picks the platform from the environment and opens it.
// A platform (a folder of its own: x11, which runs on GLFW, wayland, win32, web; or a test's
// own) carries out the operations of one table, prints nothing of its own while opening and feeds
// every window-system event through the zyrInput* funnels.
#ifndef ZYR_INTERNAL_H
#define ZYR_INTERNAL_H

#include <stddef.h>
#include <stdint.h>

#include "zyr.h"

// Fractional wheel offsets waiting to make up a whole step.
struct ZyrWheel {
    double pending;
};

// Adds one wheel offset and returns the whole steps it completes, truncated toward zero.
// A change of direction drops what was left over from the other way.
int zyrWheelAdd(ZyrWheel* wheel, double offset);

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

// What the environment says of the session a program starts in, each value null when unset.
struct ZyrPlatformEnvironment {
    const char* zyrPlatform;    // ZYR_PLATFORM: a platform's name chooses it outright
    const char* waylandDisplay; // WAYLAND_DISPLAY
    const char* sessionType;    // XDG_SESSION_TYPE
    const char* x11Display;     // DISPLAY
};

// 1 when an environment variable's value is there and not empty.
int zyrIsSet(const char* value);

// What a window system must do for the loop. The loop calls these only from the thread that runs
// it, opens before anything else and closes last.
struct ZyrPlatform {
    const char* name; // what ZYR_PLATFORM calls it: "x11", "wayland", "win32" or "web"
    // 1 when the session can use this platform, asked before opening it; fallback is 1 when
    // another platform of the session is tried first, so that this one runs only if that fails.
    int (*suits)(const ZyrPlatformEnvironment* environment, int fallback);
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
    // The system's monotonic counter in seconds, from any fixed start; asked before opening and
    // after closing too.
    double (*seconds)(void);
    // 1 while the window covers its monitor, whoever made it do so.
    int (*isFullscreen)(void);
    // Gives the open window this size in window units, unless it is full screen, maximised or
    // minimised: it keeps its size then.
    void (*resize)(int width, int height);
};

// The platforms of this build, each in its own files, in the order a session tries them; the
// list ends with null.
extern const ZyrPlatform zyrX11Platform;
extern const ZyrPlatform zyrWaylandPlatform;
extern const ZyrPlatform zyrWin32Platform;
extern const ZyrPlatform zyrWebPlatform;
extern const ZyrPlatform* const zyrPlatforms[];

// A platform zyr has that this build lacks, known by name alone so that asking for it fails
// rather than passing over.
struct ZyrLackedPlatform {
    const char* name;   // what ZYR_PLATFORM calls it
    const char* called; // how a line names it: "this zyr was built without <called>"
};
// This build's, ending with a null name.
extern const ZyrLackedPlatform zyrLackedPlatforms[];

// Makes the next zyrMainLoop run on this platform alone (a test's); null returns to the list.
void zyrUsePlatform(const ZyrPlatform* platform);

// Funnels: the platform reports events here; they reach the program's handlers only while
// the loop is running and no exit has been asked for. One reported while a handler runs (from
// inside a platform call the handler made) waits until that handler has returned, and is then
// delivered in order; an exit request drops what still waits.
// A key's code and its place (zyr_keys.h: 0 when it has no portable one).
void zyrInputKey(int key, int place, int event);
// A character typed (after Shift, AltGr, dead keys, compose): control characters and what is no
// Unicode scalar value are dropped here, for every platform.
void zyrInputText(uint32_t codePoint);
// 1 while the program has a text handler: for a platform that takes keys another way for text.
int zyrTextWanted(void);
void zyrInputButton(int x, int y, int event, int flags);
void zyrInputMove(int x, int y, int flags);
void zyrInputScroll(int x, int y, double offset, int flags);
// The horizontal wheel, right positive, in the vertical wheel's steps.
void zyrInputHScroll(int x, int y, double offset, int flags);
void zyrInputFramebufferSize(int width, int height);
// Minimised or hidden (1), shown again (0): the loop draws nothing meanwhile, and the program hears
// each change.
void zyrInputIconified(int iconified);
// The window got (1) or lost (0) the keyboard; repeats are passed over.
void zyrInputFocus(int focused);
void zyrInputRefresh(void);
void zyrInputClose(void);
// The window or its context is gone for good: prints why on one line, ends the loop with status 1.
void zyrInputWindowLost(const char* cause);

// Runs a due frame (update, swap, end handler after the last); 1 if it ran. For a platform whose loop holds control.
int zyrFrameStep(void);

// 1 once the loop has been asked to end (by the program, the close request or the loss of the
// window): a platform whose system loop holds the thread then ends that loop.
int zyrExitRequested(void);

#endif
