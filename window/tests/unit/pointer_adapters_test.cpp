// The platforms' pure translations of the mouse's side buttons and the browser's wheel axes.
#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include "wayland/wayland_pointer.h"
#include "web/web_pointer.h"
#include "win32/win32_pointer.h"
#include "zyr.h"

namespace {

// Both side flags together, the result wanted when back and forward are held at once.
const int kSides = ZYR_MOD_BACK | ZYR_MOD_FORWARD;

TEST(SideButtons, EachPlatformsBackAndForwardGiveTheSameFlags) {
    struct Case {
        const char* what;
        int win32;   // from a message's key state
        int browser; // from MouseEvent.buttons
    };
    const Case cases[] = {
        {"none", 0x00, 0},
        {"back", 0x20, 8},     // MK_XBUTTON1
        {"forward", 0x40, 16}, // MK_XBUTTON2
        {"both", 0x60, 8 | 16},
    };
    // Matched to `cases` by index, and the loop's bound is a fixed 4, so a new case needs a new
    // entry here and a larger bound.
    const int expected[] = {0, ZYR_MOD_BACK, ZYR_MOD_FORWARD, kSides};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(cases[i].what);
        // For "both", 0x60 is 0x20 | 0x40, just as the browser's value is 8 | 16, and each must
        // give kSides.
        EXPECT_EQ(zyrWin32SideButtonFlags((unsigned)cases[i].win32), expected[i]);
        EXPECT_EQ(zyrWebSideButtonFlags(cases[i].browser), expected[i]);
    }
    // The other buttons and keys of each are not side buttons.
    EXPECT_EQ(zyrWin32SideButtonFlags(0x1F | 0x80 | 0x100), 0);
    EXPECT_EQ(zyrWebSideButtonFlags(1 | 2 | 4 | 32), 0);
}

TEST(SideButtons, WaylandTracksBtnSideAndBtnExtraAndLeavesTheRestAlone) {
    // Starts with the left button held, so every step also shows that a flag outside the side
    // buttons survives. Each stored result is the input of the next step.
    int held = ZYR_MOD_LEFT;
    held = zyrWaylandSideHeldAfter(held, BTN_SIDE, 1);
    EXPECT_EQ(held, ZYR_MOD_LEFT | ZYR_MOD_BACK);
    held = zyrWaylandSideHeldAfter(held, BTN_EXTRA, 1);
    EXPECT_EQ(held, ZYR_MOD_LEFT | kSides);
    // Even a release of the left button leaves ZYR_MOD_LEFT set, because this function changes the
    // side flags only.
    EXPECT_EQ(zyrWaylandSideHeldAfter(held, BTN_LEFT, 0), held) << "the other buttons are not this one's";
    EXPECT_EQ(zyrWaylandSideHeldAfter(held, BTN_FORWARD, 0), held) << "BTN_FORWARD is no mouse's forward button";
    held = zyrWaylandSideHeldAfter(held, BTN_SIDE, 0);
    EXPECT_EQ(held, ZYR_MOD_LEFT | ZYR_MOD_FORWARD);
    held = zyrWaylandSideHeldAfter(held, BTN_EXTRA, 0);
    EXPECT_EQ(held, ZYR_MOD_LEFT);
}

// Chromium makes Shift and the vertical wheel a deltaX alone: that stays the vertical wheel.
TEST(BrowserWheel, ShiftsDeltaXAloneIsTheVerticalWheelAndEveryOtherDeltaXTheHorizontal) {
    struct Case {
        const char* what;
        // A zero deltaY is what sets Shift's wheel apart: 120 and 0 with Shift give vertical 120,
        // while 30 and -120 with Shift keep their own axes.
        double deltaX, deltaY;
        int shift;
        double vertical, horizontal;
    };
    const Case cases[] = {
        {"vertical", 0, 120, 0, 120, 0},
        {"horizontal", -120, 0, 0, 0, -120},
        {"both at once", 40, -80, 0, -80, 40},
        {"Shift and the wheel", 120, 0, 1, 120, 0},
        {"Shift with a vertical delta of its own", 30, -120, 1, -120, 30},
        {"nothing", 0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output left unwritten fails the check, even where 0 is
        // expected.
        double vertical = -1.0;
        double horizontal = -1.0;
        zyrWebWheelAxes(c.deltaX, c.deltaY, c.shift, &vertical, &horizontal);
        EXPECT_EQ(vertical, c.vertical) << c.what;
        EXPECT_EQ(horizontal, c.horizontal) << c.what;
    }
}

} // namespace
