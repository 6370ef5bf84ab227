// The key table (support/key_layouts.cpp) through the X11 and Wayland adapters, with keymaps that
// xkbcommon builds from layout names: the same xkeyboard-config layouts an X server and a Wayland
// compositor load, with no display. The X11 adapter gets what GLFW reads from such a keymap: the
// unshifted keysym of the key's first group as UTF-8, for the keys GLFW names.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <map>
#include <string>

#include "support/key_layouts.h"
#include "x11/x11_keys.h"
#include "zyr.h"
#include "core/zyr_keys.h"
#ifdef ZYR_HAVE_WAYLAND
#include "wayland/wayland_keys.h"
#endif

namespace {

struct Place {
    const char* name;
    uint32_t evdevKey;
    int glfwKey;
};

const Place kPlaces[] = {
    {"Escape", KEY_ESC, GLFW_KEY_ESCAPE},
    {"Backquote", KEY_GRAVE, GLFW_KEY_GRAVE_ACCENT},
    {"Digit1", KEY_1, GLFW_KEY_1},
    {"Digit2", KEY_2, GLFW_KEY_2},
    {"Digit3", KEY_3, GLFW_KEY_3},
    {"Digit4", KEY_4, GLFW_KEY_4},
    {"Digit5", KEY_5, GLFW_KEY_5},
    {"Digit6", KEY_6, GLFW_KEY_6},
    {"Digit7", KEY_7, GLFW_KEY_7},
    {"Digit8", KEY_8, GLFW_KEY_8},
    {"Digit9", KEY_9, GLFW_KEY_9},
    {"Digit0", KEY_0, GLFW_KEY_0},
    {"Minus", KEY_MINUS, GLFW_KEY_MINUS},
    {"Equal", KEY_EQUAL, GLFW_KEY_EQUAL},
    {"Backspace", KEY_BACKSPACE, GLFW_KEY_BACKSPACE},
    {"Tab", KEY_TAB, GLFW_KEY_TAB},
    {"KeyQ", KEY_Q, GLFW_KEY_Q},
    {"KeyW", KEY_W, GLFW_KEY_W},
    {"KeyE", KEY_E, GLFW_KEY_E},
    {"KeyR", KEY_R, GLFW_KEY_R},
    {"KeyT", KEY_T, GLFW_KEY_T},
    {"KeyY", KEY_Y, GLFW_KEY_Y},
    {"KeyU", KEY_U, GLFW_KEY_U},
    {"KeyI", KEY_I, GLFW_KEY_I},
    {"KeyO", KEY_O, GLFW_KEY_O},
    {"KeyP", KEY_P, GLFW_KEY_P},
    {"BracketLeft", KEY_LEFTBRACE, GLFW_KEY_LEFT_BRACKET},
    {"BracketRight", KEY_RIGHTBRACE, GLFW_KEY_RIGHT_BRACKET},
    {"Enter", KEY_ENTER, GLFW_KEY_ENTER},
    {"CapsLock", KEY_CAPSLOCK, GLFW_KEY_CAPS_LOCK},
    {"KeyA", KEY_A, GLFW_KEY_A},
    {"KeyS", KEY_S, GLFW_KEY_S},
    {"KeyD", KEY_D, GLFW_KEY_D},
    {"KeyF", KEY_F, GLFW_KEY_F},
    {"KeyG", KEY_G, GLFW_KEY_G},
    {"KeyH", KEY_H, GLFW_KEY_H},
    {"KeyJ", KEY_J, GLFW_KEY_J},
    {"KeyK", KEY_K, GLFW_KEY_K},
    {"KeyL", KEY_L, GLFW_KEY_L},
    {"Semicolon", KEY_SEMICOLON, GLFW_KEY_SEMICOLON},
    {"Quote", KEY_APOSTROPHE, GLFW_KEY_APOSTROPHE},
    {"Backslash", KEY_BACKSLASH, GLFW_KEY_BACKSLASH},
    {"ShiftLeft", KEY_LEFTSHIFT, GLFW_KEY_LEFT_SHIFT},
    {"IntlBackslash", KEY_102ND, GLFW_KEY_WORLD_2},
    {"KeyZ", KEY_Z, GLFW_KEY_Z},
    {"KeyX", KEY_X, GLFW_KEY_X},
    {"KeyC", KEY_C, GLFW_KEY_C},
    {"KeyV", KEY_V, GLFW_KEY_V},
    {"KeyB", KEY_B, GLFW_KEY_B},
    {"KeyN", KEY_N, GLFW_KEY_N},
    {"KeyM", KEY_M, GLFW_KEY_M},
    {"Comma", KEY_COMMA, GLFW_KEY_COMMA},
    {"Period", KEY_DOT, GLFW_KEY_PERIOD},
    {"Slash", KEY_SLASH, GLFW_KEY_SLASH},
    {"ShiftRight", KEY_RIGHTSHIFT, GLFW_KEY_RIGHT_SHIFT},
    {"ControlLeft", KEY_LEFTCTRL, GLFW_KEY_LEFT_CONTROL},
    {"MetaLeft", KEY_LEFTMETA, GLFW_KEY_LEFT_SUPER},
    {"AltLeft", KEY_LEFTALT, GLFW_KEY_LEFT_ALT},
    {"Space", KEY_SPACE, GLFW_KEY_SPACE},
    {"AltRight", KEY_RIGHTALT, GLFW_KEY_RIGHT_ALT},
    {"MetaRight", KEY_RIGHTMETA, GLFW_KEY_RIGHT_SUPER},
    {"ControlRight", KEY_RIGHTCTRL, GLFW_KEY_RIGHT_CONTROL},
    {"F1", KEY_F1, GLFW_KEY_F1},
    {"F10", KEY_F10, GLFW_KEY_F10},
    {"F11", KEY_F11, GLFW_KEY_F11},
    {"F12", KEY_F12, GLFW_KEY_F12},
    {"Insert", KEY_INSERT, GLFW_KEY_INSERT},
    {"Delete", KEY_DELETE, GLFW_KEY_DELETE},
    {"Home", KEY_HOME, GLFW_KEY_HOME},
    {"End", KEY_END, GLFW_KEY_END},
    {"PageUp", KEY_PAGEUP, GLFW_KEY_PAGE_UP},
    {"PageDown", KEY_PAGEDOWN, GLFW_KEY_PAGE_DOWN},
    {"ArrowLeft", KEY_LEFT, GLFW_KEY_LEFT},
    {"ArrowRight", KEY_RIGHT, GLFW_KEY_RIGHT},
    {"ArrowUp", KEY_UP, GLFW_KEY_UP},
    {"ArrowDown", KEY_DOWN, GLFW_KEY_DOWN},
    {"Numpad0", KEY_KP0, GLFW_KEY_KP_0},
    {"Numpad1", KEY_KP1, GLFW_KEY_KP_1},
    {"Numpad5", KEY_KP5, GLFW_KEY_KP_5},
    {"Numpad9", KEY_KP9, GLFW_KEY_KP_9},
    {"NumpadEnter", KEY_KPENTER, GLFW_KEY_KP_ENTER},
    {"NumpadDecimal", KEY_KPDOT, GLFW_KEY_KP_DECIMAL},
    {"NumpadAdd", KEY_KPPLUS, GLFW_KEY_KP_ADD},
    {"NumpadSubtract", KEY_KPMINUS, GLFW_KEY_KP_SUBTRACT},
    {"NumpadMultiply", KEY_KPASTERISK, GLFW_KEY_KP_MULTIPLY},
    {"NumpadDivide", KEY_KPSLASH, GLFW_KEY_KP_DIVIDE},
};

const Place* placeNamed(const std::string& name) {
    for (const Place& place : kPlaces) {
        if (name == place.name) {
            return &place;
        }
    }
    return nullptr;
}

const uint32_t kXkbOffset = 8;

// The US keymap with nothing on the M place and m on the semicolon place.
const char* const kMovedMKeymap = R"xkb(xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols {
        include "pc+us+inet(evdev)"
        key <AB07> { [ VoidSymbol, VoidSymbol ] };
        key <AC10> { [ m, M ] };
    };
};)xkb";

struct Keymaps {
    xkb_context* context = nullptr;
    std::map<std::string, xkb_keymap*> byLayout;
    Keymaps() {
        context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        for (size_t i = 0; context != nullptr && i < kKeyLayoutCount; i++) {
            xkb_rule_names names = {};
            names.layout = kKeyLayouts[i];
            byLayout[kKeyLayouts[i]] =
                std::string(kKeyLayouts[i]) == kMovedM
                    ? xkb_keymap_new_from_string(context, kMovedMKeymap, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS)
                    : xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
        }
    }
    ~Keymaps() {
        for (auto& entry : byLayout) {
            xkb_keymap_unref(entry.second);
        }
        xkb_context_unref(context);
    }
    Keymaps(const Keymaps&) = delete;
    Keymaps& operator=(const Keymaps&) = delete;
};

Keymaps& keymaps() {
    static Keymaps built;
    return built;
}

// Every layout of the table builds, or the rows below would test nothing.
TEST(KeyTable, EveryLayoutBuildsFromItsName) {
    ASSERT_NE(keymaps().context, nullptr);
    for (size_t i = 0; i < kKeyLayoutCount; i++) {
        EXPECT_NE(keymaps().byLayout[kKeyLayouts[i]], nullptr) << kKeyLayouts[i];
    }
}

// Every letter comes from some key on every layout, so that the letter commands can be typed.
void expectEveryLetter(const std::map<int, std::string>& placeOf, const char* layout) {
    for (int letter = 'A'; letter <= 'Z'; letter++) {
        EXPECT_EQ(placeOf.count(letter), 1u) << (char)letter << " on " << layout;
    }
}

// ---- X11: what GLFW makes of the keymap.

xkb_keymap* x11Keymap = nullptr;

// GLFW names only the printable keys: its range from the apostrophe to WORLD_2, and the keypad.
bool glfwNamesKey(int glfwKey) {
    return (glfwKey >= GLFW_KEY_APOSTROPHE && glfwKey <= GLFW_KEY_WORLD_2) ||
           (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_ADD) || glfwKey == GLFW_KEY_KP_EQUAL;
}

const char* x11Label(int glfwKey) {
    static char text[4][8];
    static int next = 0;
    for (const Place& place : kPlaces) {
        if (place.glfwKey != glfwKey || !glfwNamesKey(glfwKey)) {
            continue;
        }
        const xkb_keysym_t* symbols = nullptr;
        int count = xkb_keymap_key_get_syms_by_level(x11Keymap, place.evdevKey + kXkbOffset, 0, 0, &symbols);
        char* out = text[next++ % 4];
        if (count < 1 || xkb_keysym_to_utf32(symbols[0]) < 0x20 ||
            xkb_keysym_to_utf8(symbols[0], out, sizeof text[0]) <= 1) {
            return nullptr;
        }
        return out;
    }
    return nullptr;
}

ZyrKeyTable x11Table;

// The keymap GLFW reads from, and the table built from it as the platform builds it on opening.
void useX11Keymap(xkb_keymap* keymap) {
    x11Keymap = keymap;
    zyrX11KeyTableBuild(&x11Table, x11Label);
}

ZyrKey x11Key(const Place& place) { return zyrX11Key(&x11Table, place.glfwKey, x11Label(place.glfwKey), x11Label); }
int x11Code(const Place& place) { return x11Key(place).code; }

TEST(KeyTable, X11KeysymsThroughTheAdapter) {
    for (size_t i = 0; i < kKeyRowCount; i++) {
        const KeyRow& row = kKeyRows[i];
        const Place* place = placeNamed(row.place);
        ASSERT_NE(place, nullptr) << row.place;
        ASSERT_NE(keymaps().byLayout[row.layout], nullptr) << row.layout;
        useX11Keymap(keymaps().byLayout[row.layout]);
        int expected = row.expected == kPlatformOther ? ZYR_KEY_OTHER + place->glfwKey : row.expected;
        EXPECT_EQ(x11Code(*place), expected) << row.layout << " " << row.place << ": " << row.why;
    }
}

// Each code comes from one place at most, on every layout: no letter from two keys; and every
// letter comes from one.
TEST(KeyTable, X11NoCodeFromTwoPlaces) {
    for (size_t i = 0; i < kKeyLayoutCount; i++) {
        ASSERT_NE(keymaps().byLayout[kKeyLayouts[i]], nullptr);
        useX11Keymap(keymaps().byLayout[kKeyLayouts[i]]);
        std::map<int, std::string> placeOf;
        for (const Place& place : kPlaces) {
            int code = x11Code(place);
            EXPECT_TRUE(placeOf.emplace(code, place.name).second)
                << kKeyLayouts[i] << ": " << place.name << " and " << placeOf[code] << " give " << code;
        }
        expectEveryLetter(placeOf, kKeyLayouts[i]);
    }
}

// Each key's place under every layout: what the US layout has there, whatever this one prints.
// keyOf gives the key at a place with the layout in use.
void expectPlacesOnEveryLayout(void (*use)(xkb_keymap*), ZyrKey (*keyOf)(const Place&)) {
    for (size_t i = 0; i < kKeyLayoutCount; i++) {
        ASSERT_NE(keymaps().byLayout[kKeyLayouts[i]], nullptr) << kKeyLayouts[i];
        use(keymaps().byLayout[kKeyLayouts[i]]);
        for (size_t r = 0; r < kPlaceRowCount; r++) {
            const Place* place = placeNamed(kPlaceRows[r].place);
            ASSERT_NE(place, nullptr) << kPlaceRows[r].place;
            EXPECT_EQ(keyOf(*place).place, kPlaceRows[r].expected) << kKeyLayouts[i] << " " << place->name;
        }
    }
}

TEST(KeyTable, X11PlacesAreTheSameOnEveryLayout) { expectPlacesOnEveryLayout(useX11Keymap, x11Key); }

#ifdef ZYR_HAVE_WAYLAND
// ---- Wayland: the adapter reads the keymap itself.

ZyrKeyTable waylandTable;

// A key of a keymap as it arrives: the table built from the keymap, then the key's lookup.
ZyrKey waylandKeyOf(xkb_keymap* keymap, uint32_t evdevKey) {
    xkb_state* state = xkb_state_new(keymap);
    zyrWaylandKeyTableBuild(&waylandTable, keymap, state);
    ZyrKey key = zyrWaylandKey(&waylandTable, keymap, state, evdevKey);
    xkb_state_unref(state);
    return key;
}
int waylandCode(xkb_keymap* keymap, uint32_t evdevKey) { return waylandKeyOf(keymap, evdevKey).code; }

TEST(KeyTable, WaylandKeymapsThroughTheWaylandAdapter) {
    for (size_t i = 0; i < kKeyRowCount; i++) {
        const KeyRow& row = kKeyRows[i];
        const Place* place = placeNamed(row.place);
        ASSERT_NE(place, nullptr) << row.place;
        xkb_keymap* keymap = keymaps().byLayout[row.layout];
        ASSERT_NE(keymap, nullptr) << row.layout;
        int expected = row.expected == kPlatformOther ? ZYR_KEY_OTHER + (int)place->evdevKey : row.expected;
        EXPECT_EQ(waylandCode(keymap, place->evdevKey), expected) << row.layout << " " << row.place << ": " << row.why;
    }
}

TEST(KeyTable, WaylandNoCodeFromTwoPlaces) {
    for (size_t i = 0; i < kKeyLayoutCount; i++) {
        xkb_keymap* keymap = keymaps().byLayout[kKeyLayouts[i]];
        ASSERT_NE(keymap, nullptr);
        std::map<int, std::string> placeOf;
        xkb_state* state = xkb_state_new(keymap);
        zyrWaylandKeyTableBuild(&waylandTable, keymap, state);
        for (const Place& place : kPlaces) {
            int code = zyrWaylandKey(&waylandTable, keymap, state, place.evdevKey).code;
            EXPECT_TRUE(placeOf.emplace(code, place.name).second)
                << kKeyLayouts[i] << ": " << place.name << " and " << placeOf[code] << " give " << code;
        }
        expectEveryLetter(placeOf, kKeyLayouts[i]);
        xkb_state_unref(state);
    }
}

xkb_keymap* waylandKeymap = nullptr;
void useWaylandKeymap(xkb_keymap* keymap) { waylandKeymap = keymap; }
ZyrKey waylandKey(const Place& place) { return waylandKeyOf(waylandKeymap, place.evdevKey); }

TEST(KeyTable, WaylandPlacesAreTheSameOnEveryLayout) { expectPlacesOnEveryLayout(useWaylandKeymap, waylandKey); }

// A keymap's second layout, once the compositor makes it active, decides the labels.
TEST(KeyTable, WaylandFollowsTheActiveLayoutOfTwo) {
    xkb_rule_names names = {};
    names.layout = "us,ru";
    xkb_keymap* keymap = xkb_keymap_new_from_names(keymaps().context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr);
    xkb_state* state = xkb_state_new(keymap);
    zyrWaylandKeyTableBuild(&waylandTable, keymap, state);
    EXPECT_EQ(zyrWaylandKey(&waylandTable, keymap, state, KEY_SEMICOLON).code, ZYR_KEY_OTHER + KEY_SEMICOLON) << "US";
    xkb_state_update_mask(state, 0, 0, 0, 0, 0, 1); // the locked group: Russian, with no new keymap
    EXPECT_EQ(zyrWaylandKey(&waylandTable, keymap, state, KEY_Q).code, 'Q') << "short i on Q";
    EXPECT_EQ(zyrWaylandKey(&waylandTable, keymap, state, KEY_SEMICOLON).code, ZYR_KEY_OTHER + KEY_SEMICOLON) << "zhe";
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
}

// Before the compositor has sent a keymap only the place counts.
TEST(KeyTable, WaylandWithoutAKeymapGoesByPlace) {
    struct Case {
        uint32_t evdevKey;
        int expected;
    };
    const Case cases[] = {{KEY_Q, 'Q'},
                          {KEY_5, '5'},
                          {KEY_KP5, ZYR_KEY_KP_5},
                          {KEY_ESC, ZYR_KEY_ESCAPE},
                          {KEY_COMMA, ZYR_KEY_OTHER + KEY_COMMA},
                          {0, ZYR_KEY_OTHER}};
    for (const Case& c : cases) {
        zyrWaylandKeyTableBuild(&waylandTable, nullptr, nullptr);
        EXPECT_EQ(zyrWaylandKey(&waylandTable, nullptr, nullptr, c.evdevKey).code, c.expected)
            << "evdev " << c.evdevKey;
    }
}
#endif

} // namespace
