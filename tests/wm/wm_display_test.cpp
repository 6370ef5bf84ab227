// zyr's platforms and velmo under a real window manager (openbox), on each target whose programs
// have X windows: X11 and Win32 under Wine. Minimising, restoring, full screen with a
// frame around the window (the manager's too, which zyrIsFullscreen sees), the focus, each told
// to the program, and the manager's close. The tests without a window manager
// are elsewhere; many users run without one. Built once per target, as the scenarios are
// (VELMO_TARGET, TARGET_VELMO_PATH and TARGET_PROBE_PATH name it).
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/target.h"
#include "tests/support/targets.h"
#include "tests/support/window_manager.h"

namespace {

// Each test has the target's session (an X server; under Wine a prefix too) and a window manager
// of its own: Wine's desktop stays on the X server it started on, so openbox comes with it.
class ManagedWindowTest : public WindowManagerProbeTest, public testing::WithParamInterface<Target> {
  protected:
    ManagedWindowTest() : WindowManagerProbeTest(GetParam().waitMs) {}

    void SetUp() override {
        const Target& target = GetParam();
        std::string missing = target.missingProgram();
        if (missing.empty()) {
            haveWindowManagerTools(&missing);
        }
        if (!missing.empty()) {
            GTEST_SKIP() << missing << " is not installed";
        }
        ASSERT_TRUE(prepared = target.prepare()) << "the " << target.name << " session did not start";
        ASSERT_TRUE(startWindowManager(&manager)) << manager.failure;
    }

    void TearDown() override {
        WindowManagerProbeTest::TearDown();
        stopWindowManager(&manager);
        if (prepared) {
            GetParam().finish();
        }
    }

    // Activated as a user's click would: openbox gives a new GLFW window the keyboard itself, and
    // a new Wine window not always.
    void startProbe(const std::vector<std::string>& args) override {
        ASSERT_TRUE(spawnChild(&probe, GetParam().command(GetParam().probePath, args)));
        ASSERT_NO_FATAL_FAILURE(openManagedWindow());
        xdotoolWithin("windowactivate --sync " + window, waitMs);
    }

    WindowManager manager;
    bool prepared = false;
};

TEST_P(ManagedWindowTest, MinimisedDrawsNothingAndRestoredResumesAndTheProgramIsToldOfEach) {
    ASSERT_NO_FATAL_FAILURE(startProbe({"--window-state"}));
    checkMinimiseAndRestore();
    quitAfterAll();
}

TEST_P(ManagedWindowTest, InEventModeARestoreRepaintsAndThenWaits) {
    ASSERT_NO_FATAL_FAILURE(startProbe({"--event"}));
    checkEventModeRestoreRepaintsAndWaits();
    quitAfterAll();
}

TEST_P(ManagedWindowTest, FullScreenCoversTheMonitorAndReturnsToTheSamePlacement) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkFullScreenAndBack();
    quitAfterAll();
}

TEST_P(ManagedWindowTest, FTakesTheWindowOutOfTheManagersFullScreen) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkManagerFullScreenEndsWithF();
    quitAfterAll();
}

TEST_P(ManagedWindowTest, TheFocusGoingElsewhereAndComingBackIsToldAndKeysAndModifiersWorkAgain) {
    ASSERT_NO_FATAL_FAILURE(startProbe({"--window-state"}));
    checkFocusAwayAndBack();
    quitAfterAll();
}

TEST_P(ManagedWindowTest, ASizeAskedForDuringTheLoopIsTheClientAreas) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkProgramsSizeTaken();
    quitAfterAll();
}

TEST_P(ManagedWindowTest, TheManagersCloseEndsTheLoopWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkManagerClose();
}

TEST_P(ManagedWindowTest, TheManagersCloseEndsVelmoWithStatusZero) {
    checkManagerCloseEndsVelmo(GetParam().command(GetParam().velmoPath, {}));
}

INSTANTIATE_TEST_SUITE_P(On, ManagedWindowTest, testing::Values(VELMO_TARGET(TARGET_VELMO_PATH, TARGET_PROBE_PATH)),
                         targetName);

} // namespace
