// velmo.exe's screenshot (the Windows Imaging Component's PNG) and --stats under Wine, each test
// in the Wine target's session of its own (built into wine_display_tests).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "support/image.h"
#include "support/process.h"
#include "tests/support/targets.h"
#include "tests/support/velmo_window.h"
#include "tests/support/wine.h"

namespace {

const int kWait = 60000; // ms: Wine is slow to start on a loaded machine

// A folder of the test's own under TMPDIR, removed at the end.
struct WineTempFolder {
    std::string path;
    WineTempFolder() {
        const char* base = getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/velmo-wine-shot-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr) {
            path = pattern;
        }
    }
    ~WineTempFolder() {
        if (!path.empty()) {
            runShell("rm -rf '" + path + "'");
        }
    }
};

// The Wine target's X server and prefix, made for each test.
class WineProgramTest : public TargetTest {
  protected:
    WineProgramTest() : TargetTest(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)) {}
};
class WineScreenshot : public WineProgramTest {};
class WineStats : public WineProgramTest {};

// Standard error under Windows ends its lines with CR LF.
std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The tenth frame saved by velmo.exe itself against the picture the Linux image test uses, with
// its tolerance.
TEST_F(WineScreenshot, TheTenthFrameSavedByVelmoExeMatchesTheReference) {
    WineTempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string shot = folder.path + "/frame10.png";
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, {"--screenshot", windowsPath(shot), "10"})));
    EXPECT_EQ(waitChild(&velmo, kWait), 0) << velmo.err;
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err, "");
    Image saved, reference;
    ASSERT_TRUE(readPng(shot, &saved));
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    expectSameFrame(saved, reference);
}

TEST_F(WineScreenshot, ADeviceOrAFolderIsRefusedBeforeTheWindowOpens) {
    WineTempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    struct Case {
        std::string target;
        const char* refusal;
    };
    const Case cases[] = {
        {"NUL", "Windows keeps the name for the device NUL"}, // refused by its name alone
        {windowsPath(folder.path), "it is a directory, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Child velmo;
        // Without DISPLAY a window could not open: status 2 and this line show the refusal came first.
        ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, {"--screenshot", c.target, "3"}), {"DISPLAY"}));
        EXPECT_EQ(waitChild(&velmo, kWait), 2);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(withoutCarriageReturns(velmo.err),
                  "velmo: cannot save the screenshot as " + c.target + ": " + c.refusal + "\n");
    }
}

// Without a window manager Wine takes about 2 s to close a window; the time of one frame must not
// hold it. The bound leaves the one frame (with llvmpipe's first shader compilations) 1.5 s, many
// times what it takes even on a busy machine, and stays below the close alone.
TEST_F(WineStats, TheTimeEndsWithTheLastFrameNotWithTheWindowsClose) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, {"--stats", "1"})));
    long long started = nowMs();
    EXPECT_EQ(waitChild(&velmo, kWait), 0) << velmo.err;
    long long wholeRunMs = nowMs() - started;
    double seconds = -1.0;
    ASSERT_EQ(sscanf(velmo.out.c_str(), "Drew 1 frames in %lf s", &seconds), 1) << velmo.out;
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 1.5) << "the whole run took " << wholeRunMs << " ms";
}

} // namespace
