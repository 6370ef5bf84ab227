// zyr's loop rules on the Win32 platform under Wine, through the cross-built probe: no handler
// inside another when a platform call answers at once, and drawing through the system's modal
// move loop. Runs in wine_display_tests, on the Wine target.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "support/probe_checks.h"
#include "support/process.h"
#include "tests/support/targets.h"

namespace {

class WineLoopTest : public ProbeWindowTest {
  protected:
    WineLoopTest() : ProbeWindowTest(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)) {}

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
    ASSERT_NO_FATAL_FAILURE(start());
    std::string resize;
    xdotool("key f");
    EXPECT_EQ(linesUpToResize(&resize), std::vector<std::string>({"key 70 256", "after toggle"}));
    EXPECT_EQ(resize, "resize 1280 1024");
    xdotool("key f");
    EXPECT_EQ(linesUpToResize(&resize), std::vector<std::string>({"key 70 257", "key 70 256", "after toggle"}));
    EXPECT_EQ(resize, "resize 640 480");
    xdotool("key t");
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "key 84 257", &line, waitMs));
    quit();
    expectNothingNested();
}

// M and S post the window menu's Move and Size: the system's modal loop takes over the thread
// until Escape (Size first waits there for an arrow key to choose the border). The frames go on
// meanwhile, and keys work again after it.
TEST_F(WineLoopTest, DrawingGoesOnThroughTheModalMoveAndSizeLoopsAndKeysWorkAfterThem) {
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case {
        const char* key;
        const char* release;
    };
    const Case cases[] = {{"m", "key 77 257"}, {"s", "key 83 257"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::vector<std::string> others;
        int normal = countUpdates(1000, &others);
        xdotool(std::string("key ") + c.key);
        std::string line;
        ASSERT_TRUE(waitForLine(&probe, c.release, &line, waitMs));
        // Inside the modal loop a key press moves the window or is dropped; only its release arrives.
        xdotool("key a");
        ASSERT_TRUE(waitForLine(&probe, "key 65", &line, waitMs));
        EXPECT_EQ(line.substr(0, 10), "key 65 257") << "the modal loop is not running";
        others.clear();
        int during = countUpdates(2000, &others);
        printf("%s: updates in a second: %d before the modal loop, %d inside it\n", c.key, normal, during / 2);
        EXPECT_GE(during, 10) << "the frames stopped inside the modal loop";
        xdotool("key Escape"); // ends the modal loop, which takes the press
        ASSERT_TRUE(waitForLine(&probe, "key 27 257", &line, waitMs));
        xdotool("key q");
        expectLine("key 81 256");
        expectLine("key 81 257");
        EXPECT_GT(countUpdates(500, &others), 0);
    }
    quit();
    expectNothingNested();
}

// Sizing from the keyboard resizes the window at each arrow key, inside the modal loop: in the
// event mode each new size is drawn before anything else comes.
TEST_F(WineLoopTest, InTheEventModeEachNewSizeIsDrawnInsideTheSizeLoop) {
    ASSERT_NO_FATAL_FAILURE(start({"--event"}));
    std::vector<std::string> others;
    countUpdates(1000, &others); // the first paints
    xdotool("key s");
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "key 83 257", &line, waitMs));
    xdotool("key Right key Right key Right"); // the first chooses the right border
    std::vector<std::string> lines;
    long long deadline = nowMs() + 3000;
    while (nowMs() < deadline && nextLine(&probe, &line, (int)(deadline - nowMs()))) {
        lines.push_back(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
    }
    int resizes = 0;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].compare(0, 7, "resize ") == 0) {
            resizes++;
            ASSERT_LT(i + 1, lines.size()) << "nothing drawn after " << lines[i];
            EXPECT_EQ(lines[i + 1].compare(0, 7, "update "), 0) << "after " << lines[i] << ": " << lines[i + 1];
        }
    }
    EXPECT_GE(resizes, 2) << "the arrow keys did not size the window";
    xdotool("key Return");                                         // keeps the new size and ends the modal loop
    ASSERT_TRUE(waitForLine(&probe, "key 13 257", &line, waitMs)); // Return: ZYR_KEY_ENTER
    quit();
    expectNothingNested();
}

} // namespace
