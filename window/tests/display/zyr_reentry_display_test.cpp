// zyrMainLoop called from a handler of the running loop, on a real X server: refused with one
// line, and the running loop goes on as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/probe_checks.h"
#include "support/process.h"

#ifndef ZYR_PROBE_PATH
#error "ZYR_PROBE_PATH must name the probe program"
#endif

namespace {

const int kWait = 10000; // ms; generous, the machine may be busy

class ReentryTest : public ProbeWindowTest {
  protected:
    ReentryTest() : ProbeWindowTest(kWait) {}
};

TEST_F(ReentryTest, ALoopStartedFromAKeyHandlerReturnsOneAndTheWindowCarriesOn) {
    ASSERT_TRUE(startPrivateXServer());
    ASSERT_TRUE(spawnChild(&probe, {ZYR_PROBE_PATH}));
    window = waitForWindow("^zyr probe$", waitMs);
    ASSERT_FALSE(window.empty());
    expectLine("init");
    expectLine("resize 640 480");
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        xdotool("key l");
        expectLine("key 76 256");
        expectLine("reentry 1");
        expectLine("key 76 257");
    }
    std::vector<std::string> others;
    EXPECT_GT(countUpdates(500, &others), 0) << "the loop still draws";
    EXPECT_TRUE(others.empty());
    xdotool("key a");
    expectLine("key 65 256");
    expectLine("key 65 257");
    quit();
    EXPECT_EQ(probe.err, "zyr: zyrMainLoop called while the loop is running\n"
                         "zyr: zyrMainLoop called while the loop is running\n");
}

} // namespace
