/* zyr: one window with an OpenGL context, an event loop and the buffer swap.
 * The program registers plain handlers and hands control to zyrMainLoop.
 *
 * Needs C11 (char16_t from <uchar.h>, u"" literals) or C++11.
 *
 * The loop: zyrMainLoop opens a 640 x 480 window with a compatibility-profile OpenGL context
 * (double-buffered, 24-bit depth) and calls the handlers until the program or the user ends it.
 * Handlers run only inside the loop, one at a time, with the context current: an event that
 * arrives while a handler runs (for instance the resize that full screen brings) is kept and
 * delivered in order once that handler returns, and none runs once an exit has been asked for.
 * A window minimised or hidden, or without a size yet, gets no updates; input and the close
 * button still work meanwhile.
 *
 * Threads: zyr is not thread-safe. Make every call on the thread that calls zyrMainLoop (its
 * handlers run there too); before the first loop, that is the thread that will call it.
 *
 * Calls before the loop are stored for it (handlers, the update mode, the title, vertical sync)
 * or have no effect (zyrExit, zyrRedisplay, zyrToggleFullscreen). All of them are kept once
 * zyrMainLoop has returned, and a later zyrMainLoop opens a new window with them.
 *
 * The window system: Win32 on Windows; elsewhere X11 through GLFW or, where zyr was built with
 * it, Wayland. Such a build picks Wayland when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is
 * "wayland", and X11 when Wayland cannot connect or neither is set; ZYR_PLATFORM=wayland or
 * ZYR_PLATFORM=x11 in the environment chooses outright. Built with emscripten, the window is the
 * page's canvas (id "canvas") with WebGL under zyr's own OpenGL 1.1 subset. */
#ifndef ZYR_H
#define ZYR_H

/* The version of this header and of the library (zyr's CMakeLists.txt reads it from here). */
#define ZYR_VERSION_MAJOR 2
#define ZYR_VERSION_MINOR 0
#define ZYR_VERSION_PATCH 0

/* Marks zyr's functions. A program using the static zyr defines ZYR_STATIC (zyr's CMake package and
 * zyr-static.pc do so for it): a static zyr exports nothing, not even from its user's shared
 * object. zyr's own sources define ZYR_BUILDING. */
#if defined(ZYR_STATIC)
#define ZYR_API
#elif defined(_WIN32) || defined(__CYGWIN__)
#if defined(ZYR_BUILDING)
#define ZYR_API __declspec(dllexport)
#else
#define ZYR_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define ZYR_API __attribute__((visibility("default")))
#else
#define ZYR_API
#endif

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* Event kinds passed to the keyboard and mouse-button handlers. */
#define ZYR_EVENT_DOWN 0x100 /* a key or button was pressed (or a held key repeats) */
#define ZYR_EVENT_UP 0x101   /* a key or button was released */

/* Flags passed to the pointer, wheel and button handlers: what is held once the event has
 * happened (a press includes its own button, a release no longer does). */
#define ZYR_MOD_LEFT 0x01   /* left mouse button */
#define ZYR_MOD_RIGHT 0x02  /* right mouse button */
#define ZYR_MOD_SHIFT 0x04  /* either Shift key */
#define ZYR_MOD_CTRL 0x08   /* either Ctrl key */
#define ZYR_MOD_MIDDLE 0x10 /* middle mouse button */
#define ZYR_MOD_ALT 0x80    /* either Alt key */

/* Update modes for zyrSetUpdateMode. */
#define ZYR_UPDATE_EVENT 0x1000      /* update only when asked by zyrRedisplay, a repaint or a resize */
#define ZYR_UPDATE_CONTINUOUS 0x2000 /* update again as soon as one frame is presented (the default) */

/* Key codes, the same on every platform.
 * - Letters are 'A'..'Z' by the key's label in the active layout with no modifier held (a or A
 *   gives 'A'). A letter key whose label is no Latin letter (Cyrillic, Greek, Hebrew, or the
 *   punctuation Greek and Hebrew put on the US Q place) gives the letter of its place, unless
 *   another key of the layout prints that letter: then that key has it, so no letter ever comes
 *   from two keys (French moves M off the US M place; Turkish prints i on the US quote place,
 *   so the US I place, which prints a dotless i, gives ZYR_KEY_OTHER + n).
 * - The number row gives '0'..'9' by place, even where the layout needs Shift to type the digit.
 * - The named keys below are given by place, whatever the layout prints on them: the keypad
 *   digits are ZYR_KEY_KP_0..ZYR_KEY_KP_9 with NumLock on or off, never the number row's codes.
 * - Every other key arrives as ZYR_KEY_OTHER plus a platform-specific number, which differs
 *   between platforms: compare it only with codes seen on the same one. */
#define ZYR_KEY_BACKSPACE 8
#define ZYR_KEY_TAB 9
#define ZYR_KEY_ENTER 13
#define ZYR_KEY_ESCAPE 27
#define ZYR_KEY_SPACE 32
#define ZYR_KEY_DELETE 127
#define ZYR_KEY_INSERT 0x100
#define ZYR_KEY_HOME 0x101
#define ZYR_KEY_END 0x102
#define ZYR_KEY_PAGE_UP 0x103
#define ZYR_KEY_PAGE_DOWN 0x104
#define ZYR_KEY_LEFT 0x105
#define ZYR_KEY_RIGHT 0x106
#define ZYR_KEY_UP 0x107
#define ZYR_KEY_DOWN 0x108
#define ZYR_KEY_F1 0x110 /* ZYR_KEY_F1 + n - 1 for Fn, up to F12 */
#define ZYR_KEY_F2 0x111
#define ZYR_KEY_F3 0x112
#define ZYR_KEY_F4 0x113
#define ZYR_KEY_F5 0x114
#define ZYR_KEY_F6 0x115
#define ZYR_KEY_F7 0x116
#define ZYR_KEY_F8 0x117
#define ZYR_KEY_F9 0x118
#define ZYR_KEY_F10 0x119
#define ZYR_KEY_F11 0x11A
#define ZYR_KEY_F12 0x11B
#define ZYR_KEY_LEFT_SHIFT 0x120
#define ZYR_KEY_RIGHT_SHIFT 0x121
#define ZYR_KEY_LEFT_CTRL 0x122
#define ZYR_KEY_RIGHT_CTRL 0x123
#define ZYR_KEY_LEFT_ALT 0x124
#define ZYR_KEY_RIGHT_ALT 0x125 /* also AltGr */
#define ZYR_KEY_LEFT_SUPER 0x126
#define ZYR_KEY_RIGHT_SUPER 0x127
#define ZYR_KEY_CAPS_LOCK 0x128
#define ZYR_KEY_KP_0 0x130 /* ZYR_KEY_KP_0 + n for keypad digit n */
#define ZYR_KEY_KP_1 0x131
#define ZYR_KEY_KP_2 0x132
#define ZYR_KEY_KP_3 0x133
#define ZYR_KEY_KP_4 0x134
#define ZYR_KEY_KP_5 0x135
#define ZYR_KEY_KP_6 0x136
#define ZYR_KEY_KP_7 0x137
#define ZYR_KEY_KP_8 0x138
#define ZYR_KEY_KP_9 0x139
#define ZYR_KEY_KP_ENTER 0x13A
#define ZYR_KEY_KP_DECIMAL 0x13B
#define ZYR_KEY_KP_ADD 0x13C
#define ZYR_KEY_KP_SUBTRACT 0x13D
#define ZYR_KEY_KP_MULTIPLY 0x13E
#define ZYR_KEY_KP_DIVIDE 0x13F
#define ZYR_KEY_OTHER 0x1000

/* Units. The drawable (the resize handler's size, what OpenGL draws into) is in device pixels.
 * Pointer positions are in window units, with the origin at the window's top-left corner: device
 * pixels divided by the window's scale (zyrGetScale). At scale 1 the two are the same. */
typedef void (*ZyrInitFunc)(void);                                      /* once, context current */
typedef void (*ZyrUpdateFunc)(void);                                    /* one frame, before the swap */
typedef void (*ZyrResizeFunc)(int width, int height);                   /* drawable size in device pixels */
typedef void (*ZyrKeyboardFunc)(int key, int event);                    /* key code and event kind */
typedef void (*ZyrMouseFunc)(int x, int y, int event, int flags);       /* button press or release */
typedef void (*ZyrMouseMoveFunc)(int x, int y, int flags);              /* pointer moved in the window */
typedef void (*ZyrMouseWheelFunc)(int x, int y, int amount, int flags); /* whole wheel steps, up positive */
typedef void (*ZyrEndFunc)(void);                                       /* once at a normal end, context current */

/* Handlers may be set, replaced or removed (null) at any time; each takes effect with its next
 * event. */
ZYR_API void zyrSetInitFunc(ZyrInitFunc handler);             /* once per loop, after the window opens */
ZYR_API void zyrSetUpdateFunc(ZyrUpdateFunc handler);         /* draws one frame; zyr swaps after it */
ZYR_API void zyrSetResizeFunc(ZyrResizeFunc handler);         /* after init, then on each new size > 0 */
ZYR_API void zyrSetKeyboardFunc(ZyrKeyboardFunc handler);     /* presses, repeats (as presses), releases */
ZYR_API void zyrSetMouseFunc(ZyrMouseFunc handler);           /* mouse-button presses and releases */
ZYR_API void zyrSetMouseMoveFunc(ZyrMouseMoveFunc handler);   /* pointer motion over the window */
ZYR_API void zyrSetMouseWheelFunc(ZyrMouseWheelFunc handler); /* wheel steps; fractions add up to steps */

/* zyr never sets the OpenGL viewport: the program sets it (glViewport) in its resize handler,
 * from the size that handler is given. */

/* Once when the loop ends by zyrExit or the close button, after the last frame was presented and
 * with the context still current; not when no window opened or the window was lost. The frame
 * presented cannot be read back (after the swap the front buffer may read black and the back
 * buffer holds nothing defined): to keep it, draw it again here into the back buffer and read it
 * there (glReadBuffer(GL_BACK), glReadPixels); nothing is swapped after this. No handler runs
 * after it. */
ZYR_API void zyrSetEndFunc(ZyrEndFunc handler);

/* ZYR_UPDATE_CONTINUOUS or ZYR_UPDATE_EVENT; stored before the loop, applied at once during it.
 * Any other value is ignored. */
ZYR_API void zyrSetUpdateMode(int mode);

/* UTF-16, null-terminated (null gives an empty title; "zyr" until set). Stored before the loop,
 * shown at once during it. Cut on a character boundary to 1023 bytes of UTF-8 (to 1023 UTF-16
 * units on Windows); an unpaired surrogate becomes U+FFFD. */
ZYR_API void zyrSetWindowTitle(const char16_t* title);

/* Runs the loop until zyrExit, the window's close button or the loss of the window. Returns 0
 * for a requested end, 1 when no window or context could be had or the window was lost (one line
 * on stderr says why). Called while a loop runs (from a handler), it prints one line on stderr
 * and returns 1 at once; the running loop carries on. */
ZYR_API int zyrMainLoop(void);

/* Ends the loop once the current handler returns; a frame drawn by the update that asks is still
 * shown, and no handler runs after it. The argument is ignored: the loop then returns 0. No
 * effect outside the loop. */
ZYR_API void zyrExit(int reason);

/* Asks for one more update (in event mode; continuous mode updates anyway). No effect outside
 * the loop: every loop starts with one update. */
ZYR_API void zyrRedisplay(void);

/* During the loop, switches between the window and full screen on the monitor that shows most of
 * it, and back to the window's earlier place and size. Dropped before and after the loop. */
ZYR_API void zyrToggleFullscreen(void);

/* Swaps on every n-th display refresh; n <= 0 turns the sync off (the default is 1). Stored
 * before the loop, applied at once during it. On Wayland the refreshes are the compositor's
 * frame callbacks, in a browser its animation frames. On Win32 it needs the driver's
 * WGL_EXT_swap_control: without it the call does nothing, and the driver's own setting stays. */
ZYR_API void zyrSetVSync(int interval);

/* The window's scale: device pixels per window unit, so a pointer position times the scale is a
 * drawable pixel. On Wayland it follows the outputs the window is on (a move to an output of
 * another scale brings a resize to the new drawable size). X11 has no scale per window: there it
 * is always 1, and both units are the screen's pixels. On Win32 it is the window's DPI over 96:
 * zyr declares per-monitor DPI awareness for the program, opens the window at 640 x 480 window
 * units and follows a move to a monitor of another DPI (WM_DPICHANGED) with its size in window
 * units kept. In a browser it is the page's devicePixelRatio, window units being CSS pixels.
 * 1 outside the loop. */
ZYR_API double zyrGetScale(void);

#ifdef __cplusplus
}
#endif

#endif
