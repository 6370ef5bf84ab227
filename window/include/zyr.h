/* zyr: one window with an OpenGL context, an event loop and the buffer swap. The program registers
 * plain handlers and hands control to zyrMainLoop. Needs C11 (char16_t, u"" literals) or C++11.
 * One line here per call; each call's whole contract (before, during and after the loop, threads,
 * units, key codes, window systems) is in the manual, zyr(3). */
#ifndef ZYR_H
#define ZYR_H

/* The version of this header and of the library (zyr's CMakeLists.txt reads it from here). */
#define ZYR_VERSION_MAJOR 2
#define ZYR_VERSION_MINOR 0
#define ZYR_VERSION_PATCH 0

/* Marks zyr's functions; empty under ZYR_STATIC, which a program on the static zyr defines (zyr's
 * CMake package and zyr-static.pc do so for it). zyr's own sources define ZYR_BUILDING. */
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

/* Flags passed to the pointer, wheel and button handlers: what is held once the event has happened. */
#define ZYR_MOD_LEFT 0x01    /* left mouse button */
#define ZYR_MOD_RIGHT 0x02   /* right mouse button */
#define ZYR_MOD_SHIFT 0x04   /* either Shift key */
#define ZYR_MOD_CTRL 0x08    /* either Ctrl key */
#define ZYR_MOD_MIDDLE 0x10  /* middle mouse button */
#define ZYR_MOD_BACK 0x20    /* the mouse's back side button (X11's button 8, Windows' XBUTTON1) */
#define ZYR_MOD_FORWARD 0x40 /* the mouse's forward side button (X11's button 9, Windows' XBUTTON2) */
#define ZYR_MOD_ALT 0x80     /* either Alt key */

/* Update modes for zyrSetUpdateMode. */
#define ZYR_UPDATE_EVENT 0x1000      /* update only when asked by zyrRedisplay, a repaint or a resize */
#define ZYR_UPDATE_CONTINUOUS 0x2000 /* update again as soon as one frame is presented (the default) */

/* Key codes, the same on every platform: letters 'A'..'Z' by the layout's labels, the number row's
 * '0'..'9' and the keys below by place; any other key is ZYR_KEY_OTHER plus a platform's number. */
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
/* Places of the main block's punctuation keys, by their US characters: given as places only. */
#define ZYR_KEY_GRAVE 0x140
#define ZYR_KEY_MINUS 0x141
#define ZYR_KEY_EQUAL 0x142
#define ZYR_KEY_LEFT_BRACKET 0x143
#define ZYR_KEY_RIGHT_BRACKET 0x144
#define ZYR_KEY_BACKSLASH 0x145
#define ZYR_KEY_SEMICOLON 0x146
#define ZYR_KEY_APOSTROPHE 0x147
#define ZYR_KEY_COMMA 0x148
#define ZYR_KEY_PERIOD 0x149
#define ZYR_KEY_SLASH 0x14A
#define ZYR_KEY_NON_US_BACKSLASH 0x14B /* the ISO keyboard's extra key beside the left Shift */
#define ZYR_KEY_OTHER 0x1000

/* Handlers. The drawable is in device pixels, pointer positions in window units (see zyrGetScale). */
typedef void (*ZyrInitFunc)(void);                                       /* once, context current */
typedef void (*ZyrUpdateFunc)(void);                                     /* one frame, before the swap */
typedef void (*ZyrResizeFunc)(int width, int height);                    /* drawable size in device pixels */
typedef void (*ZyrKeyboardFunc)(int key, int event);                     /* key code and event kind */
typedef void (*ZyrKeyPlaceFunc)(int key, int place, int event);          /* code, US key of the place (or 0), kind */
typedef void (*ZyrMouseFunc)(int x, int y, int event, int flags);        /* button press or release */
typedef void (*ZyrMouseMoveFunc)(int x, int y, int flags);               /* pointer moved in the window */
typedef void (*ZyrMouseWheelFunc)(int x, int y, int amount, int flags);  /* whole wheel steps, up positive */
typedef void (*ZyrMouseHWheelFunc)(int x, int y, int amount, int flags); /* whole steps, right positive */
typedef void (*ZyrTextFunc)(char32_t codePoint);                         /* one typed character, never a control */
typedef void (*ZyrEndFunc)(void);                                        /* once at a normal end, context current */
typedef void (*ZyrFocusFunc)(int focused);      /* 1: the window has the keyboard, 0: lost it */
typedef void (*ZyrVisibilityFunc)(int visible); /* 0: minimised or hidden, 1: shown again */

/* Each setter stores one handler; null removes it. Each takes effect with its next event. */
/* Sets the handler run once per loop, after the window opens. */
ZYR_API void zyrSetInitFunc(ZyrInitFunc handler);
/* Sets the handler that draws one frame; zyr swaps the buffers after it. */
ZYR_API void zyrSetUpdateFunc(ZyrUpdateFunc handler);
/* Sets the handler given the drawable's size after init and on each new size > 0 (set glViewport there). */
ZYR_API void zyrSetResizeFunc(ZyrResizeFunc handler);
/* Sets the handler of key presses, repeats (as presses) and releases. */
ZYR_API void zyrSetKeyboardFunc(ZyrKeyboardFunc handler);
/* Sets a second key handler, given each key event's code and place (the US layout's code there). */
ZYR_API void zyrSetKeyPlaceFunc(ZyrKeyPlaceFunc handler);
/* Sets the handler of mouse-button presses and releases. */
ZYR_API void zyrSetMouseFunc(ZyrMouseFunc handler);
/* Sets the handler of pointer motion over the window. */
ZYR_API void zyrSetMouseMoveFunc(ZyrMouseMoveFunc handler);
/* Sets the handler of whole wheel steps, up positive; fractions add up to steps. */
ZYR_API void zyrSetMouseWheelFunc(ZyrMouseWheelFunc handler);
/* Sets the handler of whole horizontal wheel steps, right positive, in the vertical wheel's units. */
ZYR_API void zyrSetMouseHWheelFunc(ZyrMouseHWheelFunc handler);
/* Sets the handler of typed text: each character after Shift, Caps Lock, AltGr, dead keys and compose. */
ZYR_API void zyrSetTextFunc(ZyrTextFunc handler);
/* Sets the handler of the keyboard focus coming (1) and going (0): changes only, from none at the start. */
ZYR_API void zyrSetFocusFunc(ZyrFocusFunc handler);
/* Sets the handler of the window being hidden or minimised (0) and shown again (1): changes only. */
ZYR_API void zyrSetVisibilityFunc(ZyrVisibilityFunc handler);
/* Sets the handler run once at a normal end, after the last swap (to read a frame, draw it again). */
ZYR_API void zyrSetEndFunc(ZyrEndFunc handler);
/* Sets the update mode: ZYR_UPDATE_CONTINUOUS (the default) or ZYR_UPDATE_EVENT; others are ignored. */
ZYR_API void zyrSetUpdateMode(int mode);
/* Sets the window's title, UTF-16 and null-terminated (null gives an empty title; "zyr" until set). */
ZYR_API void zyrSetWindowTitle(const char16_t* title);
/* Sets the window's title from UTF-8 (ill-formed bytes each become U+FFFD; null gives an empty title). */
ZYR_API void zyrSetWindowTitleUtf8(const char* title);
/* Sets the window's size in window units (640 x 480 until set), also during the loop; below 1 ignored. */
ZYR_API void zyrSetWindowSize(int width, int height);
/* Runs the loop until it ends: 0 for a requested end, 1 (with one line on stderr) otherwise. */
ZYR_API int zyrMainLoop(void);
/* Ends the loop once the current handler returns; the argument is ignored. */
ZYR_API void zyrExit(int reason);
/* Asks for one more update (in the event mode). */
ZYR_API void zyrRedisplay(void);
/* Switches between the window and full screen on its monitor, during the loop. */
ZYR_API void zyrToggleFullscreen(void);
/* 1 while the window covers its monitor (by zyrToggleFullscreen or another hand), else 0. */
ZYR_API int zyrIsFullscreen(void);
/* Swaps on every interval-th display refresh; 0 or less turns the sync off (the default is 1). */
ZYR_API void zyrSetVSync(int interval);
/* The window's device pixels per window unit: 1 outside the loop and on X11. */
ZYR_API double zyrGetScale(void);
/* Seconds on the system's monotonic counter, from any fixed start, at any time; not paced by frames. */
ZYR_API double zyrGetTime(void);

#ifdef __cplusplus
}
#endif

#endif
