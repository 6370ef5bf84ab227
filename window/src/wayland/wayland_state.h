// The records of zyr's Wayland platform and the calls its files offer each other. Each record
// belongs to one file, which alone writes it, and is the data its listeners get:
// wayland_connection.cpp the connection (display, registry, the globals zyr binds itself, the
// event pump and the loss of the connection); wayland_input.cpp the seat (keyboard, key repeat,
// pointer and its arrow); wayland_outputs.cpp the outputs and the scale they give; wayland_window.cpp
// the window (its toplevel and frame, configures, full screen, the order of opening and closing,
// the platform table); wayland_egl.cpp the EGL surface (context, swap and its pacing).
// wayland_keys.cpp holds the pure translations.
#ifndef ZYR_WAYLAND_STATE_H
#define ZYR_WAYLAND_STATE_H

#include <stdint.h>
#include <time.h>

#include <EGL/egl.h>
#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <wayland-egl.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include "core/zyr_internal.h"
#include "core/zyr_keys.h"

struct ZyrWaylandConnection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    bool offersWmBase = false;
    int wakeFd = -1; // written by wake, read by the wait
    bool opening = false;
    timespec openStart = {};    // every wait of the open shares one bound from here
    char openFailure[512] = ""; // why the open failed, for the platform's caller to print
    char libraryLine[320] = ""; // libwayland's last line of its own, for zyr's line
    bool lost = false;
};

struct ZyrWaylandSeat {
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    wl_surface* window = nullptr;           // only events on our own surface count, not on the frame's
    wl_cursor_theme* cursorTheme = nullptr; // the arrow shown over our surface, when a theme loads
    wl_cursor_image* arrow = nullptr;
    wl_surface* cursorSurface = nullptr;
    // The keyboard and our own key repeat (the compositor sends one press and one release).
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    ZyrKeyTable keyTable = {}; // the codes of the keymap in use, built again with each keymap
    int repeatFd = -1;         // the held key's repeat timer
    int32_t repeatRate = 25;   // per second; 0 for no repeat
    int32_t repeatDelay = 600;
    uint32_t repeatKey = 0;
    ZyrKey repeatCode = {};
    uint32_t repeatText = 0; // what the held key typed
    bool repeating = false;
    // Dead keys and compose sequences, when the locale has a table.
    xkb_compose_state* compose = nullptr;
    // The pointer over our surface.
    bool pointerInside = false;
    int pointerX = 0;
    int pointerY = 0;
    int heldButtons = 0;
    bool wheelHasSteps = false;
    int wheelSteps = 0;
    double wheelDistance = 0.0;
    // The horizontal wheel's motion in the pointer frame under way.
    bool hwheelHasSteps = false;
    int hwheelSteps = 0;
    double hwheelDistance = 0.0;
};

// An output the compositor offers, and whether our surface is on it.
struct ZyrWaylandOutput {
    wl_output* output = nullptr;
    uint32_t name = 0; // the registry's
    int32_t scale = 1;
    bool entered = false;
};

const int kZyrWaylandMostOutputs = 16;

// The scale is the highest of the outputs the surface is on; before it is on any, the highest of
// those announced (the only one, or the one they share), so the first buffer is already sharp.
struct ZyrWaylandOutputs {
    ZyrWaylandOutput outputs[kZyrWaylandMostOutputs];
    bool enteredOnce = false;
    int scale = 1;
};

struct ZyrWaylandWindow {
    wl_surface* surface = nullptr;
    libdecor_interface decorInterface = {};
    libdecor_frame_interface frameInterface = {};
    libdecor* decor = nullptr;
    libdecor_frame* frame = nullptr;
    bool configured = false;
    int width = 0; // in window units, as the configures give it
    int height = 0;
    int floatingWidth = 0; // the size to return to from full screen or maximised
    int floatingHeight = 0;
    bool floating = true;  // neither full screen, maximised nor tiled: the client chooses its size
    int scale = 1;         // of the drawable reported last
    int drawableWidth = 0; // in device pixels: the size times the scale
    int drawableHeight = 0;
    bool fullscreen = false;
    // Full screen: F asks for the opposite of what was asked last; the next request goes out only
    // once the compositor has answered the one before, which it may drop otherwise.
    bool fullscreenWanted = false;
    bool fullscreenAsked = false; // the state of the request in flight, or of the last one
    bool fullscreenInFlight = false;
    bool fullscreenAnswered = false;       // a configure answered it; its frame is still to be shown
    wl_callback* fullscreenSync = nullptr; // its round trip; once done, any configure answers it
};

struct ZyrWaylandEgl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLConfig config = nullptr;
    wl_surface* window = nullptr;
    wl_egl_window* eglWindow = nullptr;
    // The size the EGL window is to have, and whether it still must take it.
    int width = 0;
    int height = 0;
    int scale = 1;
    bool resizePending = false;
    int eglScale = 1;      // the scale the EGL window's size was made for
    int bufferScale = 1;   // the scale told to the compositor with the last buffer
    bool swapping = false; // a drawn frame waits for its swap
    int swapInterval = 1;
    // Pacing: a frame callback rides on every commit of a frame (one waits at a time), on a queue
    // of its own, so that waiting for it dispatches nothing else. Vertical sync n waits for n of
    // them between swaps. None for 100 ms while one waits: the surface is hidden, and the loop
    // draws nothing until the next one comes.
    wl_event_queue* frameQueue = nullptr;
    wl_surface* frameSurface = nullptr; // the surface, its frame requests going to frameQueue
    wl_callback* frameCallback = nullptr;
    timespec callbackAskedAt = {};
    int refreshesSinceSwap = 0;
    bool swappedOnce = false;
    bool hidden = false;
};

// wayland_connection.cpp
const ZyrWaylandConnection& zyrWaylandConnection();
// The version to bind of a global: the one offered, or the one zyr knows if that is lower.
uint32_t zyrWaylandLowerVersion(uint32_t offered, uint32_t wanted);
// A failure to open: kept as the one line the open returns.
void zyrWaylandFailOpen(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The connection broke, error saying why (0: the display's own error, else a broken pipe): ends
// the open or the loop with one line.
void zyrWaylandLoseConnection(int error);
// Connects, sets up the event descriptors and lists the globals and the seat's devices; false
// after zyrWaylandFailOpen.
bool zyrWaylandConnect();
// A round trip within the open's bound; false after zyrWaylandFailOpen.
bool zyrWaylandOpenRoundTrip();
// Milliseconds left of the open's bound (0 when it has passed).
int zyrWaylandOpenMsLeft();
// The open's bound passed before the compositor answered.
void zyrWaylandFailUnanswered();
// The open is done: a loss of the connection from here on ends the loop.
void zyrWaylandOpenDone();
// Frees the globals and closes the connection and the descriptors.
void zyrWaylandDisconnect();
// Dispatches what has arrived, waiting up to timeoutMs (-1: until an event, a wake or a repeat).
void zyrWaylandPump(int timeoutMs);
// Ends a zyrWaylandPump(-1) from inside a handler.
void zyrWaylandWake();
int zyrWaylandElapsedMs(const timespec& since);

// wayland_input.cpp
// Makes the keyboard's context and the repeat timer; false after zyrWaylandFailOpen.
bool zyrWaylandStartInput();
// Binds the seat the registry offers and follows its keyboard and pointer.
void zyrWaylandBindSeat(wl_registry* registry, uint32_t name, uint32_t version);
bool zyrWaylandHasSeat();
// Loads the arrow shown over our surface, when the compositor offers shared memory.
void zyrWaylandLoadArrow();
// The surface whose pointer events count.
void zyrWaylandInputFollow(wl_surface* window);
int zyrWaylandRepeatFd();
// Delivers the held key's repeats once its timer has fired.
void zyrWaylandDeliverRepeats();
// Frees the seat, its devices, the keymap, the timer and the arrow.
void zyrWaylandReleaseInput();

// wayland_outputs.cpp
// Binds an output the registry offers, and forgets one it takes away.
void zyrWaylandBindOutput(wl_registry* registry, uint32_t name, uint32_t version);
void zyrWaylandRemoveOutput(uint32_t name);
// Follows the outputs our surface enters and leaves.
void zyrWaylandFollowSurface(wl_surface* surface);
int zyrWaylandOutputScale();
// Frees the outputs.
void zyrWaylandReleaseOutputs();

// wayland_window.cpp
// The window's size in units or its scale changed: reports the drawable's new size, if it is new.
void zyrWaylandDrawableChanged();
// A frame of the configured size was swapped: the next full-screen request may go out.
void zyrWaylandFullscreenShown();

// wayland_egl.cpp
// Starts EGL on the connection and makes the OpenGL context; false after zyrWaylandFailOpen.
bool zyrWaylandStartEgl();
// Makes the configured surface drawable at this size and scale and the context current on it.
bool zyrWaylandStartDrawing(wl_surface* window, int width, int height, int scale);
// The drawable is to have this size, made for this scale: applied once no drawn frame waits.
void zyrWaylandResizeDrawable(int width, int height, int scale);
// Applies a new size to the EGL window once no drawn frame waits for its swap.
void zyrWaylandApplyResize();
// Dispatches the frame callbacks that have arrived.
void zyrWaylandDispatchFrames();
void zyrWaylandSwapBuffers();
void zyrWaylandSetSwapInterval(int interval);
// Frees the surface, the context and the EGL display.
void zyrWaylandStopEgl();

#endif
