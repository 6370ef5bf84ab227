// zyr's GLFW platform and velmo under a real window manager (openbox) on a private X server:
// minimising, restoring, full screen with a frame around the window, the focus and the manager's
// close. The tests without a window manager are elsewhere; many users run without one.
#include <gtest/gtest.h>

#include "support/process.h"
#include "tests/support/window_manager.h"

namespace {

const int kWait = 10000;

// Each test has an X server and a window manager of its own.
class GlfwManagedTest : public WindowManagerProbeTest {
  protected:
    GlfwManagedTest() : WindowManagerProbeTest(kWait) {}

    void SetUp() override {
        std::string missing;
        if (!haveWindowManagerTools(&missing)) {
            GTEST_SKIP() << missing << " is not installed";
        }
        ASSERT_TRUE(startPrivateXServer());
        ASSERT_TRUE(startWindowManager(&manager)) << manager.failure;
    }

    void TearDown() override {
        WindowManagerProbeTest::TearDown();
        stopWindowManager(&manager);
    }

    // The manager gives a new window the focus itself.
    void startProbe(const std::vector<std::string>& args) override {
        std::vector<std::string> argv = args;
        argv.insert(argv.begin(), ZYR_PROBE_PATH);
        ASSERT_TRUE(spawnChild(&probe, argv));
        ASSERT_NO_FATAL_FAILURE(openManagedWindow());
    }

    WindowManager manager;
};

TEST_F(GlfwManagedTest, MinimisedDrawsNothingAndRestoredResumes) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkMinimiseAndRestore();
    quitAfterAll();
}

TEST_F(GlfwManagedTest, InEventModeARestoreRepaintsAndThenWaits) {
    ASSERT_NO_FATAL_FAILURE(startProbe({"--event"}));
    checkEventModeRestoreRepaintsAndWaits();
    quitAfterAll();
}

TEST_F(GlfwManagedTest, FullScreenCoversTheMonitorAndReturnsToTheSamePlacement) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkFullScreenAndBack();
    quitAfterAll();
}

TEST_F(GlfwManagedTest, FTakesTheWindowOutOfTheManagersFullScreen) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkManagerFullScreenEndsWithF();
    quitAfterAll();
}

TEST_F(GlfwManagedTest, KeysAndModifiersWorkAfterTheFocusWentElsewhereAndCameBack) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkFocusAwayAndBack();
    quitAfterAll();
}

TEST_F(GlfwManagedTest, TheManagersCloseEndsTheLoopWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkManagerClose();
}

TEST_F(GlfwManagedTest, TheManagersCloseEndsVelmoWithStatusZero) { checkManagerCloseEndsVelmo({VELMO_PATH}); }

} // namespace
