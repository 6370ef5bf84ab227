// What the files of zyr's Wayland platform share: the one state record of the open window and the
// calls each file offers the others. wayland_connection.cpp owns the connection, the registry and
// the event pump; wayland_input.cpp the seat, keyboard, key repeat and pointer; wayland_outputs.cpp
// the outputs and the scale; wayland_egl.cpp the EGL context, the swap and its pacing;
// wayland_window.cpp the toplevel, its frame, the order of opening and closing and the platform
// table; wayland_keys.cpp the pure translations of keys, buttons, modifiers and the wheel.
#ifndef ZYR_WAYLAND_STATE_H
#define ZYR_WAYLAND_STATE_H

#include <stdint.h>
#include <time.h>

#include <EGL/egl.h>
#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <wayland-egl.h>
#include <xkbcommon/xkbcommon.h>

#include "core/zyr_internal.h"

// An output the compositor offers, and whether our surface is on it.
struct ZyrWaylandOutput {
    wl_output* output = nullptr;
    uint32_t name = 0; // the registry's
    int32_t scale = 1;
    bool entered = false;
};

const int kZyrWaylandMostOutputs = 16;

struct ZyrWaylandState {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_seat* seat = nullptr;
    uint32_t seatVersion = 0;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    wl_shm* shm = nullptr;
    wl_cursor_theme* cursorTheme = nullptr; // the arrow shown over our surface, when a theme loads
    wl_cursor_image* arrow = nullptr;
    wl_surface* cursorSurface = nullptr;
    bool offersWmBase = false;
    libdecor_interface decorInterface = {};
    libdecor_frame_interface frameInterface = {};
    libdecor* decor = nullptr;
    libdecor_frame* frame = nullptr;
    wl_surface* surface = nullptr;
    wl_egl_window* eglWindow = nullptr;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface eglSurface = EGL_NO_SURFACE;
    EGLConfig eglConfig = nullptr;
    int wakeFd = -1;   // written by wake, read by the wait
    int repeatFd = -1; // the held key's repeat timer
    bool opening = false;
    char openFailure[256] = ""; // why the open failed, for the platform's caller to print
    bool lost = false;
    // The window.
    bool configured = false;
    int width = 0;
    int height = 0;
    int floatingWidth = 0; // the size to return to from full screen or maximised
    int floatingHeight = 0;
    bool fullscreen = false;
    bool resizePending = false; // the drawable's size changed since the EGL window was sized
    bool swapping = false;      // a drawn frame waits for its swap
    int swapInterval = 1;
    // Full screen: F asks for the opposite of what was asked last; the next request goes out only
    // once the compositor has answered the one before, which it may drop otherwise.
    bool fullscreenWanted = false;
    bool fullscreenAsked = false; // the state of the request in flight, or of the last one
    bool fullscreenInFlight = false;
    bool fullscreenAnswered = false;       // a configure answered it; its frame is still to be shown
    wl_callback* fullscreenSync = nullptr; // its round trip; once done, any configure answers it
    // The outputs and the scale: the drawable is the window's size (in window units, as the
    // configures give it) times the highest scale of the outputs the surface is on.
    ZyrWaylandOutput outputs[kZyrWaylandMostOutputs];
    int scale = 1;         // of the drawable reported last
    int drawableWidth = 0; // in device pixels
    int drawableHeight = 0;
    int eglScale = 1;    // the scale the EGL window's size was made for
    int bufferScale = 1; // the scale told to the compositor with the last buffer
    // Pacing: a frame callback rides on every commit of a frame (one waits at a time). Vertical
    // sync n waits for n of them between swaps. None for 100 ms while one waits:
    // the surface is hidden, and the loop draws nothing until the next one comes.
    wl_callback* frameCallback = nullptr;
    timespec callbackAskedAt = {};
    int refreshesSinceSwap = 0;
    bool swappedOnce = false;
    bool hidden = false;
    // The keyboard.
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    int32_t repeatRate = 25; // per second; 0 for no repeat
    int32_t repeatDelay = 600;
    uint32_t repeatKey = 0;
    int repeatCode = 0;
    bool repeating = false;
    // The pointer: only events on our own surface count, not on the frame's decorations.
    bool pointerInside = false;
    int pointerX = 0;
    int pointerY = 0;
    int heldButtons = 0;
    bool wheelHasSteps = false;
    int wheelSteps = 0;
    double wheelDistance = 0.0;
};

extern ZyrWaylandState zyrWayland;

// wayland_connection.cpp
// A failure to open: kept as the one line the open returns.
void zyrWaylandFailOpen(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The connection broke while the loop runs: ends it with one line.
void zyrWaylandLoseConnection();
// Connects, sets up the event descriptors and lists the globals and the seat's devices; false
// after zyrWaylandFailOpen.
bool zyrWaylandConnect();
// Frees the globals and closes the connection and the descriptors.
void zyrWaylandDisconnect();
// Dispatches what has arrived, waiting up to timeoutMs (-1: until an event, a wake or a repeat).
void zyrWaylandPump(int timeoutMs);
// Ends a zyrWaylandPump(-1) from inside a handler.
void zyrWaylandWake();
int zyrWaylandElapsedMs(const timespec& since);

// wayland_input.cpp
// Binds the seat the registry offers and follows its keyboard and pointer.
void zyrWaylandBindSeat(wl_registry* registry, uint32_t name, uint32_t version);
// Loads the arrow shown over our surface, when the compositor offers shared memory.
void zyrWaylandLoadArrow();
// Delivers the held key's repeats once its timer has fired.
void zyrWaylandDeliverRepeats();
// Frees the seat, its devices, the keymap and the arrow.
void zyrWaylandReleaseInput();

// wayland_window.cpp
// A frame of the configured size was swapped: the next full-screen request may go out.
void zyrWaylandFullscreenShown();

// wayland_outputs.cpp
// Binds an output the registry offers, and forgets one it takes away.
void zyrWaylandBindOutput(wl_registry* registry, uint32_t name, uint32_t version);
void zyrWaylandRemoveOutput(uint32_t name);
// Follows the outputs our surface enters and leaves.
void zyrWaylandFollowSurface();
// The window's size in units or its scale changed: reports the drawable's new size, if it is new.
void zyrWaylandDrawableChanged();
// Frees the outputs.
void zyrWaylandReleaseOutputs();

// wayland_egl.cpp
// Starts EGL on the connection and makes the OpenGL context; false after zyrWaylandFailOpen.
bool zyrWaylandStartEgl();
// Makes the configured surface drawable and the context current on it.
bool zyrWaylandStartDrawing();
// Applies a new size to the EGL window once no drawn frame waits for its swap.
void zyrWaylandApplyResize();
void zyrWaylandSwapBuffers();
void zyrWaylandSetSwapInterval(int interval);
// Frees the surface, the context and the EGL display.
void zyrWaylandStopEgl();

#endif
