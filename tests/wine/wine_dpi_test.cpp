// zyr's Win32 platform and velmo.exe on a screen of 192 DPI under Wine (LogPixels in a copy of the
// session's prefix) beside the session's own 96 DPI: the client area scales with the DPI, the
// saved frame is the drawable's pixels, pointer positions are in window units, and a DPI change
// (which Wine never sends, so the probe sends it) resizes the window to the rectangle it suggests.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/image.h"
#include "support/process.h"
#include "tests/support/targets.h"
#include "tests/support/velmo_window.h"
#include "tests/support/wine.h"

namespace {

const int kWait = 30000; // ms: Wine is slow to start on a loaded machine
const char kVelmoTitle[] = "^Velmo 1 - Continous loop keyboard and mouse$";

std::string wineserver() {
    std::string wine = WINE64_PATH;
    return wine.substr(0, wine.rfind('/') + 1) + "wineserver";
}

// The session's prefix copied once, with the screen's DPI set to 192. Its server is stopped
// first, so that the registry on disk is complete. The copy's server keeps its folder in the
// copy's own temporary folder, which outlives the session's.
struct HighDpiPrefix {
    std::string path;
    bool tried = false;
};

HighDpiPrefix highDpi;

// The variables that run Wine in the high-DPI prefix, for a shell or for spawnChild.
std::vector<std::string> highDpiVariables() {
    return {"WINEPREFIX=" + highDpi.path, "TMPDIR=" + highDpi.path + "/tmp"};
}

std::string inHighDpi(const std::string& command) {
    std::string line = "env";
    for (const std::string& variable : highDpiVariables()) {
        line += " '" + variable + "'";
    }
    return line + " " + command;
}

void removeHighDpiPrefix() {
    if (!highDpi.path.empty()) {
        runShell(inHighDpi(wineserver() + " -k >/dev/null 2>&1"));
        runShell(inHighDpi(wineserver() + " -w >/dev/null 2>&1"));
        runShell("rm -rf '" + highDpi.path + "'");
    }
}

std::string highDpiPrefix() {
    if (highDpi.tried) {
        return highDpi.path;
    }
    highDpi.tried = true;
    const char* session = getenv("WINEPREFIX");
    if (session == nullptr) {
        return "";
    }
    const std::string copy = std::string(session) + "-192";
    runShell(wineserver() + " -k >/dev/null 2>&1");
    runShell(wineserver() + " -w >/dev/null 2>&1");
    int status = -1;
    runShell("cp -a '" + std::string(session) + "' '" + copy + "'", &status);
    if (status != 0) {
        return "";
    }
    highDpi.path = copy;
    atexit(removeHighDpiPrefix);
    runShell(inHighDpi(std::string(WINE64_PATH)) +
                 " reg add 'HKCU\\Control Panel\\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1",
             &status);
    if (status != 0) {
        highDpi.path.clear();
    }
    return highDpi.path;
}

// A screen's DPI: its Wine prefix, and the factor from window units to device pixels.
struct Screen {
    const char* name;
    int scale;
};

const Screen kScreens[] = {{"96 DPI", 1}, {"192 DPI", 2}};

class WineDpi : public TargetTest {
  protected:
    WineDpi() : TargetTest(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)) {}

    void SetUp() override {
        TargetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        ASSERT_FALSE(highDpiPrefix().empty()) << "cannot make the prefix of 192 DPI";
        xdotool("mousemove 1 1"); // where no window's client area starts
    }

    void TearDown() override {
        if (program.pid > 0) {
            waitChild(&program, 1);
        }
        TargetTest::TearDown();
    }

    // The environment that runs a program on the screen.
    std::vector<std::string> on(const Screen& screen) {
        if (screen.scale == 1) {
            return {};
        }
        highDpiPrefix();
        return highDpiVariables();
    }

    // Starts a Windows program on the screen and waits for its window.
    void startOn(const Screen& screen, const char* exe, const std::vector<std::string>& args, const char* title) {
        ASSERT_TRUE(spawnChild(&program, wineCommand(exe, args), on(screen)));
        window = waitForWindow(title, kWait);
        ASSERT_FALSE(window.empty()) << "no window; the program is " << childState(&program, 1000);
        xdotool("windowfocus --sync " + window);
    }

    // Waits for a line of the probe, without the CR of a Windows console; "" on timeout.
    std::string probeLine(const std::string& prefix) {
        std::string line;
        if (!waitForLine(&program, prefix, &line, kWait)) {
            return "";
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return line;
    }

    void moveTo(int x, int y) {
        xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    }

    Child program;
};

// 640 x 480 window units: the client area, the first resize and the pointer positions.
TEST_F(WineDpi, TheClientAreaScalesWithTheDpiAndThePointerIsInWindowUnits) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        startOn(screen, WINDOWS_PROBE_PATH, {}, "^zyr probe$");
        const int s = screen.scale;
        EXPECT_EQ(probeLine("resize "), "resize " + std::to_string(640 * s) + " " + std::to_string(480 * s));
        // Device pixels of the window, reported in window units.
        moveTo(100 * s, 60 * s);
        EXPECT_EQ(probeLine("move 100 60"), "move 100 60 0");
        moveTo(300 * s + s - 1, 61 * s); // a part of a unit does not count
        EXPECT_EQ(probeLine("move 300 61"), "move 300 61 0");
        xdotool("key Escape");
        EXPECT_EQ(waitChild(&program, kWait), 0) << program.out;
    }
}

// Windows sends WM_DPICHANGED when the window reaches a monitor of another DPI, suggesting the
// rectangle that keeps its size in window units; zyr takes it, and the scale follows.
TEST_F(WineDpi, ADpiChangeTakesTheSuggestedSizeAndTheNewScale) {
    startOn(kScreens[0], WINDOWS_PROBE_PATH, {}, "^zyr probe$");
    EXPECT_EQ(probeLine("resize "), "resize 640 480");
    xdotool("key d");
    EXPECT_EQ(probeLine("scale "), "scale 200");
    EXPECT_EQ(probeLine("resize "), "resize 1280 960");
    moveTo(200, 120);
    EXPECT_EQ(probeLine("move 100 60"), "move 100 60 0");
    xdotool("key Escape");
    EXPECT_EQ(waitChild(&program, kWait), 0) << program.out;
}

// Two by two pixels averaged into one: a 1280 x 960 frame as a 640 x 480 one.
Image halved(const Image& image) {
    Image half;
    half.width = image.width / 2;
    half.height = image.height / 2;
    half.rgb.resize((size_t)half.width * half.height * 3);
    for (int y = 0; y < half.height; y++) {
        for (int x = 0; x < half.width; x++) {
            for (int c = 0; c < 3; c++) {
                int sum = 0;
                for (int dy = 0; dy < 2; dy++) {
                    for (int dx = 0; dx < 2; dx++) {
                        sum += image.rgb[((size_t)(2 * y + dy) * image.width + 2 * x + dx) * 3 + c];
                    }
                }
                half.rgb[((size_t)y * half.width + x) * 3 + c] = (unsigned char)((sum + 2) / 4);
            }
        }
    }
    return half;
}

// The gears at the same places as in a picture of 640 x 480, within a pixel of that size.
void expectGearsAt(const Image& image, const Image& reference, double tolerance) {
    for (int channel = 0; channel < 3; channel++) {
        Centroid seen = centroidOf(image, channel), expected = centroidOf(reference, channel);
        SCOPED_TRACE(testing::Message() << "gear " << channel + 1);
        EXPECT_GT(seen.pixels, 2000);
        EXPECT_NEAR(seen.x, expected.x, tolerance);
        EXPECT_NEAR(seen.y, expected.y, tolerance);
    }
}

// The frame is saved in device pixels: at 192 DPI four times the pixels, the same picture.
TEST_F(WineDpi, TheSavedFrameHasTheDrawablesPixels) {
    const std::string folder = makeTemporaryFolder("velmo-wine-dpi");
    ASSERT_FALSE(folder.empty());
    Image reference;
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        const std::string shot = folder + "/frame10-" + std::to_string(screen.scale) + ".png";
        ASSERT_TRUE(
            spawnChild(&program, wineCommand(VELMO_EXE_PATH, {"--screenshot", windowsPath(shot), "10"}), on(screen)));
        EXPECT_EQ(waitChild(&program, kWait), 0) << program.err;
        Image saved;
        ASSERT_TRUE(readPng(shot, &saved));
        EXPECT_EQ(saved.width, 640 * screen.scale);
        EXPECT_EQ(saved.height, 480 * screen.scale);
        if (saved.width == 1280 && saved.height == 960) {
            saved = halved(saved);
        }
        if (saved.width == 640 && saved.height == 480) {
            expectGearsAt(saved, reference, 0.5);
        }
    }
    runShell("rm -rf '" + folder + "'");
}

// An Alt + left drag turns the view a degree per window unit: 40 units right are 40 degrees about X
// on either screen, 80 device pixels at 192 DPI.
TEST_F(WineDpi, ADragTurnsTheViewAsFarOnEitherScreen) {
    const std::string folder = makeTemporaryFolder("velmo-wine-dpi");
    ASSERT_FALSE(folder.empty());
    Image turned;
    {
        const std::string expected = folder + "/expected.png";
        Child snapshot;
        ASSERT_TRUE(spawnChild(&snapshot, {SCENE_SNAPSHOT_PATH, expected, "--frame", "1", "--rot-x", "60", "--rot-y",
                                           "30", "--rot-z", "0"}));
        ASSERT_EQ(waitChild(&snapshot, kWait), 0) << snapshot.err;
        ASSERT_TRUE(readPng(expected, &turned));
    }
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        const std::string shot = folder + "/dragged-" + std::to_string(screen.scale) + ".png";
        startOn(screen, VELMO_EXE_PATH, {"--screenshot", windowsPath(shot)}, kVelmoTitle);
        const int s = screen.scale;
        moveTo(300 * s, 200 * s);
        xdotool("keydown alt mousedown 1");
        moveTo(320 * s, 200 * s);
        moveTo(340 * s, 200 * s);
        xdotool("mouseup 1 keyup alt");
        usleep(500 * 1000); // a few frames with the new view
        xdotool("key Escape");
        EXPECT_EQ(waitChild(&program, kWait), 0) << program.err;
        Image saved;
        ASSERT_TRUE(readPng(shot, &saved));
        if (saved.width == 1280 && saved.height == 960) {
            saved = halved(saved);
        }
        ASSERT_EQ(saved.width, 640);
        // The gears' own turning moves their centres by up to about 2 pixels; 5 degrees of view
        // move them 10 or more.
        expectGearsAt(saved, turned, 3.0);
    }
    runShell("rm -rf '" + folder + "'");
}

} // namespace
