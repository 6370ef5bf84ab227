// The command line and the starting state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"

namespace {

// Leading blanks, a sign and digits are read, the rest is ignored, and one is added: "12abc" gives
// 13. Text that starts with no number counts as 0 and gives 1, which keeps it apart from no
// argument at all, which gives 0.
TEST(FrameLimit, EachCommandLineGivesItsLimit) {
    struct Case {
        std::vector<const char*> args;
        // 64 bits are needed: 2147483647 plus one no longer fits a 32-bit int.
        int64_t expected;
    };
    // The cases keep bare pointers into these two strings, so both must outlive the loop.
    const std::string longDigits(5000, '9');
    const std::string longJunk(5000, 'x');
    // A number beyond the int range stops at its end before one is added: 99999999999 becomes
    // 2147483647, then 2147483648.
    const Case cases[] = {
        {{"velmo"}, 0},
        {{"velmo", "5"}, 6},
        {{"velmo", "0"}, 1},
        {{"velmo", "-3"}, -2},
        {{"velmo", "abc"}, 1},
        {{"velmo", "12abc"}, 13},
        {{"velmo", "7", "9"}, 8},
        {{"velmo", ""}, 1},
        {{"velmo", "  \t42"}, 43},
        {{"velmo", "+8"}, 9},
        {{"velmo", "- 8"}, 1},
        {{"velmo", "2147483646"}, 2147483647},
        {{"velmo", "2147483647"}, 2147483648}, // the largest count keeps its last frame
        {{"velmo", "99999999999"}, 2147483648},
        {{"velmo", "-2147483648"}, -2147483647},
        {{"velmo", "-99999999999"}, -2147483647},
        {{"velmo", "00000000000000000000000000000000007"}, 8},
        {{"velmo", longDigits.c_str()}, 2147483648},
        {{"velmo", longJunk.c_str()}, 1},
    };
    for (const Case& c : cases) {
        std::string shown = c.args.size() > 1 ? std::string(c.args[1]).substr(0, 40) : "(none)";
        // Unlike main's argv, the vector has no null after its last pointer, so the count is the
        // only bound.
        EXPECT_EQ(frameLimitFromArgs((int)c.args.size(), c.args.data()), c.expected) << shown;
    }
}

TEST(AppStateStart, HoldsTheStartingValues) {
    AppState state = initialAppState();
    EXPECT_EQ(state.view.rotX, 20.0f);
    EXPECT_EQ(state.view.rotY, 30.0f);
    EXPECT_EQ(state.view.rotZ, 0.0f);
    EXPECT_EQ(state.view.posX, 0.0f);
    EXPECT_EQ(state.view.posY, 0.0f);
    EXPECT_EQ(state.view.posZ, 0.0f);
    EXPECT_EQ(state.gears.angle, 0.0f);
    for (uint32_t list : state.gears.lists) {
        EXPECT_EQ(list, 0u);
    }
    EXPECT_EQ(state.frames.count, 1u);
    EXPECT_EQ(state.frames.limit, 0);
    EXPECT_EQ(state.meter.framesSinceReport, 0);
    EXPECT_EQ(state.meter.secondsAccum, 0.0);
    EXPECT_EQ(state.meter.lastElapsed, 0.0);
    EXPECT_EQ(state.meter.showFps, 0);
    EXPECT_EQ(state.input.vsyncValue, 1);
    EXPECT_EQ(state.input.lastPointerX, 0);
    EXPECT_EQ(state.input.lastPointerY, 0);
    // This reads the global record, so it holds only while no earlier test in the same process has
    // changed it.
    EXPECT_EQ(appState.frames.count, 1u) << "the program's record starts the same way";
    EXPECT_EQ(appState.view.rotY, 30.0f);
}

} // namespace
