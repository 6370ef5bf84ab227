// zyr's loop rules on the Win32 platform under Wine, through the cross-built probe: no handler
// inside another when a platform call answers at once, and drawing through the system's modal
// move loop. Runs in wine_display_tests, on its X server and Wine prefix.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "support/probe_checks.h"
#include "support/process.h"
#include "support/wine.h"

namespace {

const int kWait = 15000; // ms; Wine's windows are slow to come and go without a window manager

class WineLoopTest : public ProbeWindowTest {
  protected:
    WineLoopTest() : ProbeWindowTest(kWait) {}

    void start() {
        xdotool("mousemove 1200 1000"); // where no new window opens
        ASSERT_TRUE(spawnChild(&probe, wineCommand(WINDOWS_PROBE_PATH)));
        window = xdotool("search --sync --onlyvisible --name '^zyr probe$'");
        ASSERT_FALSE(window.empty());
        xdotool("windowfocus --sync " + window);
        expectLine("init");
        expectLine("resize 640 480");
    }

    // The lines before the next resize report, and that report.
    std::vector<std::string> linesUpToResize(std::string* resize) {
        std::vector<std::string> before, events;
        EXPECT_TRUE(waitForLine(&probe, "resize", resize, waitMs, &before)) << "no resize";
        for (std::string& line : before) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.compare(0, 7, "update ") != 0 && line.compare(0, 5, "move ") != 0) {
                events.push_back(line);
            }
        }
        if (!resize->empty() && resize->back() == '\r') {
            resize->pop_back();
        }
        return events;
    }

    void expectNothingNested() { EXPECT_EQ(probe.out.find("NESTED"), std::string::npos) << probe.out; }
};

// Full screen makes the system send WM_SIZE from inside SetWindowPos, in the key handler: the
// resize must come after that handler has returned.
TEST_F(WineLoopTest, FullScreenAndATitleSetDuringTheLoopRunNoHandlerInsideAnother) {
    start();
    std::string resize;
    xdotool("key f");
    EXPECT_EQ(linesUpToResize(&resize), std::vector<std::string>({"key 70 256", "after toggle"}));
    EXPECT_EQ(resize, "resize 1280 1024");
    xdotool("key f");
    EXPECT_EQ(linesUpToResize(&resize), std::vector<std::string>({"key 70 257", "key 70 256", "after toggle"}));
    EXPECT_EQ(resize, "resize 640 480");
    xdotool("key t");
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "key 84 257", &line, kWait));
    quit();
    expectNothingNested();
}

// M posts the window menu's Move: the system's modal move loop takes over the thread until
// Escape. The frames go on meanwhile, and keys work again after it.
TEST_F(WineLoopTest, DrawingGoesOnThroughTheModalMoveLoopAndKeysWorkAfterIt) {
    start();
    std::vector<std::string> others;
    int normal = countUpdates(1000, &others);
    xdotool("key m");
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "key 77 257", &line, kWait));
    // Inside the move loop a key press moves the window or is dropped; only its release arrives.
    xdotool("key a");
    ASSERT_TRUE(waitForLine(&probe, "key 65", &line, kWait));
    EXPECT_EQ(line.substr(0, 10), "key 65 257") << "the move loop is not running";
    others.clear();
    int during = countUpdates(2000, &others);
    printf("updates in a second: %d before the move loop, %d inside it\n", normal, during / 2);
    EXPECT_GE(during, 10) << "the frames stopped inside the move loop";
    xdotool("key Escape"); // ends the move loop, which takes the press
    ASSERT_TRUE(waitForLine(&probe, "key 27 257", &line, kWait));
    xdotool("key q");
    expectLine("key 81 256");
    expectLine("key 81 257");
    EXPECT_GT(countUpdates(500, &others), 0);
    quit();
    expectNothingNested();
}

} // namespace
