// zyr's Win32 platform and velmo.exe under Wine with a real window manager (openbox). These tests
// have an X server of their own, with openbox on it, beside the one the other Wine tests share
// without a window manager; the Wine prefix is the same.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "support/process.h"
#include "support/window_manager.h"
#include "support/wine.h"

namespace {

// Milliseconds. The base class gets it for the probe checks, and waitChild for velmo.exe.
const int kWait = 15000;

// One instance serves the whole suite. SetUpTestSuite fills it, and SetUp and TearDown switch
// DISPLAY between its two names. An empty display means that no managed server is up.
struct ManagedServer {
    std::string display; // the managed server's DISPLAY
    std::string shared;  // the other tests' DISPLAY
    WindowManager manager;
};

ManagedServer managed;

class WineManagedTest : public WindowManagerProbeTest {
  protected:
    WineManagedTest() : WindowManagerProbeTest(kWait) {}

    static void SetUpTestSuite() {
        // Missing tools are no failure here: managed.display stays empty and SetUp skips each
        // test.
        std::string missing;
        if (!haveWindowManagerTools(&missing)) {
            return;
        }
        const char* shared = getenv("DISPLAY");
        managed.shared = shared != nullptr ? shared : "";
        if (startPrivateXServer()) {
            // startPrivateXServer leaves the new server's name in DISPLAY, so it is read back
            // before the shared name returns below.
            managed.display = getenv("DISPLAY");
            if (!startWindowManager(&managed.manager)) {
                // A server without its manager counts as none: SetUp then fails each test, and
                // TearDownTestSuite has no manager to stop.
                managed.display.clear();
            }
        }
        setenv("DISPLAY", managed.shared.c_str(), 1);
    }

    static void TearDownTestSuite() {
        if (!managed.display.empty()) {
            setenv("DISPLAY", managed.display.c_str(), 1);
            stopWindowManager(&managed.manager);
            setenv("DISPLAY", managed.shared.c_str(), 1);
        }
    }

    void SetUp() override {
        std::string missing;
        if (!haveWindowManagerTools(&missing)) {
            GTEST_SKIP() << missing << " is not installed";
        }
        // With the tools installed, a server or manager that did not start is a failure, not a
        // skip.
        ASSERT_FALSE(managed.display.empty()) << "no X server with openbox";
        setenv("DISPLAY", managed.display.c_str(), 1);
    }

    void TearDown() override {
        // The base class finishes while DISPLAY still names the managed server. googletest calls
        // TearDown after a skip or a failed SetUp too; the shared name is then merely set again.
        WindowManagerProbeTest::TearDown();
        setenv("DISPLAY", managed.shared.c_str(), 1);
    }

    void startProbe(const std::vector<std::string>& args) override {
        ASSERT_TRUE(spawnChild(&probe, wineCommand(WINDOWS_PROBE_PATH, args)));
        window = xdotool("search --sync --onlyvisible --name '^zyr probe$'");
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(waitUntilManaged(window));
        expectLine("init");
        expectLine("resize 640 480");
        // Activation is a request to the window manager, hence the wait until the window is
        // managed. The keys of the later checks need the focus.
        xdotool("windowactivate --sync " + window);
    }
};

TEST_F(WineManagedTest, MinimisedDrawsNothingAndRestoredResumes) {
    startProbe({});
    checkMinimiseAndRestore();
    quitAfterAll();
}

TEST_F(WineManagedTest, InEventModeARestoreRepaintsOnce) {
    startProbe({"--event"});
    checkEventModeRestoreRepaintsOnce();
    quitAfterAll();
}

TEST_F(WineManagedTest, FullScreenCoversTheMonitorAndReturnsToTheSamePlacement) {
    startProbe({});
    checkFullScreenAndBack();
    quitAfterAll();
}

TEST_F(WineManagedTest, KeysAndModifiersWorkAfterTheFocusWentElsewhereAndCameBack) {
    startProbe({});
    checkFocusAwayAndBack();
    quitAfterAll();
}

TEST_F(WineManagedTest, TheManagersCloseEndsTheLoopWithStatusZero) {
    startProbe({});
    // No quitAfterAll: the close itself ends the probe.
    checkManagerClose();
}

TEST_F(WineManagedTest, TheManagersCloseEndsVelmoWithStatusZero) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH)));
    const std::string velmoWindow = xdotool("search --sync --onlyvisible --name '^Velmo 1 - '");
    ASSERT_FALSE(velmoWindow.empty());
    ASSERT_TRUE(waitUntilManaged(velmoWindow));
    // wmctrl -c asks the manager to close the window, and -i makes it take the argument as a
    // window id, not a title.
    runShell("wmctrl -i -c " + velmoWindow);
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.err, "");
}

} // namespace
