// The Wayland platform's translations: the held-button flags and the wheel's direction (its keys
// are in key_table_test.cpp).
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include "core/zyr_keys.h"
#include "wayland/wayland_keys.h"
#include "zyr.h"

namespace {

struct ButtonCase {
    const char* what;
    int heldBefore;
    uint32_t button;
    int pressed;
    int heldAfter;
};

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
    EXPECT_EQ(zyrWaylandWheelOffset(0, 0, 30.0), -3.0);
}

// A compositor may send any 32-bit number as a key: one past the kernel's last key has no number
// of its own, so its code stays ZYR_KEY_OTHER, in range, with a keymap or without one.
TEST(WaylandKeysTest, KeyNumbersPastTheLastEvdevKeyStayInRange) {
    struct Case {
        uint32_t evdevKey;
        int expected;
    };
    const Case cases[] = {{KEY_MAX, ZYR_KEY_OTHER + KEY_MAX}, {KEY_MAX + 1, ZYR_KEY_OTHER},
                          {0x7FFFEFFF, ZYR_KEY_OTHER},        {0x7FFFF000, ZYR_KEY_OTHER},
                          {0x80000000, ZYR_KEY_OTHER},        {0xFFFFFFFF, ZYR_KEY_OTHER}};
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    ASSERT_NE(context, nullptr);
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
    ASSERT_NE(keymap, nullptr) << "no US keymap from xkbcommon";
    xkb_state* state = xkb_state_new(keymap);
    static ZyrKeyTable withoutKeymap;
    static ZyrKeyTable withKeymap;
    zyrWaylandKeyTableBuild(&withKeymap, keymap, state);
    for (const Case& c : cases) {
        EXPECT_EQ(zyrWaylandKey(&withoutKeymap, nullptr, nullptr, c.evdevKey).code, c.expected)
            << "evdev " << c.evdevKey;
        EXPECT_EQ(zyrWaylandKey(&withKeymap, keymap, state, c.evdevKey).code, c.expected)
            << "evdev " << c.evdevKey << ", a keymap";
    }
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
}

} // namespace
