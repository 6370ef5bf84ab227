// The Wayland platform of zyr: a decorated toplevel, its EGL context, keyboard, pointer and full
// screen. The compositor never gets to stop the loop: buffers are swapped without waiting, and
// frames are paced by frame callbacks with a timeout, so a hidden surface still takes input.
#include <errno.h>
#include <math.h>
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <wayland-egl.h>
#include <xkbcommon/xkbcommon.h>

#include "platform_choice.h"
#include "wayland_keys.h"
#include "wayland_window.h"

namespace {

const int kFrameWaitMs = 40;       // longest wait for the compositor's go-ahead before a swap
const int kConfigureWaitMs = 5000; // longest wait for the first configure
const uint64_t kMostRepeatsAtOnce = 8;
const int kMostConfigs = 64; // EGL configurations looked at for the best colour format

struct WaylandState {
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
    int wakeFd = -1;   // written by wake, read by the wait
    int repeatFd = -1; // the held key's repeat timer
    bool opening = false;
    bool quiet = false;
    char openFailure[256] = "";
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
    wl_callback* frameCallback = nullptr;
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

WaylandState wayland;

void closeWindow();

// A failure to open: one line, unless the caller tries another platform next.
void failOpen(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(wayland.openFailure, sizeof wayland.openFailure, format, arguments);
    va_end(arguments);
    if (!wayland.quiet) {
        fprintf(stderr, "zyr: %s\n", wayland.openFailure);
    }
}

void loseConnection() {
    if (wayland.lost) {
        return;
    }
    wayland.lost = true;
    int error = wl_display_get_error(wayland.display);
    char cause[200];
    snprintf(cause, sizeof cause, "lost the connection to the Wayland compositor: %s",
             strerror(error != 0 ? error : EPIPE));
    zyrInputWindowLost(cause);
}

bool modifierActive(const char* name) {
    return wayland.keyState != nullptr &&
           xkb_state_mod_name_is_active(wayland.keyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

int heldFlags() {
    return zyrWaylandFlags(wayland.heldButtons, modifierActive(XKB_MOD_NAME_SHIFT), modifierActive(XKB_MOD_NAME_CTRL),
                           modifierActive(XKB_MOD_NAME_ALT));
}

// ---- Key repeat, from a timer of our own: the compositor sends one press and one release.

void setRepeatTimer(int delayMs, int intervalMs) {
    itimerspec timer = {};
    timer.it_value.tv_sec = delayMs / 1000;
    timer.it_value.tv_nsec = (long)(delayMs % 1000) * 1000000L;
    timer.it_interval.tv_sec = intervalMs / 1000;
    timer.it_interval.tv_nsec = (long)(intervalMs % 1000) * 1000000L;
    timerfd_settime(wayland.repeatFd, 0, &timer, nullptr);
}

void stopRepeat() {
    if (wayland.repeating) {
        wayland.repeating = false;
        setRepeatTimer(0, 0);
    }
}

void startRepeat(uint32_t key, int code) {
    stopRepeat();
    if (wayland.repeatRate <= 0 || !xkb_keymap_key_repeats(wayland.keymap, key + 8)) {
        return;
    }
    wayland.repeating = true;
    wayland.repeatKey = key;
    wayland.repeatCode = code;
    int interval = 1000 / wayland.repeatRate;
    setRepeatTimer(wayland.repeatDelay > 0 ? wayland.repeatDelay : 1, interval > 0 ? interval : 1);
}

void deliverRepeats() {
    uint64_t expirations = 0;
    if (read(wayland.repeatFd, &expirations, sizeof expirations) != (ssize_t)sizeof expirations) {
        return;
    }
    // A loop that was busy for a while gets a few repeats, not a burst.
    for (uint64_t i = 0; i < expirations && i < kMostRepeatsAtOnce && wayland.repeating; i++) {
        zyrInputKey(wayland.repeatCode, ZYR_EVENT_DOWN);
    }
}

// ---- Keyboard.

int keyCode(uint32_t key) { return zyrWaylandKeyCode(wayland.keymap, wayland.keyState, key); }

void keymapArrived(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) {
        return;
    }
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(wayland.xkb, (const char*)text, strnlen((const char*)text, size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    xkb_state* state = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return;
    }
    stopRepeat();
    xkb_state_unref(wayland.keyState);
    xkb_keymap_unref(wayland.keymap);
    wayland.keymap = keymap;
    wayland.keyState = state;
}

void keyboardEntered(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void keyboardLeft(void*, wl_keyboard*, uint32_t, wl_surface*) { stopRepeat(); }

void keyChanged(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t keyState) {
    int code = keyCode(key);
    if (keyState == WL_KEYBOARD_KEY_STATE_PRESSED) {
        zyrInputKey(code, ZYR_EVENT_DOWN);
        if (wayland.keymap != nullptr) {
            startRepeat(key, code);
        }
        return;
    }
    if (wayland.repeating && key == wayland.repeatKey) {
        stopRepeat();
    }
    zyrInputKey(code, ZYR_EVENT_UP);
}

void modifiersChanged(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                      uint32_t group) {
    if (wayland.keyState != nullptr) {
        xkb_state_update_mask(wayland.keyState, depressed, latched, locked, 0, 0, group);
    }
}

void repeatInfoArrived(void*, wl_keyboard*, int32_t rate, int32_t delay) {
    wayland.repeatRate = rate;
    wayland.repeatDelay = delay;
    if (rate <= 0) {
        stopRepeat();
    }
}

const wl_keyboard_listener keyboardListener = {keymapArrived, keyboardEntered,  keyboardLeft,
                                               keyChanged,    modifiersChanged, repeatInfoArrived};

// ---- Pointer.

// Over our surface the pointer shows an arrow; otherwise it would keep whatever shape the frame's
// edges gave it last.
void showArrow(wl_pointer* pointer, uint32_t serial) {
    if (wayland.arrow == nullptr) {
        return;
    }
    wl_buffer* buffer = wl_cursor_image_get_buffer(wayland.arrow);
    if (buffer == nullptr) {
        return;
    }
    wl_pointer_set_cursor(pointer, serial, wayland.cursorSurface, (int32_t)wayland.arrow->hotspot_x,
                          (int32_t)wayland.arrow->hotspot_y);
    wl_surface_attach(wayland.cursorSurface, buffer, 0, 0);
    wl_surface_damage(wayland.cursorSurface, 0, 0, (int32_t)wayland.arrow->width, (int32_t)wayland.arrow->height);
    wl_surface_commit(wayland.cursorSurface);
}

void pointerEntered(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    wayland.pointerInside = surface != nullptr && surface == wayland.surface;
    if (!wayland.pointerInside) {
        return;
    }
    showArrow(pointer, serial);
    wayland.pointerX = (int)floor(wl_fixed_to_double(x));
    wayland.pointerY = (int)floor(wl_fixed_to_double(y));
    zyrInputMove(wayland.pointerX, wayland.pointerY, heldFlags());
}

void pointerLeft(void*, wl_pointer*, uint32_t, wl_surface* surface) {
    if (surface == wayland.surface) {
        wayland.pointerInside = false;
        wayland.heldButtons = 0; // a release outside our surface is never sent to us
    }
}

void pointerMoved(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (!wayland.pointerInside) {
        return;
    }
    wayland.pointerX = (int)floor(wl_fixed_to_double(x));
    wayland.pointerY = (int)floor(wl_fixed_to_double(y));
    zyrInputMove(wayland.pointerX, wayland.pointerY, heldFlags());
}

// The flags say what is held after the event, as on X11: a press includes its button.
void buttonChanged(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t buttonState) {
    if (!wayland.pointerInside) {
        return;
    }
    int pressed = buttonState == WL_POINTER_BUTTON_STATE_PRESSED;
    wayland.heldButtons = zyrWaylandHeldAfter(wayland.heldButtons, button, pressed);
    zyrInputButton(wayland.pointerX, wayland.pointerY, pressed ? ZYR_EVENT_DOWN : ZYR_EVENT_UP, heldFlags());
}

void deliverWheel() {
    bool moved = wayland.wheelHasSteps || wayland.wheelDistance != 0.0;
    if (moved && wayland.pointerInside) {
        double offset = zyrWaylandWheelOffset(wayland.wheelHasSteps, wayland.wheelSteps, wayland.wheelDistance);
        zyrInputScroll(wayland.pointerX, wayland.pointerY, offset, heldFlags());
    }
    wayland.wheelHasSteps = false;
    wayland.wheelSteps = 0;
    wayland.wheelDistance = 0.0;
}

void axisMoved(void*, wl_pointer* pointer, uint32_t, uint32_t axis, wl_fixed_t value) {
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL) {
        return;
    }
    wayland.wheelDistance += wl_fixed_to_double(value);
    // Before version 5 no frame event gathers an axis event with its steps.
    if (wl_pointer_get_version(pointer) < WL_POINTER_FRAME_SINCE_VERSION) {
        deliverWheel();
    }
}

void pointerFrame(void*, wl_pointer*) { deliverWheel(); }
void axisSource(void*, wl_pointer*, uint32_t) {}
void axisStopped(void*, wl_pointer*, uint32_t, uint32_t) {}

void axisStepped(void*, wl_pointer*, uint32_t axis, int32_t steps) {
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) {
        wayland.wheelHasSteps = true;
        wayland.wheelSteps += steps;
    }
}

void axisValue120(void*, wl_pointer*, uint32_t, int32_t) {} // only for version 8, not bound

const wl_pointer_listener pointerListener = {pointerEntered, pointerLeft, pointerMoved, buttonChanged, axisMoved,
                                             pointerFrame,   axisSource,  axisStopped,  axisStepped,   axisValue120};

// ---- Seat and globals.

void seatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
    bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (hasKeyboard && wayland.keyboard == nullptr) {
        wayland.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(wayland.keyboard, &keyboardListener, nullptr);
    } else if (!hasKeyboard && wayland.keyboard != nullptr) {
        stopRepeat();
        wl_keyboard_destroy(wayland.keyboard);
        wayland.keyboard = nullptr;
    }
    if (hasPointer && wayland.pointer == nullptr) {
        wayland.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(wayland.pointer, &pointerListener, nullptr);
    } else if (!hasPointer && wayland.pointer != nullptr) {
        wl_pointer_destroy(wayland.pointer);
        wayland.pointer = nullptr;
        wayland.pointerInside = false;
    }
}

void seatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {seatCapabilities, seatName};

uint32_t lowerVersion(uint32_t offered, uint32_t wanted) { return offered < wanted ? offered : wanted; }

void globalAdded(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (strcmp(interface, wl_compositor_interface.name) == 0 && wayland.compositor == nullptr) {
        wayland.compositor =
            (wl_compositor*)wl_registry_bind(registry, name, &wl_compositor_interface, lowerVersion(version, 4));
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && wayland.seat == nullptr) {
        // Version 5 brings the pointer's frame and wheel steps.
        wayland.seatVersion = lowerVersion(version, 5);
        wayland.seat = (wl_seat*)wl_registry_bind(registry, name, &wl_seat_interface, wayland.seatVersion);
        wl_seat_add_listener(wayland.seat, &seatListener, nullptr);
    } else if (strcmp(interface, wl_shm_interface.name) == 0 && wayland.shm == nullptr) {
        wayland.shm = (wl_shm*)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, "xdg_wm_base") == 0) {
        wayland.offersWmBase = true; // libdecor binds it for the toplevel
    }
}

void globalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {globalAdded, globalRemoved};

// ---- The frame around the surface (libdecor: the compositor's decorations where it offers
// them, else its own) and the configure events that size the window.

void decorFailed(libdecor*, libdecor_error, const char* message) {
    if (wayland.opening) {
        failOpen("the window's frame failed: %s", message);
        wayland.lost = true;
        return;
    }
    char cause[200];
    snprintf(cause, sizeof cause, "the window's frame failed: %s", message);
    zyrInputWindowLost(cause);
}

bool isFloating(libdecor_window_state windowState) {
    const int fixedSize = LIBDECOR_WINDOW_STATE_MAXIMIZED | LIBDECOR_WINDOW_STATE_FULLSCREEN |
                          LIBDECOR_WINDOW_STATE_TILED_LEFT | LIBDECOR_WINDOW_STATE_TILED_RIGHT |
                          LIBDECOR_WINDOW_STATE_TILED_TOP | LIBDECOR_WINDOW_STATE_TILED_BOTTOM;
    return (windowState & fixedSize) == 0;
}

void frameConfigured(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
    libdecor_window_state windowState = LIBDECOR_WINDOW_STATE_NONE;
    if (!libdecor_configuration_get_window_state(configuration, &windowState)) {
        windowState = LIBDECOR_WINDOW_STATE_NONE;
    }
    int width = 0;
    int height = 0;
    // No size from the compositor (the first configure, or back from full screen): ours.
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) || width <= 0 || height <= 0) {
        width = wayland.floatingWidth;
        height = wayland.floatingHeight;
    }
    if (isFloating(windowState)) {
        wayland.floatingWidth = width;
        wayland.floatingHeight = height;
    }
    wayland.fullscreen = (windowState & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    // Focus and other state changes come as configures too; only a new size needs a new frame.
    bool resized = !wayland.configured || width != wayland.width || height != wayland.height;
    wayland.width = width;
    wayland.height = height;
    wayland.configured = true;
    if (resized) {
        wayland.resizePending = true;
        zyrInputFramebufferSize(width, height);
    }
}

// A frame drawn at one size must be swapped at that size: EGL takes the window's size at the
// swap, so a resize arriving while a frame waits for its swap is applied after it.
void applyResize() {
    if (wayland.resizePending && wayland.eglWindow != nullptr && !wayland.swapping) {
        wl_egl_window_resize(wayland.eglWindow, wayland.width, wayland.height, 0, 0);
        wayland.resizePending = false;
        // Mesa's software path takes the new size at the next drawing call; a frame with none
        // would be copied at the old size into the new buffer. Binding the surface anew makes
        // it take the size now.
        eglMakeCurrent(wayland.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglMakeCurrent(wayland.eglDisplay, wayland.eglSurface, wayland.eglSurface, wayland.context);
    }
}

void frameClosed(libdecor_frame*, void*) { zyrInputClose(); }

// The frame redrew its decorations, which show with the surface's next commit: commit it now,
// with the frame it shows already.
void frameCommitted(libdecor_frame*, void*) { wl_surface_commit(wayland.surface); }

void popupDismissed(libdecor_frame*, const char*, void*) {}

// ---- Reading and dispatching. Every wait has a limit or a descriptor that ends it.

void drainWake() {
    uint64_t count = 0;
    while (read(wayland.wakeFd, &count, sizeof count) == (ssize_t)sizeof count) {
    }
}

// Dispatches what has arrived, waiting up to timeoutMs (-1: until an event, a wake or a repeat).
void pump(int timeoutMs) {
    if (wayland.lost) {
        return;
    }
    wl_display* display = wayland.display;
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            loseConnection();
            return;
        }
        timeoutMs = 0; // something was delivered: no need to sleep
    }
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        loseConnection();
        return;
    }
    pollfd descriptors[3] = {
        {wl_display_get_fd(display), POLLIN, 0}, {wayland.wakeFd, POLLIN, 0}, {wayland.repeatFd, POLLIN, 0}};
    int ready = poll(descriptors, 3, timeoutMs);
    if (ready > 0 && (descriptors[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display) < 0) {
            loseConnection();
            return;
        }
    } else {
        wl_display_cancel_read(display);
    }
    if (ready > 0 && (descriptors[1].revents & POLLIN) != 0) {
        drainWake();
    }
    if (wl_display_dispatch_pending(display) < 0) {
        loseConnection();
        return;
    }
    if (ready > 0 && (descriptors[2].revents & POLLIN) != 0) {
        deliverRepeats();
    }
    applyResize();
}

int elapsedMs(const timespec& since) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int)((now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000);
}

void frameDone(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    if (callback == wayland.frameCallback) {
        wayland.frameCallback = nullptr;
    }
}

const wl_callback_listener frameListener = {frameDone};

// With vertical sync, waits for the compositor's go-ahead for the last frame, but never longer
// than kFrameWaitMs: a hidden or minimised surface gets none.
void waitForFrame() {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (wayland.frameCallback != nullptr && !wayland.lost) {
        int left = kFrameWaitMs - elapsedMs(start);
        if (left <= 0) {
            break;
        }
        pump(left);
    }
    if (wayland.frameCallback != nullptr) {
        wl_callback_destroy(wayland.frameCallback);
        wayland.frameCallback = nullptr;
    }
}

// ---- EGL.

const char* eglErrorName() {
    switch (eglGetError()) {
    case EGL_NOT_INITIALIZED:
        return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC:
        return "EGL_BAD_ALLOC";
    case EGL_BAD_CONFIG:
        return "EGL_BAD_CONFIG";
    case EGL_BAD_MATCH:
        return "EGL_BAD_MATCH";
    case EGL_BAD_DISPLAY:
        return "EGL_BAD_DISPLAY";
    case EGL_BAD_NATIVE_WINDOW:
        return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_SURFACE:
        return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
        return "EGL_CONTEXT_LOST";
    case EGL_BAD_PARAMETER:
        return "EGL_BAD_PARAMETER";
    case EGL_BAD_ATTRIBUTE:
        return "EGL_BAD_ATTRIBUTE";
    case EGL_SUCCESS:
        return "no reason given";
    default:
        return "an unknown EGL error";
    }
}

EGLint configValue(EGLConfig config, EGLint attribute) {
    EGLint value = 0;
    eglGetConfigAttrib(wayland.eglDisplay, config, attribute, &value);
    return value;
}

// EGL sorts deeper colour first, so its first pick can be 10 bits a channel (XRGB2101010), which
// the compositor shows a level off from the frame we read back, and composites on a slower
// path. Of the configurations it offers, the one with exactly 8 bits of red, green and blue wins;
// among those no alpha (the compositor need not blend an opaque window), then a depth of exactly
// 24. Without any 8-bit one, EGL's own first choice stays.
int bestConfig(const EGLConfig* configs, int count) {
    int best = 0;
    int bestScore = -1;
    for (int i = 0; i < count; i++) {
        bool eightBits = configValue(configs[i], EGL_RED_SIZE) == 8 && configValue(configs[i], EGL_GREEN_SIZE) == 8 &&
                         configValue(configs[i], EGL_BLUE_SIZE) == 8;
        if (!eightBits) {
            continue;
        }
        int score = (configValue(configs[i], EGL_ALPHA_SIZE) == 0 ? 2 : 0) +
                    (configValue(configs[i], EGL_DEPTH_SIZE) == 24 ? 1 : 0);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

bool startEgl(EGLConfig* config) {
    wayland.eglDisplay = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, wayland.display, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (wayland.eglDisplay == EGL_NO_DISPLAY) {
        failOpen("no EGL driver for the Wayland display: %s", eglErrorName());
        return false;
    }
    if (!eglInitialize(wayland.eglDisplay, &major, &minor)) {
        failOpen("cannot start EGL on the Wayland display: %s", eglErrorName());
        wayland.eglDisplay = EGL_NO_DISPLAY;
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        failOpen("EGL offers no desktop OpenGL: %s", eglErrorName());
        return false;
    }
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_NONE};
    EGLConfig candidates[kMostConfigs];
    EGLint count = 0;
    if (!eglChooseConfig(wayland.eglDisplay, wanted, candidates, kMostConfigs, &count) || count < 1) {
        failOpen("EGL has no double-buffered OpenGL configuration with a 24-bit depth buffer");
        return false;
    }
    *config = candidates[bestConfig(candidates, count)];
    // No profile asked for: the compatibility profile, which the fixed-function drawing needs.
    wayland.context = eglCreateContext(wayland.eglDisplay, *config, EGL_NO_CONTEXT, nullptr);
    if (wayland.context == EGL_NO_CONTEXT) {
        failOpen("cannot create the OpenGL context: %s", eglErrorName());
        return false;
    }
    return true;
}

// The user's cursor theme (XCURSOR_THEME, XCURSOR_SIZE), else the library's own arrow.
void loadArrow() {
    if (wayland.shm == nullptr) {
        return;
    }
    const char* sizeText = getenv("XCURSOR_SIZE");
    int size = sizeText != nullptr ? atoi(sizeText) : 0;
    wayland.cursorTheme = wl_cursor_theme_load(getenv("XCURSOR_THEME"), size > 0 ? size : 24, wayland.shm);
    wl_cursor* cursor =
        wayland.cursorTheme != nullptr ? wl_cursor_theme_get_cursor(wayland.cursorTheme, "left_ptr") : nullptr;
    if (cursor != nullptr && cursor->image_count > 0) {
        wayland.arrow = cursor->images[0];
        wayland.cursorSurface = wl_compositor_create_surface(wayland.compositor);
    }
}

const char* applicationId() { return program_invocation_short_name[0] != '\0' ? program_invocation_short_name : "zyr"; }

bool openSteps(int width, int height, ZyrTitle title) {
    wayland.display = wl_display_connect(nullptr);
    if (wayland.display == nullptr) {
        const char* name = getenv("WAYLAND_DISPLAY");
        failOpen("cannot connect to the Wayland compositor %s: %s",
                 name != nullptr && name[0] != '\0' ? name : "wayland-0", strerror(errno));
        return false;
    }
    wayland.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    wayland.repeatFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    wayland.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (wayland.wakeFd < 0 || wayland.repeatFd < 0 || wayland.xkb == nullptr) {
        failOpen("cannot set up the Wayland event loop: %s", strerror(errno));
        return false;
    }
    wayland.registry = wl_display_get_registry(wayland.display);
    wl_registry_add_listener(wayland.registry, &registryListener, nullptr);
    // The first round trip lists the globals, the second the seat's devices and the keymap.
    if (wl_display_roundtrip(wayland.display) < 0 || wl_display_roundtrip(wayland.display) < 0) {
        failOpen("the Wayland compositor broke the connection: %s", strerror(wl_display_get_error(wayland.display)));
        return false;
    }
    if (wayland.compositor == nullptr || !wayland.offersWmBase) {
        failOpen("the Wayland compositor offers no %s",
                 wayland.compositor == nullptr ? "wl_compositor" : "xdg_wm_base");
        return false;
    }
    loadArrow();
    EGLConfig config = nullptr;
    if (!startEgl(&config)) {
        return false;
    }
    wayland.surface = wl_compositor_create_surface(wayland.compositor);
    wayland.decorInterface.error = decorFailed;
    wayland.decor = libdecor_new(wayland.display, &wayland.decorInterface);
    wayland.frameInterface.configure = frameConfigured;
    wayland.frameInterface.close = frameClosed;
    wayland.frameInterface.commit = frameCommitted;
    wayland.frameInterface.dismiss_popup = popupDismissed;
    wayland.frame = wayland.decor != nullptr
                        ? libdecor_decorate(wayland.decor, wayland.surface, &wayland.frameInterface, nullptr)
                        : nullptr;
    if (wayland.frame == nullptr) {
        failOpen("cannot make the window's frame");
        return false;
    }
    wayland.floatingWidth = width;
    wayland.floatingHeight = height;
    libdecor_frame_set_app_id(wayland.frame, applicationId());
    libdecor_frame_set_title(wayland.frame, title.utf8);
    libdecor_frame_map(wayland.frame);
    // Nothing may be drawn before the compositor's first configure.
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!wayland.configured && !wayland.lost) {
        int left = kConfigureWaitMs - elapsedMs(start);
        if (left <= 0) {
            failOpen("the Wayland compositor did not configure the window");
            return false;
        }
        pump(left);
    }
    if (wayland.lost) {
        if (wayland.openFailure[0] == '\0') {
            failOpen("the Wayland compositor broke the connection: %s",
                     strerror(wl_display_get_error(wayland.display)));
        }
        return false;
    }
    wayland.eglWindow = wl_egl_window_create(wayland.surface, wayland.width, wayland.height);
    wayland.eglSurface =
        wayland.eglWindow != nullptr
            ? eglCreateWindowSurface(wayland.eglDisplay, config, (EGLNativeWindowType)wayland.eglWindow, nullptr)
            : EGL_NO_SURFACE;
    if (wayland.eglSurface == EGL_NO_SURFACE ||
        !eglMakeCurrent(wayland.eglDisplay, wayland.eglSurface, wayland.eglSurface, wayland.context)) {
        failOpen("cannot draw to the Wayland window: %s", eglErrorName());
        return false;
    }
    // EGL never waits for the compositor; the frame callbacks pace the swaps instead.
    eglSwapInterval(wayland.eglDisplay, 0);
    return true;
}

int openWindow(int width, int height, ZyrTitle title) { return zyrWaylandOpen(width, height, title, 0); }

void closeFd(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

void closeWindow() {
    if (wayland.frameCallback != nullptr) {
        wl_callback_destroy(wayland.frameCallback);
    }
    if (wayland.eglDisplay != EGL_NO_DISPLAY) {
        eglMakeCurrent(wayland.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (wayland.eglSurface != EGL_NO_SURFACE) {
            eglDestroySurface(wayland.eglDisplay, wayland.eglSurface);
        }
        if (wayland.context != EGL_NO_CONTEXT) {
            eglDestroyContext(wayland.eglDisplay, wayland.context);
        }
        eglTerminate(wayland.eglDisplay);
    }
    if (wayland.eglWindow != nullptr) {
        wl_egl_window_destroy(wayland.eglWindow);
    }
    if (wayland.frame != nullptr) {
        libdecor_frame_unref(wayland.frame);
    }
    if (wayland.decor != nullptr) {
        libdecor_unref(wayland.decor);
    }
    if (wayland.surface != nullptr) {
        wl_surface_destroy(wayland.surface);
    }
    if (wayland.cursorSurface != nullptr) {
        wl_surface_destroy(wayland.cursorSurface);
    }
    if (wayland.cursorTheme != nullptr) {
        wl_cursor_theme_destroy(wayland.cursorTheme);
    }
    if (wayland.shm != nullptr) {
        wl_shm_destroy(wayland.shm);
    }
    if (wayland.keyboard != nullptr) {
        wl_keyboard_destroy(wayland.keyboard);
    }
    if (wayland.pointer != nullptr) {
        wl_pointer_destroy(wayland.pointer);
    }
    if (wayland.seat != nullptr) {
        wl_seat_destroy(wayland.seat);
    }
    if (wayland.compositor != nullptr) {
        wl_compositor_destroy(wayland.compositor);
    }
    if (wayland.registry != nullptr) {
        wl_registry_destroy(wayland.registry);
    }
    xkb_state_unref(wayland.keyState);
    xkb_keymap_unref(wayland.keymap);
    xkb_context_unref(wayland.xkb);
    if (wayland.display != nullptr) {
        wl_display_flush(wayland.display);
        wl_display_disconnect(wayland.display);
    }
    closeFd(wayland.wakeFd);
    closeFd(wayland.repeatFd);
    wayland = {};
}

void setTitle(ZyrTitle title) { libdecor_frame_set_title(wayland.frame, title.utf8); }
void setSwapInterval(int interval) { wayland.swapInterval = interval; }

void framebufferSize(int* width, int* height) {
    *width = wayland.width;
    *height = wayland.height;
}

void pollEvents() { pump(0); }
void waitEvents() { pump(-1); }

void wake() {
    uint64_t one = 1;
    if (write(wayland.wakeFd, &one, sizeof one) < 0) {
        // The counter is full, so a wake is already waiting.
    }
}

void swapBuffers() {
    if (wayland.lost) {
        return;
    }
    if (wayland.swapInterval > 0) {
        wayland.swapping = true;
        waitForFrame();
        wayland.swapping = false;
        if (wayland.lost) {
            return;
        }
        wayland.frameCallback = wl_surface_frame(wayland.surface);
        wl_callback_add_listener(wayland.frameCallback, &frameListener, nullptr);
    }
    bool shown = eglSwapBuffers(wayland.eglDisplay, wayland.eglSurface);
    applyResize();
    if (!shown) {
        if (wl_display_get_error(wayland.display) != 0) {
            loseConnection();
        } else {
            char cause[120];
            snprintf(cause, sizeof cause, "cannot show the frame: %s", eglErrorName());
            zyrInputWindowLost(cause);
        }
    }
}

void toggleFullscreen() {
    if (wayland.fullscreen) {
        libdecor_frame_unset_fullscreen(wayland.frame);
    } else {
        libdecor_frame_set_fullscreen(wayland.frame, nullptr);
    }
}

} // namespace

int zyrWaylandOpen(int width, int height, ZyrTitle title, int quiet) {
    if (wayland.display != nullptr) {
        fprintf(stderr, "zyr: the Wayland window is open already\n");
        return 0;
    }
    wayland = {};
    wayland.quiet = quiet != 0;
    wayland.opening = true;
    bool opened = openSteps(width, height, title);
    wayland.opening = false;
    if (!opened) {
        closeWindow();
        return 0;
    }
    return 1;
}

int zyrWaylandMinimize(void) {
    if (wayland.frame == nullptr) {
        return 0;
    }
    libdecor_frame_set_minimized(wayland.frame);
    wl_display_flush(wayland.display);
    return 1;
}

const ZyrPlatform zyrWaylandPlatform = {"wayland",       openWindow, closeWindow, setTitle, setSwapInterval,
                                        framebufferSize, pollEvents, waitEvents,  wake,     swapBuffers,
                                        toggleFullscreen};
