// The command line and the starting state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"

namespace {

TEST(FrameLimit, EachCommandLineGivesItsLimit) {
    struct Case {
        std::vector<const char*> args;
        int32_t expected;
    };
    const std::string longDigits(5000, '9');
    const std::string longJunk(5000, 'x');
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
        {{"velmo", "2147483647"}, 2147483647},
        {{"velmo", "99999999999"}, 2147483647},
        {{"velmo", "-2147483648"}, -2147483647},
        {{"velmo", "-99999999999"}, -2147483647},
        {{"velmo", "00000000000000000000000000000000007"}, 8},
        {{"velmo", longDigits.c_str()}, 2147483647},
        {{"velmo", longJunk.c_str()}, 1},
    };
    for (const Case& c : cases) {
        std::string shown = c.args.size() > 1 ? std::string(c.args[1]).substr(0, 40) : "(none)";
        EXPECT_EQ(frameLimitFromArgs((int)c.args.size(), c.args.data()), c.expected) << shown;
    }
}

TEST(AppStateStart, HoldsTheStartingValues) {
    AppState state = initialAppState();
    EXPECT_EQ(state.viewRotX, 20.0f);
    EXPECT_EQ(state.viewRotY, 30.0f);
    EXPECT_EQ(state.viewRotZ, 0.0f);
    EXPECT_EQ(state.frameCount, 1u);
    EXPECT_EQ(state.vsyncValue, 1);
    EXPECT_EQ(state.showFps, 0);
    EXPECT_EQ(state.frameLimit, 0);
    EXPECT_EQ(state.gearList1, 0u);
    EXPECT_EQ(state.lastPointerX, 0);
    EXPECT_EQ(state.secondsAccum, 0.0);
    EXPECT_EQ(appState.frameCount, 1u) << "the program's record starts the same way";
    EXPECT_EQ(appState.viewRotY, 30.0f);
}

} // namespace
