// The Wayland platform's input: the seat and its devices, the keyboard with its keymap and our own
// key repeat, the pointer over our surface with its arrow, and the wheel.
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "wayland_keys.h"
#include "wayland_pointer.h"
#include "wayland_state.h"

namespace {

const uint64_t kMostRepeatsAtOnce = 8;

// The horizontal wheel's motion in the pointer frame under way.
struct HorizontalWheel {
    bool hasSteps = false;
    int steps = 0;
    double distance = 0.0;
};
HorizontalWheel horizontalWheel;

bool modifierActive(const char* name) {
    return zyrWayland.keyState != nullptr &&
           xkb_state_mod_name_is_active(zyrWayland.keyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

int heldFlags() {
    return zyrWaylandFlags(zyrWayland.heldButtons, modifierActive(XKB_MOD_NAME_SHIFT),
                           modifierActive(XKB_MOD_NAME_CTRL), modifierActive(XKB_MOD_NAME_ALT)) |
           (zyrWayland.heldButtons & (ZYR_MOD_BACK | ZYR_MOD_FORWARD));
}

// ---- Key repeat, from a timer of our own: the compositor sends one press and one release.

void setRepeatTimer(int delayMs, int intervalMs) {
    itimerspec timer = {};
    timer.it_value.tv_sec = delayMs / 1000;
    timer.it_value.tv_nsec = (long)(delayMs % 1000) * 1000000L;
    timer.it_interval.tv_sec = intervalMs / 1000;
    timer.it_interval.tv_nsec = (long)(intervalMs % 1000) * 1000000L;
    timerfd_settime(zyrWayland.repeatFd, 0, &timer, nullptr);
}

void stopRepeat() {
    if (zyrWayland.repeating) {
        zyrWayland.repeating = false;
        setRepeatTimer(0, 0);
    }
}

void startRepeat(uint32_t key, int code) {
    stopRepeat();
    if (zyrWayland.repeatRate <= 0 || !xkb_keymap_key_repeats(zyrWayland.keymap, key + 8)) {
        return;
    }
    zyrWayland.repeating = true;
    zyrWayland.repeatKey = key;
    zyrWayland.repeatCode = code;
    int interval = 1000 / zyrWayland.repeatRate;
    setRepeatTimer(zyrWayland.repeatDelay > 0 ? zyrWayland.repeatDelay : 1, interval > 0 ? interval : 1);
}

} // namespace

void zyrWaylandDeliverRepeats() {
    uint64_t expirations = 0;
    if (read(zyrWayland.repeatFd, &expirations, sizeof expirations) != (ssize_t)sizeof expirations) {
        return;
    }
    // A loop that was busy for a while gets a few repeats, not a burst.
    for (uint64_t i = 0; i < expirations && i < kMostRepeatsAtOnce && zyrWayland.repeating; i++) {
        zyrInputKey(zyrWayland.repeatCode, ZYR_EVENT_DOWN);
    }
}

namespace {

// ---- Keyboard.

int keyCode(uint32_t key) { return zyrWaylandKeyCode(zyrWayland.keymap, zyrWayland.keyState, key); }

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
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(zyrWayland.xkb, (const char*)text, strnlen((const char*)text, size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    xkb_state* state = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return;
    }
    stopRepeat();
    xkb_state_unref(zyrWayland.keyState);
    xkb_keymap_unref(zyrWayland.keymap);
    zyrWayland.keymap = keymap;
    zyrWayland.keyState = state;
}

void keyboardEntered(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void keyboardLeft(void*, wl_keyboard*, uint32_t, wl_surface*) { stopRepeat(); }

void keyChanged(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t keyState) {
    int code = keyCode(key);
    if (keyState == WL_KEYBOARD_KEY_STATE_PRESSED) {
        zyrInputKey(code, ZYR_EVENT_DOWN);
        if (zyrWayland.keymap != nullptr) {
            startRepeat(key, code);
        }
        return;
    }
    if (zyrWayland.repeating && key == zyrWayland.repeatKey) {
        stopRepeat();
    }
    zyrInputKey(code, ZYR_EVENT_UP);
}

void modifiersChanged(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                      uint32_t group) {
    if (zyrWayland.keyState != nullptr) {
        xkb_state_update_mask(zyrWayland.keyState, depressed, latched, locked, 0, 0, group);
    }
}

void repeatInfoArrived(void*, wl_keyboard*, int32_t rate, int32_t delay) {
    zyrWayland.repeatRate = rate;
    zyrWayland.repeatDelay = delay;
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
    if (zyrWayland.arrow == nullptr) {
        return;
    }
    wl_buffer* buffer = wl_cursor_image_get_buffer(zyrWayland.arrow);
    if (buffer == nullptr) {
        return;
    }
    wl_pointer_set_cursor(pointer, serial, zyrWayland.cursorSurface, (int32_t)zyrWayland.arrow->hotspot_x,
                          (int32_t)zyrWayland.arrow->hotspot_y);
    wl_surface_attach(zyrWayland.cursorSurface, buffer, 0, 0);
    wl_surface_damage(zyrWayland.cursorSurface, 0, 0, (int32_t)zyrWayland.arrow->width,
                      (int32_t)zyrWayland.arrow->height);
    wl_surface_commit(zyrWayland.cursorSurface);
}

void pointerEntered(void*, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    zyrWayland.pointerInside = surface != nullptr && surface == zyrWayland.surface;
    if (!zyrWayland.pointerInside) {
        return;
    }
    showArrow(pointer, serial);
    zyrWayland.pointerX = (int)floor(wl_fixed_to_double(x));
    zyrWayland.pointerY = (int)floor(wl_fixed_to_double(y));
    zyrInputMove(zyrWayland.pointerX, zyrWayland.pointerY, heldFlags());
}

void pointerLeft(void*, wl_pointer*, uint32_t, wl_surface* surface) {
    if (surface == zyrWayland.surface) {
        zyrWayland.pointerInside = false;
        zyrWayland.heldButtons = 0; // a release outside our surface is never sent to us
    }
}

void pointerMoved(void*, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (!zyrWayland.pointerInside) {
        return;
    }
    zyrWayland.pointerX = (int)floor(wl_fixed_to_double(x));
    zyrWayland.pointerY = (int)floor(wl_fixed_to_double(y));
    zyrInputMove(zyrWayland.pointerX, zyrWayland.pointerY, heldFlags());
}

// The flags say what is held after the event, as on X11: a press includes its button.
void buttonChanged(void*, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t buttonState) {
    if (!zyrWayland.pointerInside) {
        return;
    }
    int pressed = buttonState == WL_POINTER_BUTTON_STATE_PRESSED;
    zyrWayland.heldButtons = zyrWaylandHeldAfter(zyrWayland.heldButtons, button, pressed);
    zyrWayland.heldButtons = zyrWaylandSideHeldAfter(zyrWayland.heldButtons, button, pressed);
    zyrInputButton(zyrWayland.pointerX, zyrWayland.pointerY, pressed ? ZYR_EVENT_DOWN : ZYR_EVENT_UP, heldFlags());
}

void deliverWheel() {
    bool moved = zyrWayland.wheelHasSteps || zyrWayland.wheelDistance != 0.0;
    if (moved && zyrWayland.pointerInside) {
        double offset =
            zyrWaylandWheelOffset(zyrWayland.wheelHasSteps, zyrWayland.wheelSteps, zyrWayland.wheelDistance);
        zyrInputScroll(zyrWayland.pointerX, zyrWayland.pointerY, offset, heldFlags());
    }
    zyrWayland.wheelHasSteps = false;
    zyrWayland.wheelSteps = 0;
    zyrWayland.wheelDistance = 0.0;
    // Wayland's right is positive already: the vertical rule's sign undone.
    HorizontalWheel& sideways = horizontalWheel;
    if ((sideways.hasSteps || sideways.distance != 0.0) && zyrWayland.pointerInside) {
        double offset = -zyrWaylandWheelOffset(sideways.hasSteps, sideways.steps, sideways.distance);
        zyrInputHScroll(zyrWayland.pointerX, zyrWayland.pointerY, offset, heldFlags());
    }
    sideways = {};
}

void axisMoved(void*, wl_pointer* pointer, uint32_t, uint32_t axis, wl_fixed_t value) {
    if (axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL) {
        horizontalWheel.distance += wl_fixed_to_double(value);
    } else {
        zyrWayland.wheelDistance += wl_fixed_to_double(value);
    }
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
        zyrWayland.wheelHasSteps = true;
        zyrWayland.wheelSteps += steps;
    } else if (axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL) {
        horizontalWheel.hasSteps = true;
        horizontalWheel.steps += steps;
    }
}

void axisValue120(void*, wl_pointer*, uint32_t, int32_t) {} // only for version 8, not bound

const wl_pointer_listener pointerListener = {pointerEntered, pointerLeft, pointerMoved, buttonChanged, axisMoved,
                                             pointerFrame,   axisSource,  axisStopped,  axisStepped,   axisValue120};

// ---- Seat.

void seatCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
    bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (hasKeyboard && zyrWayland.keyboard == nullptr) {
        zyrWayland.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(zyrWayland.keyboard, &keyboardListener, nullptr);
    } else if (!hasKeyboard && zyrWayland.keyboard != nullptr) {
        stopRepeat();
        wl_keyboard_destroy(zyrWayland.keyboard);
        zyrWayland.keyboard = nullptr;
    }
    if (hasPointer && zyrWayland.pointer == nullptr) {
        zyrWayland.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(zyrWayland.pointer, &pointerListener, nullptr);
    } else if (!hasPointer && zyrWayland.pointer != nullptr) {
        wl_pointer_destroy(zyrWayland.pointer);
        zyrWayland.pointer = nullptr;
        zyrWayland.pointerInside = false;
    }
}

void seatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {seatCapabilities, seatName};

} // namespace

void zyrWaylandBindSeat(wl_registry* registry, uint32_t name, uint32_t version) {
    // Version 5 brings the pointer's frame and wheel steps.
    zyrWayland.seatVersion = version < 5 ? version : 5;
    zyrWayland.seat = (wl_seat*)wl_registry_bind(registry, name, &wl_seat_interface, zyrWayland.seatVersion);
    wl_seat_add_listener(zyrWayland.seat, &seatListener, nullptr);
}

// The user's cursor theme (XCURSOR_THEME, XCURSOR_SIZE), else the library's own arrow.
void zyrWaylandLoadArrow() {
    if (zyrWayland.shm == nullptr) {
        return;
    }
    const char* sizeText = getenv("XCURSOR_SIZE");
    int size = sizeText != nullptr ? atoi(sizeText) : 0;
    zyrWayland.cursorTheme = wl_cursor_theme_load(getenv("XCURSOR_THEME"), size > 0 ? size : 24, zyrWayland.shm);
    wl_cursor* cursor =
        zyrWayland.cursorTheme != nullptr ? wl_cursor_theme_get_cursor(zyrWayland.cursorTheme, "left_ptr") : nullptr;
    if (cursor != nullptr && cursor->image_count > 0) {
        zyrWayland.arrow = cursor->images[0];
        zyrWayland.cursorSurface = wl_compositor_create_surface(zyrWayland.compositor);
    }
}

void zyrWaylandReleaseInput() {
    if (zyrWayland.cursorSurface != nullptr) {
        wl_surface_destroy(zyrWayland.cursorSurface);
    }
    if (zyrWayland.cursorTheme != nullptr) {
        wl_cursor_theme_destroy(zyrWayland.cursorTheme);
    }
    if (zyrWayland.keyboard != nullptr) {
        wl_keyboard_destroy(zyrWayland.keyboard);
    }
    if (zyrWayland.pointer != nullptr) {
        wl_pointer_destroy(zyrWayland.pointer);
    }
    if (zyrWayland.seat != nullptr) {
        wl_seat_destroy(zyrWayland.seat);
    }
    xkb_state_unref(zyrWayland.keyState);
    xkb_keymap_unref(zyrWayland.keymap);
    xkb_context_unref(zyrWayland.xkb);
}
