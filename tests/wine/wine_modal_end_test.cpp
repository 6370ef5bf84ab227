// The end of the loop while the system's modal move loop holds the thread, under Wine: the end
// handler follows the last frame at once, and the move loop ends with the run, so a drag held
// past the last frame neither holds the run nor counts in --stats.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "support/process.h"
#include "tests/support/targets.h"
#include "tests/support/wine.h"

namespace {

const int kWait = 30000; // ms; a run that waits for the drag to end is killed at this bound

class WineModalEnd : public TargetTest {
  protected:
    WineModalEnd() : TargetTest(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)) {}

    void SetUp() override {
        TargetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        xdotool("mousemove 1200 1000"); // where no new window opens
    }
};

// The probe's W starts the move loop and asks for the end 50 updates later, inside it.
TEST_F(WineModalEnd, TheEndHandlerRunsAndTheMoveLoopEndsWhenTheLoopEndsInsideIt) {
    Child probe;
    ASSERT_TRUE(spawnChild(&probe, wineCommand(WINDOWS_PROBE_PATH, {"--report-end"})));
    const std::string window = waitForWindow("^zyr probe$", kWait);
    ASSERT_FALSE(window.empty());
    xdotool("windowfocus --sync " + window);
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "update ", &line, kWait));
    xdotool("key w");
    // Inside the move loop only the key's release arrives: it shows the loop is running.
    std::vector<std::string> skipped;
    ASSERT_TRUE(waitForLine(&probe, "key 87 257", &line, kWait, &skipped)) << probe.out;
    ASSERT_TRUE(waitForLine(&probe, "finish", &line, kWait, &skipped)) << "no end handler";
    int updatesAfterTheRelease = 0;
    for (const std::string& skippedLine : skipped) {
        updatesAfterTheRelease += skippedLine.compare(0, 7, "update ") == 0;
    }
    EXPECT_GT(updatesAfterTheRelease, 0) << "the frames went on inside the move loop";
    EXPECT_EQ(waitChild(&probe, kWait), 0) << "the run waited for the move loop";
    EXPECT_NE(probe.out.find("end 0"), std::string::npos) << probe.out;
    EXPECT_EQ(probe.out.find("NESTED"), std::string::npos) << probe.out;
}

// velmo.exe with a frame count, held in the move loop from its first frames by another program
// (as a title-bar drag that is never let go): it ends with its last frame, status 0, and counts
// only the frames' time.
TEST_F(WineModalEnd, VelmoEndsWithItsLastFrameWhileADragIsHeld) {
    Child holder;
    ASSERT_TRUE(
        spawnChild(&holder, wineCommand(WINDOWS_HOLD_MOVE_PATH, {"Velmo 1 - Continous loop keyboard and mouse"})));
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, {"--stats", "3000"})));
    std::string line;
    ASSERT_TRUE(waitForLine(&holder, "in move loop", &line, kWait)) << holder.out;
    EXPECT_EQ(waitChild(&velmo, kWait), 0) << "the run waited for the drag to end";
    double seconds = -1.0;
    ASSERT_EQ(sscanf(velmo.out.c_str(), "Drew 3000 frames in %lf s", &seconds), 1) << velmo.out;
    EXPECT_GT(seconds, 0.0);
    EXPECT_TRUE(waitForLine(&holder, "window gone", &line, kWait)) << holder.out;
    waitChild(&holder, kWait);
}

} // namespace
