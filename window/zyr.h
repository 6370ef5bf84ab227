/* zyr: one window with an OpenGL context, an event loop and the buffer swap.
 * The program registers plain handlers and hands control to zyrMainLoop. */
#ifndef ZYR_H
#define ZYR_H

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* Event kinds passed to the keyboard and mouse-button handlers. */
#define ZYR_EVENT_DOWN 0x100 /* a key or button was pressed (or a held key repeats) */
#define ZYR_EVENT_UP 0x101   /* a key or button was released */

/* Flags passed to the pointer, wheel and button handlers: what is held at the time of the event. */
#define ZYR_MOD_LEFT 0x01   /* left mouse button */
#define ZYR_MOD_RIGHT 0x02  /* right mouse button */
#define ZYR_MOD_SHIFT 0x04  /* either Shift key */
#define ZYR_MOD_CTRL 0x08   /* either Ctrl key */
#define ZYR_MOD_MIDDLE 0x10 /* middle mouse button */
#define ZYR_MOD_ALT 0x80    /* either Alt key */

/* Update modes for zyrSetUpdateMode. */
#define ZYR_UPDATE_EVENT 0x1000      /* update only when asked by zyrRedisplay, a repaint or a resize */
#define ZYR_UPDATE_CONTINUOUS 0x2000 /* update again as soon as one frame is presented */

/* Key codes: letters arrive as 'A'..'Z' by their label in the keyboard layout, digits as '0'..'9'. */
#define ZYR_KEY_ESCAPE 27    /* the Escape key */
#define ZYR_KEY_OTHER 0x1000 /* every other key arrives as ZYR_KEY_OTHER plus a layer-specific number */

typedef void (*ZyrInitFunc)(void);                                      /* once, context current */
typedef void (*ZyrUpdateFunc)(void);                                    /* once per frame, before the swap */
typedef void (*ZyrResizeFunc)(int width, int height);                   /* drawable size in pixels */
typedef void (*ZyrKeyboardFunc)(int key, int event);                    /* key code and event kind */
typedef void (*ZyrMouseFunc)(int x, int y, int event, int flags);       /* button press or release */
typedef void (*ZyrMouseMoveFunc)(int x, int y, int flags);              /* pointer moved in the window */
typedef void (*ZyrMouseWheelFunc)(int x, int y, int amount, int flags); /* whole wheel steps, up positive */
typedef void (*ZyrEndFunc)(void);                                       /* once at a normal end, context current */

void zyrSetInitFunc(ZyrInitFunc handler);             /* called once before the first update */
void zyrSetUpdateFunc(ZyrUpdateFunc handler);         /* draws one frame; the layer swaps after it */
void zyrSetResizeFunc(ZyrResizeFunc handler);         /* before the first update and after every size change */
void zyrSetKeyboardFunc(ZyrKeyboardFunc handler);     /* key presses, repeats and releases */
void zyrSetMouseFunc(ZyrMouseFunc handler);           /* mouse-button presses and releases */
void zyrSetMouseMoveFunc(ZyrMouseMoveFunc handler);   /* pointer motion inside the window */
void zyrSetMouseWheelFunc(ZyrMouseWheelFunc handler); /* wheel steps */
void zyrSetEndFunc(ZyrEndFunc handler);               /* after the last frame, before the window closes */
void zyrSetUpdateMode(int mode);                      /* ZYR_UPDATE_CONTINUOUS or ZYR_UPDATE_EVENT */
void zyrSetWindowTitle(const char16_t* title);        /* UTF-16, null-terminated; before or during the loop */
/* The end handler runs once when the loop ends by zyrExit or the close button, after the last frame
 * was presented and with the context still current, so the frame can still be read; not when no
 * window opened or the window was lost. No handler runs after it. */
int zyrMainLoop(void);          /* runs until zyrExit or close; 0 on a normal end, 1 if no window */
void zyrExit(int reason);       /* ends the loop once the current handler returns */
void zyrRedisplay(void);        /* schedules one more update */
void zyrToggleFullscreen(void); /* switches between the window and full screen */
void zyrSetVSync(int interval); /* swap every n-th refresh; n <= 0 turns sync off */

#ifdef __cplusplus
}
#endif

#endif
