// The Wayland platform's translations: keys by label with the fallback to the key's place,
// the held-button flags, and the wheel's direction.
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "window/wayland_keys.h"
#include "window/zyr.h"

namespace {

// Runs tables and single calls through four translations that take plain numbers and flags, so the
// evdev key, label and code point a keymap would supply are written out by hand. The mask of held
// buttons returned for one button event is the input for the next, and is also the first argument
// when buttons and modifiers are joined into one set of flags. Table rows carry a description that
// is printed when they fail.
struct KeyCase {
    const char* what;
    uint32_t evdevKey;
    uint32_t keysym;
    uint32_t codePoint;
    int expected;
};

// A Latin letter on the label decides, and comes back in upper case. A non-ASCII label leaves it
// to the place: short i on KEY_Q gives 'Q'. The comma on KEY_M must not fall back, or a French
// keyboard would have two keys for 'M', as KEY_SEMICOLON already gives it there. Nor does a key
// with code point 0.
TEST(WaylandKeysTest, KeysFollowTheLabelThenThePlace) {
    const KeyCase cases[] = {
        {"US a", KEY_A, XKB_KEY_a, 'a', 'A'},
        {"French: the US Q place prints a", KEY_Q, XKB_KEY_a, 'a', 'A'},
        {"French: the US A place prints q", KEY_A, XKB_KEY_q, 'q', 'Q'},
        {"French: the US ; place prints m", KEY_SEMICOLON, XKB_KEY_m, 'm', 'M'},
        {"French: the US M place prints a comma", KEY_M, XKB_KEY_comma, ',', ZYR_KEY_OTHER + KEY_M},
        {"an upper-case label", KEY_Z, XKB_KEY_Z, 'Z', 'Z'},
        {"Russian: the Q place prints short i", KEY_Q, XKB_KEY_Cyrillic_shorti, 0x439, 'Q'},
        {"Greek: the last letter place", KEY_M, XKB_KEY_Greek_mu, 0x3BC, 'M'},
        {"Hebrew: the first letter place", KEY_A, XKB_KEY_hebrew_shin, 0x5E9, 'A'},
        {"a non-ASCII label off the letter places", KEY_LEFTBRACE, XKB_KEY_udiaeresis, 0xFC,
         ZYR_KEY_OTHER + KEY_LEFTBRACE},
        {"a letter place that prints nothing", KEY_P, XKB_KEY_NoSymbol, 0, ZYR_KEY_OTHER + KEY_P},
        {"US digit", KEY_5, XKB_KEY_5, '5', '5'},
        {"French: the number row prints e acute", KEY_2, XKB_KEY_eacute, 0xE9, '2'},
        {"French: the 0 place prints a grave", KEY_0, XKB_KEY_agrave, 0xE0, '0'},
        {"Escape", KEY_ESC, XKB_KEY_Escape, 0x1B, ZYR_KEY_ESCAPE},
        {"Escape moved to Caps Lock", KEY_CAPSLOCK, XKB_KEY_Escape, 0x1B, ZYR_KEY_ESCAPE},
        {"Return prints a control character", KEY_ENTER, XKB_KEY_Return, '\r', ZYR_KEY_OTHER + KEY_ENTER},
        {"left shift", KEY_LEFTSHIFT, XKB_KEY_Shift_L, 0, ZYR_KEY_OTHER + KEY_LEFTSHIFT},
        {"F12", KEY_F12, XKB_KEY_F12, 0, ZYR_KEY_OTHER + KEY_F12},
        {"no place at all", 0, XKB_KEY_NoSymbol, 0, ZYR_KEY_OTHER},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(zyrWaylandKeyCode(c.evdevKey, c.keysym, c.codePoint), c.expected) << c.what;
    }
}

// Every place of the three letter rows falls back to its own US letter.
TEST(WaylandKeysTest, EveryLetterPlaceHasItsUsLetter) {
    // Evdev numbers run on without gaps within a letter row, so first + i walks it: KEY_Q is 16,
    // and i = 2 gives 18, the place of E. The Cyrillic label stays the same throughout, so only
    // the place can produce the letter.
    const struct {
        uint32_t first;
        const char* letters;
    } rows[] = {{KEY_Q, "QWERTYUIOP"}, {KEY_A, "ASDFGHJKL"}, {KEY_Z, "ZXCVBNM"}};
    for (const auto& row : rows) {
        for (uint32_t i = 0; row.letters[i] != '\0'; i++) {
            EXPECT_EQ(zyrWaylandKeyCode(row.first + i, XKB_KEY_Cyrillic_a, 0x430), row.letters[i])
                << "evdev key " << row.first + i;
        }
    }
    // The places just beside the rows are not letters.
    for (uint32_t key : {KEY_TAB, KEY_LEFTBRACE, KEY_CAPSLOCK, KEY_SEMICOLON, KEY_BACKSLASH, KEY_COMMA}) {
        // Tab (15) and the left brace (26) enclose the top row's 16 to 25, so a range one too wide
        // at either end fails here.
        EXPECT_EQ(zyrWaylandKeyCode(key, XKB_KEY_Cyrillic_a, 0x430), ZYR_KEY_OTHER + (int)key) << "evdev key " << key;
    }
}

struct ButtonCase {
    const char* what;
    int heldBefore;
    uint32_t button;
    int pressed;
    int heldAfter;
};

// A release clears its own bit and does not toggle it: letting go of a left button that was not
// held leaves ZYR_MOD_RIGHT alone, where a toggle would add ZYR_MOD_LEFT.
TEST(WaylandKeysTest, HeldButtonsIncludeAPressAndDropARelease) {
    const ButtonCase cases[] = {
        {"left press", 0, BTN_LEFT, 1, ZYR_MOD_LEFT},
        {"right press with left held", ZYR_MOD_LEFT, BTN_RIGHT, 1, ZYR_MOD_LEFT | ZYR_MOD_RIGHT},
        {"middle press", 0, BTN_MIDDLE, 1, ZYR_MOD_MIDDLE},
        {"left release with right held", ZYR_MOD_LEFT | ZYR_MOD_RIGHT, BTN_LEFT, 0, ZYR_MOD_RIGHT},
        {"middle release", ZYR_MOD_MIDDLE, BTN_MIDDLE, 0, 0},
        {"release of a button not held", ZYR_MOD_RIGHT, BTN_LEFT, 0, ZYR_MOD_RIGHT},
        {"a side button changes nothing", ZYR_MOD_LEFT, BTN_SIDE, 1, ZYR_MOD_LEFT},
    };
    for (const ButtonCase& c : cases) {
        EXPECT_EQ(zyrWaylandHeldAfter(c.heldBefore, c.button, c.pressed), c.heldAfter) << c.what;
    }
}

TEST(WaylandKeysTest, FlagsJoinButtonsAndModifiers) {
    EXPECT_EQ(zyrWaylandFlags(0, 0, 0, 0), 0);
    // The last three arguments are shift, ctrl and alt, in that order; setting one alone catches a
    // swap that the all-set call below cannot see.
    EXPECT_EQ(zyrWaylandFlags(ZYR_MOD_RIGHT, 0, 1, 0), ZYR_MOD_RIGHT | ZYR_MOD_CTRL);
    EXPECT_EQ(zyrWaylandFlags(ZYR_MOD_LEFT | ZYR_MOD_MIDDLE, 1, 1, 1),
              ZYR_MOD_LEFT | ZYR_MOD_MIDDLE | ZYR_MOD_SHIFT | ZYR_MOD_CTRL | ZYR_MOD_ALT);
    EXPECT_EQ(zyrWaylandFlags(0, 0, 0, 1), ZYR_MOD_ALT);
}

TEST(WaylandKeysTest, WheelUpIsPositive) {
    // weston sends the wheel's up step as discrete -1 with a distance of -10.
    EXPECT_EQ(zyrWaylandWheelOffset(1, -1, -10.0), 1.0);
    EXPECT_EQ(zyrWaylandWheelOffset(1, 2, 20.0), -2.0);
    // The steps win over a distance that disagrees with them.
    EXPECT_EQ(zyrWaylandWheelOffset(1, -1, -15.0), 1.0);
    // A touchpad sends only a distance: ten per step.
    EXPECT_EQ(zyrWaylandWheelOffset(0, 0, -5.0), 0.5);
    // The sign turns over here as it does for steps: 30 / 10 is 3 steps down, so -3.0.
    EXPECT_EQ(zyrWaylandWheelOffset(0, 0, 30.0), -3.0);
}

} // namespace
