// velmo.exe, the cross-built Windows program on zyr's Win32 platform, under Wine on a private X
// server, driven by real keys, pointer and wheel from xdotool. Wine turns them into window
// messages. All tests share one X server and one Wine prefix, made once for the run.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "support/image.h"
#include "support/probe_checks.h"
#include "support/process.h"
#include "support/velmo_window.h"
#include "support/wine.h"
#include "support/x11_close.h"
#include "support/x11_keymap.h"

namespace {

const int kWait = 15000; // ms; a window under Wine takes a few seconds to go away without a window manager
const char* const kTitle = "Velmo 1 - Continous loop keyboard and mouse";

class WineEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(startPrivateXServer());
        ASSERT_TRUE(startWine()) << "cannot make a Wine prefix";
    }
    void TearDown() override { stopWine(); }
};

const ::testing::Environment* const wineEnvironment = ::testing::AddGlobalTestEnvironment(new WineEnvironment);

// A console program on Windows writes its lines to a pipe with CR LF.
std::string windowsLines(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// The same scene through the same Mesa, drawn by the Linux build's scene snapshot.
Drawn expectedView(double rotX, double rotY, double rotZ) {
    return ::expectedView(SCENE_SNAPSHOT_PATH, rotX, rotY, rotZ);
}

// The processors a thread may run on, as /proc shows them ("0-14").
std::string allowedProcessors(const std::string& statusPath) {
    std::ifstream status(statusPath);
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 18, "Cpus_allowed_list:") == 0) {
            size_t start = line.find_first_not_of(" \t", 18);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

// The tests share the X server: the pointer goes where no new window opens, so that nothing
// moves under it before a test moves it.
void parkPointer() { xdotool("mousemove 1200 1000"); }

struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

Geometry geometryOf(const std::string& window) {
    Geometry g;
    std::istringstream lines(xdotool("getwindowgeometry --shell " + window));
    std::string line;
    while (std::getline(lines, line)) {
        sscanf(line.c_str(), "X=%d", &g.x);
        sscanf(line.c_str(), "Y=%d", &g.y);
        sscanf(line.c_str(), "WIDTH=%d", &g.width);
        sscanf(line.c_str(), "HEIGHT=%d", &g.height);
    }
    return g;
}

class WineVelmoTest : public VelmoWindowTest {
  protected:
    WineVelmoTest() : VelmoWindowTest(kWait) {}

    // Starts velmo.exe and waits for its window and its first frame. Without a window manager
    // nothing gives a new window the keyboard, so the test does, as a window manager would.
    void start(std::vector<std::string> args = {}) {
        parkPointer();
        ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, args)));
        window = xdotool(std::string("search --sync --onlyvisible --name '^") + kTitle + "$'");
        ASSERT_FALSE(window.empty());
        xdotool("windowfocus --sync " + window);
        for (int attempt = 0; attempt < 50 && !windowShowsGears(); attempt++) {
            usleep(100 * 1000);
        }
    }

    // Whether the first frame is on screen yet; the window may not be ready to capture at first.
    bool windowShowsGears() {
        Image image;
        return captureWindow(window, &image) && centroidOf(image, 0).pixels >= 2000;
    }
};

TEST_F(WineVelmoTest, TheTitleIsTheProgramsAndEscapeAndQEachEndWithStatusZero) {
    for (const char* key : {"Escape", "q"}) {
        SCOPED_TRACE(key);
        velmo = Child();
        start();
        EXPECT_EQ(xdotool("getwindowname " + window), kTitle);
        Geometry client = geometryOf(window);
        EXPECT_EQ(client.width, 640);
        EXPECT_EQ(client.height, 480);
        quitWith(key);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, "");
    }
}

TEST_F(WineVelmoTest, AFrameCountEndsTheRunWithStatusZero) {
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, {"5"})));
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err, "");
}

// The frame-rate lines come from the timer's real Windows calls (the performance counter), and
// every sample pins the process to one processor and lets it go again.
TEST_F(WineVelmoTest, FrameRateLinesComeOnceASecondAndTheAffinityIsWholeAfterTheFrames) {
    start();
    xdotool("key a");
    std::string first, second;
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &first, 5000));
    long long firstAt = nowMs();
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &second, 5000));
    long long gap = nowMs() - firstAt;
    EXPECT_GT(gap, 700);
    EXPECT_LT(gap, 2500);
    int frames = 0;
    ASSERT_EQ(sscanf(second.c_str(), "Frames per second: %d", &frames), 1);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(second.back(), '\r') << "a Windows console line";
    xdotool("key a");
    stopFrames();
    // The process's own threads (Wine names them after the program) may run where the test may:
    // the program was started so. Threads the driver starts natively (Mesa's llvmpipe workers and
    // its disk cache, which gives itself every processor) are not Windows threads: the process
    // affinity does not reach them.
    const std::string whole = allowedProcessors("/proc/self/status");
    ASSERT_FALSE(whole.empty());
    const std::string tasks = "/proc/" + std::to_string(velmo.pid) + "/task/";
    std::istringstream ids(runShell("ls " + tasks));
    std::string id;
    int threads = 0;
    while (ids >> id) {
        if (runShell("cat " + tasks + id + "/comm") == "velmo.exe\n") {
            threads++;
            EXPECT_EQ(allowedProcessors(tasks + id + "/status"), whole) << "thread " << id;
        }
    }
    EXPECT_GT(threads, 0);
    quitWith("Escape");
}

TEST_F(WineVelmoTest, ButtonPressAndReleaseWithCtrlAreEchoed) {
    start();
    xdotool("mousemove --window " + window + " 100 100");
    xdotool("keydown ctrl click 1 keyup ctrl");
    std::string line;
    ASSERT_TRUE(waitForLine(&velmo, "Event: mouse key up", &line, kWait));
    ASSERT_TRUE(waitForLine(&velmo, "Buttons: ", &line, kWait));
    EXPECT_EQ(velmo.out, windowsLines("Event: mouse key down\nModifiers: ctrl \nButtons: left \n"
                                      "Event: mouse key up\nModifiers: ctrl \nButtons: \n"));
    quitWith("Escape");
}

// Alt comes as WM_SYSKEYDOWN and its release alone would open the window menu, which would
// swallow the next key: X must still turn the view afterwards.
TEST_F(WineVelmoTest, AltLeftDragTurnsTheViewAndTheNextKeyStillArrives) {
    const Drawn start0 = expectedView(20, 30, 0), turned = expectedView(30, 30, 0), thenX = expectedView(30, 30, 5);
    start();
    Image still = stopFrames();
    expectDrawnAs(still, start0);
    xdotool("mousemove --window " + window + " 300 200");
    xdotool("keydown alt mousedown 1");
    Image drawn = frameAfter(still, "mousemove --window " + window + " 310 200");
    xdotool("mouseup 1 keyup alt");
    expectDrawnAs(drawn, turned);
    xdotool("key x");
    expectDrawnAs(oneFrame(drawn), thenX);
    quitWith("Escape");
}

TEST_F(WineVelmoTest, AltRightDragMovesEveryGearTheSameWay) {
    start();
    Image still = stopFrames();
    xdotool("mousemove --window " + window + " 300 200");
    xdotool("keydown alt mousedown 3");
    Image moved = frameAfter(still, "mousemove --window " + window + " 340 200");
    xdotool("mouseup 3 keyup alt");
    double shift[3];
    for (int channel = 0; channel < 3; channel++) {
        SCOPED_TRACE(testing::Message() << "gear " << channel + 1);
        Centroid before = centroidOf(still, channel), after = centroidOf(moved, channel);
        shift[channel] = after.x - before.x;
        EXPECT_GT(shift[channel], 10.0) << "to the right";
        EXPECT_NEAR(after.y, before.y, 1.5) << "and not up or down";
    }
    EXPECT_NEAR(shift[0], shift[1], 2.0);
    EXPECT_NEAR(shift[0], shift[2], 2.0);
    quitWith("Escape");
}

TEST_F(WineVelmoTest, CtrlWheelTurnsAboutZ) {
    const Drawn plus10 = expectedView(20, 30, 10), minus20 = expectedView(20, 30, -20);
    start();
    Image drawn = stopFrames();
    xdotool("mousemove --window " + window + " 320 240");
    drawn = frameAfter(drawn, "keydown ctrl click 4 keyup ctrl");
    expectDrawnAs(drawn, plus10);
    expectDrawnAs(frameAfter(drawn, "keydown ctrl click 5 click 5 click 5 keyup ctrl"), minus20);
    quitWith("Escape");
}

TEST_F(WineVelmoTest, EventModeStopsTheFramesUntilADragAsksAndContinuousResumes) {
    start();
    Image still = stopFrames();
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(still, capture(), 0), 0.0) << "no frames while nothing asks";
    xdotool("mousemove --window " + window + " 200 200");
    xdotool("keydown alt mousedown 1");
    Image asked = frameAfter(still, "mousemove --window " + window + " 201 200");
    xdotool("mouseup 1 keyup alt");
    EXPECT_GT(differingShare(still, asked, 0), 0.01) << "the drag asked for a frame";
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(asked, capture(), 0), 0.0) << "and only one";
    xdotool("key c");
    EXPECT_TRUE(changesFrom(asked)) << "the gears turn again";
    Image moving = capture();
    EXPECT_TRUE(changesFrom(moving)) << "and keep turning";
    quitWith("Escape");
}

TEST_F(WineVelmoTest, FullScreenCoversTheScreenAndComesBackToTheSamePlace) {
    start();
    Image windowed = stopFrames();
    const Geometry before = geometryOf(window);
    xdotool("key f");
    Image full = settledAtWidth(1280);
    EXPECT_EQ(full.width, 1280);
    EXPECT_EQ(full.height, 1024);
    Geometry covering = geometryOf(window);
    EXPECT_EQ(covering.x, 0);
    EXPECT_EQ(covering.y, 0);
    double ratio = (double)centroidOf(full, 0).pixels / (double)centroidOf(windowed, 0).pixels;
    EXPECT_GT(ratio, 3.0);
    EXPECT_LT(ratio, 5.0);
    xdotool("key f");
    Image back = settledAtWidth(640);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    Geometry after = geometryOf(window);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    quitWith("Escape");
}

// Mesa under Xvfb has no swap control, so V can only be seen not to disturb anything.
TEST_F(WineVelmoTest, VSyncSwitchedEitherWayKeepsTheFramesComing) {
    start();
    for (int press = 0; press < 2; press++) {
        SCOPED_TRACE(press);
        xdotool("key v");
        Image now = capture();
        EXPECT_TRUE(changesFrom(now));
    }
    quitWith("Escape");
    EXPECT_EQ(velmo.err, "");
}

TEST_F(WineVelmoTest, TheCloseButtonEndsTheRunWithStatusZero) {
    start();
    ASSERT_TRUE(sendCloseRequest(std::stoul(window)));
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.err, "");
}

// The layer itself, through the cross-built probe that prints every handler call.
class WineProbeTest : public ProbeWindowTest {
  protected:
    WineProbeTest() : ProbeWindowTest(kWait) {}

    void start(std::vector<std::string> args = {}) {
        parkPointer();
        ASSERT_TRUE(spawnChild(&probe, wineCommand(WINDOWS_PROBE_PATH, args)));
        window = xdotool("search --sync --onlyvisible --name '^zyr probe$'");
        ASSERT_FALSE(window.empty());
        xdotool("windowfocus --sync " + window);
        expectLine("init");
        expectLine("resize 640 480");
    }
};

const int kDown = 0x100, kUp = 0x101;
const int kOther = 0x1000, kVkShift = 0x10, kVkMenu = 0x12, kVkSpace = 0x20;

std::string keyLine(int code, int event) { return "key " + std::to_string(code) + " " + std::to_string(event); }

// Alt combinations come as WM_SYSKEYDOWN / WM_SYSKEYUP and must reach the program like any key.
TEST_F(WineProbeTest, KeyCodesEventKindsAltCombinationsAndRepeats) {
    start();
    struct Case {
        const char* key;
        int code;
    };
    const Case cases[] = {{"a", 'A'}, {"q", 'Q'}, {"z", 'Z'}, {"0", '0'}, {"9", '9'}, {"space", kOther + kVkSpace}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        xdotool(std::string("key ") + c.key);
        expectLine(keyLine(c.code, kDown));
        expectLine(keyLine(c.code, kUp));
    }
    for (const char* modifier : {"shift", "alt"}) {
        SCOPED_TRACE(modifier);
        int code = kOther + (modifier[0] == 's' ? kVkShift : kVkMenu);
        xdotool(std::string("keydown ") + modifier);
        expectLine(keyLine(code, kDown));
        xdotool("key x");
        expectLine(keyLine('X', kDown));
        expectLine(keyLine('X', kUp));
        xdotool(std::string("keyup ") + modifier);
        expectLine(keyLine(code, kUp));
    }
    // Alt pressed and released alone, then a plain key: nothing is swallowed.
    xdotool("key alt");
    expectLine(keyLine(kOther + kVkMenu, kDown));
    expectLine(keyLine(kOther + kVkMenu, kUp));
    xdotool("key x");
    expectLine(keyLine('X', kDown));
    expectLine(keyLine('X', kUp));
    // A held key repeats its press until the release.
    xdotool("keydown x");
    usleep(1200 * 1000);
    xdotool("keyup x");
    int presses = 0;
    std::string line;
    for (line = nextEvent(); line == keyLine('X', kDown); line = nextEvent()) {
        presses++;
    }
    EXPECT_GE(presses, 3);
    EXPECT_EQ(line, keyLine('X', kUp));
    quit();
}

// The key in the US Q place labelled A (as on a French keyboard) is A: Wine gives a letter key
// the virtual key of its label, and the platform keeps it.
TEST_F(WineProbeTest, LettersFollowTheLayoutsLabels) {
    const int usQ = 24, usA = 38;
    ASSERT_TRUE(swapKeyLabels(usQ, usA));
    ASSERT_EQ(keycodeOf("a"), usQ) << "xdotool types a on the key in the US Q place";
    start();
    xdotool("key a"); // now keycode 24
    expectLine(keyLine('A', kDown));
    expectLine(keyLine('A', kUp));
    xdotool("key q");
    expectLine(keyLine('Q', kDown));
    expectLine(keyLine('Q', kUp));
    quit();
    EXPECT_TRUE(swapKeyLabels(usQ, usA)) << "the other tests need the US map back";
}

// Positions are client pixels, the wheel's too (its message carries screen coordinates), and the
// flags show what is held after the event.
TEST_F(WineProbeTest, PointerButtonAndWheelPositionsAndFlags) {
    start();
    checkPointerButtonAndWheelFlags();
    quit();
}

// Event mode waits in the message queue: no updates and next to no processor time while
// nothing asks, and a change to continuous from a handler wakes it.
TEST_F(WineProbeTest, EventModeUpdatesOnlyOnRequestAndSleeps) {
    start({"--event"});
    std::vector<std::string> others;
    EXPECT_GE(countUpdates(1000, &others), 1); // the first paint
    EXPECT_TRUE(others.empty());
    long before = cpuTicks();
    EXPECT_EQ(countUpdates(3000, &others), 0) << "a repaint must not repeat";
    long used = cpuTicks() - before;
    EXPECT_LT(used * 100, 3 * sysconf(_SC_CLK_TCK)) << "CPU ticks used while idle: " << used;
    xdotool("key a");
    EXPECT_EQ(countUpdates(500, &others), 0) << "a key alone must not update";
    EXPECT_EQ(others.size(), 2u);
    others.clear();
    xdotool("key r"); // three zyrRedisplay calls
    EXPECT_EQ(countUpdates(500, &others), 1);
    xdotool("key c");
    EXPECT_GT(countUpdates(500, &others), 10);
    quit();
}

TEST_F(WineProbeTest, TheTitleIsSetFromUtf16DuringTheLoop) {
    start();
    EXPECT_EQ(xdotool("getwindowname " + window), "zyr probe");
    xdotool("key t");
    expectLine("key 84 256");
    expectLine("key 84 257");
    EXPECT_EQ(runShell("xprop -id " + window + " _NET_WM_NAME"),
              "_NET_WM_NAME(UTF8_STRING) = \"zyr \xC3\xA9\xF0\x9D\x84\x9E\"\n");
    quit();
}

TEST(WineRun, WithoutADisplayStatusOneAndOneLineNamingTheCause) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH), {"DISPLAY"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 1);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err.compare(0, 31, "zyr: cannot create the window: "), 0) << velmo.err;
    EXPECT_EQ(std::count(velmo.err.begin(), velmo.err.end(), '\n'), 1) << velmo.err;
}

// The tenth frame of the real scene drawn by the Windows build through Wine's OpenGL, against the
// reference the Linux image test uses, with its tolerance.
TEST(WineScene, TenthFrameMatchesTheReference) {
    const std::string out = "/tmp/velmo-wine-frame10-" + std::to_string(getpid()) + ".ppm";
    Child snapshot;
    ASSERT_TRUE(spawnChild(&snapshot, wineCommand(WINDOWS_SNAPSHOT_PATH, {windowsPath(out), "--frame", "10"})));
    ASSERT_EQ(waitChild(&snapshot, 60000), 0) << snapshot.err;
    Image drawn, reference;
    ASSERT_TRUE(readPpm(out, &drawn));
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    remove(out.c_str());
    expectSameFrame(drawn, reference);
}

// velmo.exe must start on a Windows with nothing installed beside it.
TEST(WindowsBuild, VelmoExeImportsOnlySystemDlls) {
    int status = -1;
    std::string dump = runShell(std::string(OBJDUMP_PATH) + " -p " VELMO_EXE_PATH, &status);
    ASSERT_EQ(status, 0);
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                          "opengl32.dll", "msvcrt.dll", "ole32.dll"};
    std::istringstream lines(dump);
    std::string line;
    std::set<std::string> imported;
    while (std::getline(lines, line)) {
        size_t at = line.find("DLL Name: ");
        if (at == std::string::npos) {
            continue;
        }
        std::string name = line.substr(at + 10);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return (char)std::tolower(c); });
        imported.insert(name);
        bool universalCrt = name.compare(0, 11, "api-ms-win-") == 0 || name == "ucrtbase.dll";
        EXPECT_TRUE(system.count(name) == 1 || universalCrt) << name << " is not part of Windows";
    }
    EXPECT_EQ(imported.count("opengl32.dll"), 1u);
    EXPECT_EQ(imported.count("user32.dll"), 1u);
}

} // namespace
