// zyr's Win32 platform and velmo.exe under Wine with a real window manager (openbox). A process
// of its own, beside the Wine tests without one: Wine's desktop stays on the X server it started
// on, so these tests have their own server, openbox and Wine prefix from the start.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "support/process.h"
#include "tests/support/window_manager.h"
#include "tests/support/wine.h"

namespace {

// Runs the probe and velmo.exe on one X server, Wine prefix and openbox, started by the first test
// that gets past the tool checks and reused by the later ones. A probe test calls startProbe, then
// one inherited check, then quitAfterAll unless the check was the close itself. The session is
// kept in a global because gtest builds a new fixture object for each test.
const int kWait = 15000;

// After a failed start tried is true and ready false, so later tests fail at once in SetUp instead
// of waiting for another attempt.
struct ManagedSession {
    bool tried = false;
    bool ready = false;
    WindowManager manager;
};

ManagedSession managed;

class WineManagedTest : public WindowManagerProbeTest {
  protected:
    WineManagedTest() : WindowManagerProbeTest(kWait) {}

    static void TearDownTestSuite() {
        if (managed.ready) {
            stopWindowManager(&managed.manager);
        }
    }

    void SetUp() override {
        std::string missing;
        if (!haveWindowManagerTools(&missing)) {
            GTEST_SKIP() << missing << " is not installed";
        }
        missing = wineMissingProgram();
        if (!missing.empty()) {
            GTEST_SKIP() << missing << " is not installed: this test needs it";
        }
        if (!managed.tried) {
            managed.tried = true;
            // The order matters: openbox needs the X server. If the session fails, && skips the
            // manager, and the message below falls back to wineStartFailure().
            managed.ready = startWineSession() && startWindowManager(&managed.manager);
        }
        ASSERT_TRUE(managed.ready) << "no X server with openbox and a Wine prefix: "
                                   << (managed.manager.failure.empty() ? wineStartFailure() : managed.manager.failure);
    }

    void startProbe(const std::vector<std::string>& args) override {
        ASSERT_TRUE(spawnChild(&probe, wineCommand(WINDOWS_PROBE_PATH, args)));
        // A fatal failure in a helper returns only from that helper; without this wrapper the
        // activation would go on without a window.
        ASSERT_NO_FATAL_FAILURE(openManagedWindow());
        xdotoolWithin("windowactivate --sync " + window, waitMs);
    }
};

TEST_F(WineManagedTest, MinimisedDrawsNothingAndRestoredResumes) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkMinimiseAndRestore();
    quitAfterAll();
}

TEST_F(WineManagedTest, InEventModeARestoreRepaintsAndThenWaits) {
    ASSERT_NO_FATAL_FAILURE(startProbe({"--event"}));
    checkEventModeRestoreRepaintsAndWaits();
    quitAfterAll();
}

TEST_F(WineManagedTest, FullScreenCoversTheMonitorAndReturnsToTheSamePlacement) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkFullScreenAndBack();
    quitAfterAll();
}

TEST_F(WineManagedTest, FTakesTheWindowOutOfTheManagersFullScreen) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkManagerFullScreenEndsWithF();
    quitAfterAll();
}

TEST_F(WineManagedTest, KeysAndModifiersWorkAfterTheFocusWentElsewhereAndCameBack) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkFocusAwayAndBack();
    quitAfterAll();
}

TEST_F(WineManagedTest, TheManagersCloseEndsTheLoopWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(startProbe({}));
    checkManagerClose();
}

TEST_F(WineManagedTest, TheManagersCloseEndsVelmoWithStatusZero) {
    checkManagerCloseEndsVelmo(wineCommand(VELMO_EXE_PATH));
}

} // namespace
