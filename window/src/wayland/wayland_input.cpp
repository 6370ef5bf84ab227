// The Wayland platform's input: the seat and its devices, the keyboard with its keymap and our own
// key repeat, the pointer over our surface with its arrow, and the wheel.
#include <errno.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "wayland_keys.h"
#include "wayland_pointer.h"
#include "wayland_state.h"
#include "core/zyr_keys.h"

namespace {

// Turns the seat's events into calls of the zyrInput functions, with this one record holding
// everything in between. The seat's capabilities create and drop the keyboard and the pointer,
// whose listeners get the record's address as their data. The keymap and the modifier events keep
// the xkb state up to date; key presses take their codes and text from it, and pointer events
// their modifier flags. A pressed key also arms a timer descriptor, and its expirations become
// further presses once zyrWaylandDeliverRepeats reads them. zyrWaylandStartInput has to run before
// the seat is bound, since it resets the record and makes the xkb context the keymap is built
// with.
ZyrWaylandSeat seat;

const uint64_t kMostRepeatsAtOnce = 8;
const uint32_t kSeatVersion = 5; // the pointer's frame and wheel steps

// Effective means held, latched or locked. xkbcommon answers -1 for a modifier the keymap does not
// have, so only a value above 0 counts; before the first keymap no modifier is active.
bool modifierActive(const ZyrWaylandSeat* from, const char* name) {
    return from->keyState != nullptr &&
           xkb_state_mod_name_is_active(from->keyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
}

int heldFlags(const ZyrWaylandSeat* from) {
    return zyrWaylandFlags(from->heldButtons, modifierActive(from, XKB_MOD_NAME_SHIFT),
                           modifierActive(from, XKB_MOD_NAME_CTRL), modifierActive(from, XKB_MOD_NAME_ALT)) |
           (from->heldButtons & (ZYR_MOD_BACK | ZYR_MOD_FORWARD));
}

// ---- Key repeat, from a timer of our own.

void setRepeatTimer(ZyrWaylandSeat* to, int delayMs, int intervalMs) {
    itimerspec timer = {};
    // The nanoseconds must stay below one second or the kernel refuses the timer, hence the split:
    // 1500 ms becomes 1 s and 500000000 ns.
    timer.it_value.tv_sec = delayMs / 1000;
    timer.it_value.tv_nsec = (long)(delayMs % 1000) * 1000000L;
    timer.it_interval.tv_sec = intervalMs / 1000;
    timer.it_interval.tv_nsec = (long)(intervalMs % 1000) * 1000000L;
    timerfd_settime(to->repeatFd, 0, &timer, nullptr);
}

// A first expiry of zero disarms the timer. Setting it also clears expirations not read yet, so a
// key let go leaves no late repeat behind.
void stopRepeat(ZyrWaylandSeat* of) {
    if (of->repeating) {
        of->repeating = false;
        setRepeatTimer(of, 0, 0);
    }
}

// The latest press takes the repeat over, even if its own key does not repeat: pressing Shift
// while a letter repeats ends the letter's repeat. The keymap must be there, which keyChanged
// checks before it calls.
void startRepeat(ZyrWaylandSeat* of, uint32_t key, ZyrKey code, uint32_t text) {
    stopRepeat(of);
    if (of->repeatRate <= 0 || !xkb_keymap_key_repeats(of->keymap, key + 8)) {
        return;
    }
    of->repeating = true;
    // The code and text are kept as they were at the press, so a repeat sends the same ones even
    // if the modifiers change meanwhile.
    of->repeatKey = key;
    of->repeatCode = code;
    of->repeatText = text;
    // The rate is in keys a second: 25 gives 40 ms. A rate above 1000 divides to 0, and an
    // interval of 0 would fire just once, so it is raised to 1 ms; a delay of 0 would disarm the
    // timer and is raised likewise.
    int interval = 1000 / of->repeatRate;
    setRepeatTimer(of, of->repeatDelay > 0 ? of->repeatDelay : 1, interval > 0 ? interval : 1);
}

// ---- Keyboard.

void keymapArrived(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    ZyrWaylandSeat* to = (ZyrWaylandSeat*)data;
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        // The descriptor is ours once the event arrives, so each way out has to close it.
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives its descriptor.
    close(fd);
    if (text == MAP_FAILED) {
        return;
    }
    // The size may count a closing zero byte, which is not part of the text; strnlen leaves it out
    // and still stays within the mapping when there is none.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(to->xkb, (const char*)text, strnlen((const char*)text, size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    xkb_state* state = keymap != nullptr ? xkb_state_new(keymap) : nullptr;
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return;
    }
    // The old keymap goes only once the new one and its state both exist, so a keymap that fails
    // to compile leaves the former in use. The two are replaced together: keyChanged tests the
    // keymap alone and then relies on the state.
    stopRepeat(to);
    xkb_state_unref(to->keyState);
    xkb_keymap_unref(to->keymap);
    to->keymap = keymap;
    to->keyState = state;
    zyrWaylandKeyTableBuild(&to->keyTable, keymap, state);
}

// The keyboard's focus is the window's: the seat gives it to one surface at a time.
void keyboardEntered(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) { zyrInputFocus(1); }
// The release of a key still held goes elsewhere after this, so the repeat must end here. A
// half-typed compose sequence is dropped too, or it would combine with the first key typed on
// return.
void keyboardLeft(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    stopRepeat(of);
    if (of->compose != nullptr) {
        xkb_compose_state_reset(of->compose);
    }
    zyrInputFocus(0);
}

// What a pressed key types, a dead key or compose sequence applied: 0 while one is under way, when
// it is cancelled, or for a key that types nothing.
uint32_t typed(ZyrWaylandSeat* from, uint32_t key) {
    // Wayland sends evdev key codes, and xkb's are 8 higher: evdev 30 is xkb 38.
    xkb_keycode_t keycode = key + 8;
    if (from->compose != nullptr) {
        xkb_compose_state_feed(from->compose, xkb_state_key_get_one_sym(from->keyState, keycode));
        switch (xkb_compose_state_get_status(from->compose)) {
        case XKB_COMPOSE_COMPOSING:
            return 0;
        case XKB_COMPOSE_COMPOSED: {
            xkb_keysym_t composed = xkb_compose_state_get_one_sym(from->compose);
            // The feed ignores modifier keys and leaves the status as it was. Without the reset, a
            // Shift pressed after a composed é would find the status still composed and type the é
            // again.
            xkb_compose_state_reset(from->compose);
            return xkb_keysym_to_utf32(composed);
        }
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(from->compose);
            return 0;
        case XKB_COMPOSE_NOTHING:
            break;
        }
    }
    return xkb_state_key_get_utf32(from->keyState, keycode);
}

void keyChanged(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t keyState) {
    ZyrWaylandSeat* from = (ZyrWaylandSeat*)data;
    ZyrKey code = zyrWaylandKey(&from->keyTable, from->keymap, from->keyState, key);
    if (keyState == WL_KEYBOARD_KEY_STATE_PRESSED) {
        zyrInputKey(code.code, code.place, ZYR_EVENT_DOWN);
        // Before a keymap has arrived the key itself is still reported, but without text or
        // repeat.
        if (from->keymap != nullptr) {
            uint32_t text = typed(from, key);
            zyrInputText(text);
            startRepeat(from, key, code, text);
        }
        return;
    }
    // Only the repeating key's own release ends the repeat: with A held, then B pressed and A let
    // go, B goes on repeating.
    if (from->repeating && key == from->repeatKey) {
        stopRepeat(from);
    }
    zyrInputKey(code.code, code.place, ZYR_EVENT_UP);
}

void modifiersChanged(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                      uint32_t group) {
    ZyrWaylandSeat* to = (ZyrWaylandSeat*)data;
    if (to->keyState != nullptr) {
        // The compositor tracks the modifiers and the state takes over its masks whole, so key
        // events do not update it themselves. The group goes in as the locked layout, the last
        // argument.
        xkb_state_update_mask(to->keyState, depressed, latched, locked, 0, 0, group);
    }
}

void repeatInfoArrived(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    ZyrWaylandSeat* to = (ZyrWaylandSeat*)data;
    to->repeatRate = rate;
    to->repeatDelay = delay;
    // Other values take effect at the next press that repeats; a rate of 0 turns repeating off and
    // ends a running one at once.
    if (rate <= 0) {
        stopRepeat(to);
    }
}

const wl_keyboard_listener keyboardListener = {keymapArrived, keyboardEntered,  keyboardLeft,
                                               keyChanged,    modifiersChanged, repeatInfoArrived};

// ---- Pointer.

// Over our surface the pointer shows an arrow; otherwise it would keep whatever shape the frame's
// edges gave it last.
void showArrow(const ZyrWaylandSeat* of, wl_pointer* pointer, uint32_t serial) {
    if (of->arrow == nullptr) {
        return;
    }
    // The buffer belongs to the cursor theme and must not be destroyed here.
    wl_buffer* buffer = wl_cursor_image_get_buffer(of->arrow);
    if (buffer == nullptr) {
        return;
    }
    // The compositor heeds the request only with the serial of the pointer's latest enter, which
    // is why the arrow is set from pointerEntered.
    wl_pointer_set_cursor(pointer, serial, of->cursorSurface, (int32_t)of->arrow->hotspot_x,
                          (int32_t)of->arrow->hotspot_y);
    wl_surface_attach(of->cursorSurface, buffer, 0, 0);
    wl_surface_damage(of->cursorSurface, 0, 0, (int32_t)of->arrow->width, (int32_t)of->arrow->height);
    wl_surface_commit(of->cursorSurface);
}

void movePointer(ZyrWaylandSeat* of, wl_fixed_t x, wl_fixed_t y) {
    // Rounding down keeps the pixels even across zero: 12.75 gives 12 and -0.5 gives -1, where a
    // plain cast would give 0. The position is stored because button and wheel events carry none
    // of their own.
    of->pointerX = (int)floor(wl_fixed_to_double(x));
    of->pointerY = (int)floor(wl_fixed_to_double(y));
    zyrInputMove(of->pointerX, of->pointerY, heldFlags(of));
}

void pointerEntered(void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    // One pointer serves all of the client's surfaces, the window frame's edges among them, so the
    // handlers for motion, buttons and the wheel go by this flag.
    of->pointerInside = surface != nullptr && surface == of->window;
    if (of->pointerInside) {
        showArrow(of, pointer, serial);
        movePointer(of, x, y);
    }
}

void pointerLeft(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    if (surface == of->window) {
        of->pointerInside = false;
        of->heldButtons = 0; // a release outside our surface is never sent to us
    }
}

void pointerMoved(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    if (of->pointerInside) {
        movePointer(of, x, y);
    }
}

// The flags say what is held after the event, as on X11: a press includes its button.
void buttonChanged(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t buttonState) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    if (!of->pointerInside) {
        return;
    }
    int pressed = buttonState == WL_POINTER_BUTTON_STATE_PRESSED;
    of->heldButtons = zyrWaylandHeldAfter(of->heldButtons, button, pressed);
    of->heldButtons = zyrWaylandSideHeldAfter(of->heldButtons, button, pressed);
    zyrInputButton(of->pointerX, of->pointerY, pressed ? ZYR_EVENT_DOWN : ZYR_EVENT_UP, heldFlags(of));
}

void deliverWheel(ZyrWaylandSeat* of) {
    // A wheel notch can bring both steps and a distance, so both go to zyrWaylandWheelOffset
    // together with the flag that says whether steps came.
    bool moved = of->wheelHasSteps || of->wheelDistance != 0.0;
    if (moved && of->pointerInside) {
        double offset = zyrWaylandWheelOffset(of->wheelHasSteps, of->wheelSteps, of->wheelDistance);
        zyrInputScroll(of->pointerX, of->pointerY, offset, heldFlags(of));
    }
    // The sums are cleared even when the pointer is outside and nothing was sent, or that
    // scrolling would be added to the next one over the window.
    of->wheelHasSteps = false;
    of->wheelSteps = 0;
    of->wheelDistance = 0.0;
    // Wayland's right is positive already: the vertical rule's sign undone.
    if ((of->hwheelHasSteps || of->hwheelDistance != 0.0) && of->pointerInside) {
        double offset = -zyrWaylandWheelOffset(of->hwheelHasSteps, of->hwheelSteps, of->hwheelDistance);
        zyrInputHScroll(of->pointerX, of->pointerY, offset, heldFlags(of));
    }
    of->hwheelHasSteps = false;
    of->hwheelSteps = 0;
    of->hwheelDistance = 0.0;
}

void axisMoved(void* data, wl_pointer* pointer, uint32_t, uint32_t axis, wl_fixed_t value) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    if (axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL) {
        // Added up rather than sent, since one frame may hold several axis events.
        of->hwheelDistance += wl_fixed_to_double(value);
    } else {
        of->wheelDistance += wl_fixed_to_double(value);
    }
    // Before version 5 no frame event gathers an axis event with its steps.
    if (wl_pointer_get_version(pointer) < WL_POINTER_FRAME_SINCE_VERSION) {
        deliverWheel(of);
    }
}

void pointerFrame(void* data, wl_pointer*) { deliverWheel((ZyrWaylandSeat*)data); }
// These stay although they do nothing: libwayland aborts when an event arrives for which the
// listener has no function.
void axisSource(void*, wl_pointer*, uint32_t) {}
void axisStopped(void*, wl_pointer*, uint32_t, uint32_t) {}

void axisStepped(void* data, wl_pointer*, uint32_t axis, int32_t steps) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    if (axis == WL_POINTER_AXIS_VERTICAL_SCROLL) {
        of->wheelHasSteps = true;
        of->wheelSteps += steps;
    } else if (axis == WL_POINTER_AXIS_HORIZONTAL_SCROLL) {
        of->hwheelHasSteps = true;
        of->hwheelSteps += steps;
    }
}

void axisValue120(void*, wl_pointer*, uint32_t, int32_t) {} // only for version 8, not bound

const wl_pointer_listener pointerListener = {pointerEntered, pointerLeft, pointerMoved, buttonChanged, axisMoved,
                                             pointerFrame,   axisSource,  axisStopped,  axisStepped,   axisValue120};

// ---- Seat.

void seatCapabilities(void* data, wl_seat* wlSeat, uint32_t capabilities) {
    ZyrWaylandSeat* of = (ZyrWaylandSeat*)data;
    bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    // The event comes again whenever a device is added or removed, so the null checks keep an
    // existing device from being made twice.
    if (hasKeyboard && of->keyboard == nullptr) {
        of->keyboard = wl_seat_get_keyboard(wlSeat);
        wl_keyboard_add_listener(of->keyboard, &keyboardListener, of);
    } else if (!hasKeyboard && of->keyboard != nullptr) {
        stopRepeat(of);
        wl_keyboard_destroy(of->keyboard);
        of->keyboard = nullptr;
        zyrInputFocus(0); // no keyboard, no focus: its leave never comes
    }
    if (hasPointer && of->pointer == nullptr) {
        of->pointer = wl_seat_get_pointer(wlSeat);
        wl_pointer_add_listener(of->pointer, &pointerListener, of);
    } else if (!hasPointer && of->pointer != nullptr) {
        wl_pointer_destroy(of->pointer);
        of->pointer = nullptr;
        of->pointerInside = false;
    }
}

void seatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {seatCapabilities, seatName};

// The compose table of the locale the program runs in, as the C library names it; none when the
// locale has no table (text then comes without dead keys and compose sequences).
xkb_compose_state* composeState(xkb_context* context) {
    // The C library's own order of precedence. An empty variable counts as unset: with LC_ALL
    // empty and LANG=de_DE.UTF-8, and no LC_CTYPE, the locale is LANG's.
    static const char* const kLocaleVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    const char* locale = "C";
    for (const char* name : kLocaleVariables) {
        const char* value = getenv(name);
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    xkb_compose_table* table = xkb_compose_table_new_from_locale(context, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
    xkb_compose_state* state = table != nullptr ? xkb_compose_state_new(table, XKB_COMPOSE_STATE_NO_FLAGS) : nullptr;
    xkb_compose_table_unref(table); // the state holds it
    return state;
}

} // namespace

bool zyrWaylandStartInput() {
    seat = {};
    // Each cause is read where it happens: a later call may change errno.
    seat.repeatFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (seat.repeatFd < 0) {
        zyrWaylandFailOpen("cannot set up the key repeat: %s", strerror(errno));
        return false;
    }
    // Cleared first, so that an old error is not reported as the cause when xkbcommon sets none.
    errno = 0;
    seat.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (seat.xkb == nullptr) {
        zyrWaylandFailOpen("cannot set up the keyboard's context: %s",
                           errno != 0 ? strerror(errno) : "xkbcommon gave no reason");
        return false;
    }
    seat.compose = composeState(seat.xkb);
    return true;
}

void zyrWaylandBindSeat(wl_registry* registry, uint32_t name, uint32_t version) {
    seat.seat =
        (wl_seat*)wl_registry_bind(registry, name, &wl_seat_interface, zyrWaylandLowerVersion(version, kSeatVersion));
    wl_seat_add_listener(seat.seat, &seatListener, &seat);
}

bool zyrWaylandHasSeat() { return seat.seat != nullptr; }

// The user's cursor theme (XCURSOR_THEME, XCURSOR_SIZE), else the library's own arrow.
void zyrWaylandLoadArrow() {
    const ZyrWaylandConnection& connection = zyrWaylandConnection();
    // The theme keeps its images in shared memory; without it the arrow stays unset and showArrow
    // does nothing.
    if (connection.shm == nullptr) {
        return;
    }
    const char* sizeText = getenv("XCURSOR_SIZE");
    // Text that is no number reads as 0, so "abc" and "-5" both end as 24, while "32" is taken as
    // it is.
    int size = sizeText != nullptr ? atoi(sizeText) : 0;
    seat.cursorTheme = wl_cursor_theme_load(getenv("XCURSOR_THEME"), size > 0 ? size : 24, connection.shm);
    wl_cursor* cursor =
        seat.cursorTheme != nullptr ? wl_cursor_theme_get_cursor(seat.cursorTheme, "left_ptr") : nullptr;
    if (cursor != nullptr && cursor->image_count > 0) {
        // The image belongs to the theme and lives as long as it does. It is set together with the
        // cursor surface, so showArrow needs to test only the arrow.
        seat.arrow = cursor->images[0];
        seat.cursorSurface = wl_compositor_create_surface(connection.compositor);
    }
}

void zyrWaylandInputFollow(wl_surface* window) { seat.window = window; }

int zyrWaylandRepeatFd() { return seat.repeatFd; }

void zyrWaylandDeliverRepeats() {
    uint64_t expirations = 0;
    // The descriptor does not block: with no expiration the read fails and nothing is sent. A
    // successful read resets the count, so of 20 expirations 8 are sent and 12 are dropped.
    if (read(seat.repeatFd, &expirations, sizeof expirations) != (ssize_t)sizeof expirations) {
        return;
    }
    // A loop that was busy for a while gets a few repeats, not a burst.
    for (uint64_t i = 0; i < expirations && i < kMostRepeatsAtOnce && seat.repeating; i++) {
        zyrInputKey(seat.repeatCode.code, seat.repeatCode.place, ZYR_EVENT_DOWN);
        zyrInputText(seat.repeatText);
    }
}

void zyrWaylandReleaseInput() {
    // The wl destroy calls use the connection, so this must run while the display is still
    // connected. The xkb unref calls further down accept null, which lets a start that ended
    // halfway be released too.
    if (seat.cursorSurface != nullptr) {
        wl_surface_destroy(seat.cursorSurface);
    }
    if (seat.cursorTheme != nullptr) {
        wl_cursor_theme_destroy(seat.cursorTheme);
    }
    if (seat.keyboard != nullptr) {
        wl_keyboard_destroy(seat.keyboard);
    }
    if (seat.pointer != nullptr) {
        wl_pointer_destroy(seat.pointer);
    }
    if (seat.seat != nullptr) {
        wl_seat_destroy(seat.seat);
    }
    xkb_compose_state_unref(seat.compose);
    xkb_state_unref(seat.keyState);
    xkb_keymap_unref(seat.keymap);
    xkb_context_unref(seat.xkb);
    if (seat.repeatFd >= 0) {
        close(seat.repeatFd);
    }
    seat = {};
}
