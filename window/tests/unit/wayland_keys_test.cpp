// The Wayland platform's translations: the held-button flags and the wheel's direction (its keys
// are in key_table_test.cpp).
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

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

} // namespace
