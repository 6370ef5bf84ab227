// velmo on zyr's Wayland platform, end to end: weston nested in a private Xvfb, with real keys,
// pointer and wheel from xdotool on weston's X window, which weston hands on as Wayland input.
// velmo runs with no DISPLAY. Each test has a weston of its own: it starts in about 0.1 s.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "support/image.h"
#include "support/probe_checks.h"
#include "support/process.h"
#include "support/velmo_window.h"
#include "support/weston.h"
#include "window/zyr.h"

namespace {

const int kWait = 10000;
const char* const kTitle = "Velmo 1 - Continous loop keyboard and mouse";

Drawn expectedView(double rotX, double rotY, double rotZ) {
    return ::expectedView(SCENE_SNAPSHOT_PATH, rotX, rotY, rotZ);
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where velmo's frame is in weston's output: the box around the runs of pure black (the scene's
// background) at least 32 pixels long. The desktop's background, the panel and the pointer have
// none that long.
Rect frameIn(const Image& output) {
    int left = output.width, top = output.height, right = -1, bottom = -1;
    for (int y = 0; y < output.height; y++) {
        int run = 0;
        for (int x = 0; x < output.width; x++) {
            const unsigned char* p = &output.rgb[(size_t)(y * output.width + x) * 3];
            run = p[0] == 0 && p[1] == 0 && p[2] == 0 ? run + 1 : 0;
            if (run >= 32) {
                left = std::min(left, x - run + 1);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Rect frame;
    if (right >= 0) {
        frame = {left, top, right - left + 1, bottom - top + 1};
    }
    return frame;
}

Image crop(const Image& image, const Rect& r) {
    Image part;
    part.width = r.width;
    part.height = r.height;
    for (int y = r.y; y < r.y + r.height; y++) {
        const unsigned char* row = &image.rgb[(size_t)(y * image.width + r.x) * 3];
        part.rgb.insert(part.rgb.end(), row, row + (size_t)r.width * 3);
    }
    return part;
}

std::string shotPath(const char* name) { return "/tmp/velmo-wayland-" + std::to_string(getpid()) + "-" + name; }

class WaylandVelmoTest : public VelmoWindowTest {
  protected:
    WaylandVelmoTest() : VelmoWindowTest(kWait) {}

    // A weston with the X server's own layout (US); the expected views are drawn on its X server.
    void SetUp() override {
        if (!westonInstalled()) {
            GTEST_SKIP() << "weston is not installed: the Wayland tests run velmo on Debian's weston";
        }
        ASSERT_NO_FATAL_FAILURE(startCompositor());
    }

    void TearDown() override {
        VelmoWindowTest::TearDown();
        stopWeston(&weston);
    }

    // A weston with the X keyboard layout given (nullptr: the X server's own), in place of the last.
    void startCompositor(const char* layout = nullptr) {
        stopWeston(&weston);
        std::string why;
        ASSERT_TRUE(startWeston(&weston, layout, &why)) << why;
        window = weston.window;
    }

    // Starts velmo on weston and waits for its first frame.
    void start(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
        park();
        args.insert(args.begin(), VELMO_PATH);
        std::vector<std::string> all = westonClientEnvironment(weston);
        all.insert(all.end(), env.begin(), env.end());
        ASSERT_TRUE(spawnChild(&velmo, args, all));
        long long deadline = nowMs() + kWait;
        Image output;
        bool ended = false;
        do {
            usleep(100 * 1000);
            pump(&velmo, 0);
            ended = velmo.outFd < 0 && velmo.errFd < 0;
            if (captureWindow(weston.window, &output)) {
                placed = frameIn(output);
            }
        } while ((placed.width != 640 || centroidOf(crop(output, placed), 0).pixels < 2000) && !ended &&
                 nowMs() < deadline);
        ASSERT_FALSE(ended) << "velmo ended at start: " << velmo.err;
        ASSERT_EQ(placed.width, 640) << "no 640 x 480 frame of velmo's on weston's output; velmo said: " << velmo.err;
        ASSERT_EQ(placed.height, 480);
    }

    // velmo's frame, wherever it is on the output now.
    Image capture() override {
        Image output;
        EXPECT_TRUE(captureWindow(weston.window, &output));
        Rect now = frameIn(output);
        return now.width > 0 ? crop(output, now) : Image();
    }

    // The pointer on the panel's empty middle, away from velmo's frame.
    void park() { westonPointerTo(weston, kWestonWidth / 2, 16); }

    // The pointer at (x, y) of velmo's frame as placed at the start.
    void pointerAt(int x, int y) { westonPointerTo(weston, placed.x + x, placed.y + y); }
    std::string motionTo(int x, int y) { return westonMotionTo(weston, placed.x + x, placed.y + y); }

    // The frame drawn after the input, once the pointer is parked again: weston draws its pointer
    // over velmo's frame, where it would hide part of the gears.
    Image drawnAfter(const Image& before, const std::string& xdotoolCommands) {
        xdotool(xdotoolCommands);
        park();
        EXPECT_TRUE(changesFrom(before)) << "no frame after: " << xdotoolCommands;
        return settled();
    }

    // The frame velmo saves at its end (read back from its own buffer) when it ends after the
    // input: in the event mode, with the pointer at (300, 200) of its frame, the press, the
    // pointer moved right to dragToX unless that is 0, and the release. weston shows velmo's
    // 10-bit buffers a level darker, which moves the edges of what counts as a gear's colour from
    // view to view, so the views are compared in these frames.
    Image savedFrameAfter(const std::string& press, int dragToX = 0, const std::string& release = "") {
        const std::string shot = shotPath("view.png");
        Image saved;
        remove(shot.c_str());
        velmo = Child();
        start({"--screenshot", shot});
        if (HasFatalFailure()) {
            return saved;
        }
        Image still = stopFrames();
        if (!press.empty()) {
            pointerAt(300, 200);
            std::string input = press;
            if (dragToX != 0) {
                input += " " + motionTo(dragToX, 200) + " " + release;
            }
            drawnAfter(still, input);
        }
        quitWith("Escape");
        EXPECT_TRUE(readPng(shot, &saved));
        remove(shot.c_str());
        return saved;
    }

    Weston weston;
    Rect placed; // velmo's frame on the output when it started
};

// WAYLAND_DEBUG prints every request the client sends: the title and the application's id.
TEST_F(WaylandVelmoTest, AFrameCountEndsWithZeroAndTheToplevelHasTheTitle) {
    std::vector<std::string> env = westonClientEnvironment(weston);
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "5"}, env));
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err, "");

    velmo = Child();
    env.push_back("WAYLAND_DEBUG=1");
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "5"}, env));
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_TRUE(std::regex_search(velmo.err,
                                  std::regex(std::string("xdg_toplevel@[0-9]+\\.set_title\\(\"") + kTitle + "\"\\)")))
        << velmo.err.substr(0, 4000);
    EXPECT_TRUE(std::regex_search(velmo.err, std::regex("xdg_toplevel@[0-9]+\\.set_app_id\\(\"[^\"]+\"\\)")));
}

// zyr's choice of platform as a user meets it: velmo 3 started with each environment, on weston
// (seen in WAYLAND_DEBUG's lines) or on the X server weston runs in. The runtime folder also
// holds the default socket name, wayland-0, for the sessions that name no socket.
TEST_F(WaylandVelmoTest, TheEnvironmentChoosesThePlatform) {
    ASSERT_EQ(symlink(weston.socket.c_str(), (weston.runtimeDir + "/wayland-0").c_str()), 0);
    const std::string display = getenv("DISPLAY");
    enum Outcome { kWayland, kX11, kFails };
    struct Case {
        const char* what;
        std::vector<std::string> env;
        Outcome outcome;
    };
    const Case cases[] = {
        {"WAYLAND_DISPLAY and DISPLAY", {"WAYLAND_DISPLAY=" + weston.socket}, kWayland},
        {"ZYR_PLATFORM=x11 beside them", {"WAYLAND_DISPLAY=" + weston.socket, "ZYR_PLATFORM=x11"}, kX11},
        {"DISPLAY alone", {}, kX11},
        {"XDG_SESSION_TYPE=wayland, the default socket", {"XDG_SESSION_TYPE=wayland"}, kWayland},
        {"ZYR_PLATFORM=wayland, the default socket", {"ZYR_PLATFORM=wayland"}, kWayland},
        {"no such compositor, DISPLAY: X11", {"WAYLAND_DISPLAY=no-such-socket"}, kX11},
        {"no such compositor, no DISPLAY", {"WAYLAND_DISPLAY=no-such-socket", "DISPLAY"}, kFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> env = {"WAYLAND_DISPLAY",
                                        "XDG_SESSION_TYPE",
                                        "ZYR_PLATFORM",
                                        "WAYLAND_DEBUG=1",
                                        "XDG_RUNTIME_DIR=" + weston.runtimeDir,
                                        "DISPLAY=" + display};
        env.insert(env.end(), c.env.begin(), c.env.end());
        velmo = Child();
        ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "3"}, env));
        EXPECT_EQ(waitChild(&velmo, kWait), c.outcome == kFails ? 1 : 0) << velmo.err.substr(0, 2000);
        EXPECT_EQ(velmo.err.find("xdg_toplevel@") != std::string::npos, c.outcome == kWayland);
        if (c.outcome == kFails) {
            EXPECT_EQ(velmo.err.rfind("zyr: cannot connect to the Wayland compositor no-such-socket: ", 0), 0u)
                << velmo.err;
            EXPECT_EQ(std::count(velmo.err.begin(), velmo.err.end(), '\n'), 1) << velmo.err;
        }
    }
}

TEST_F(WaylandVelmoTest, EscapeAndQEachEndWithStatusZero) {
    for (const char* key : {"Escape", "q"}) {
        SCOPED_TRACE(key);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(start());
        quitWith(key);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, "");
    }
}

TEST_F(WaylandVelmoTest, FrameRateLinesComeAboutOnceASecondWhileSwitchedOn) {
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
    xdotool("key a");
    waitForLine(&velmo, "Frames per second: ", nullptr, 300); // one may have been on its way
    std::string late;
    EXPECT_FALSE(waitForLine(&velmo, "Frames per second: ", &late, 2500)) << late;
    quitWith("Escape");
}

TEST_F(WaylandVelmoTest, ButtonPressAndReleaseWithCtrlAreEchoed) {
    start();
    pointerAt(100, 100);
    xdotool("keydown ctrl click 1 keyup ctrl");
    std::string line;
    ASSERT_TRUE(waitForLine(&velmo, "Event: mouse key up", &line, kWait));
    ASSERT_TRUE(waitForLine(&velmo, "Buttons: ", &line, kWait));
    EXPECT_EQ(velmo.out, "Event: mouse key down\nModifiers: ctrl \nButtons: left \n"
                         "Event: mouse key up\nModifiers: ctrl \nButtons: \n");
    quitWith("Escape");
}

TEST_F(WaylandVelmoTest, DragsWheelAndKeysTurnTheDrawnView) {
    struct Case {
        const char* what;
        const char* press; // xdotool commands with the pointer at (300, 200) of the frame
        int dragToX;       // then the pointer moves there, unless 0
        const char* release;
        double rotX, rotY, rotZ;
    };
    const Case cases[] = {
        {"Alt + left drag 10 pixels right", "keydown alt mousedown 1", 310, "mouseup 1 keyup alt", 30, 30, 0},
        {"Ctrl + wheel up", "keydown ctrl click 4 keyup ctrl", 0, "", 20, 30, 10},
        {"Ctrl + wheel down three steps", "keydown ctrl click 5 click 5 click 5 keyup ctrl", 0, "", 20, 30, -30},
        {"Shift + wheel up", "keydown shift click 4 keyup shift", 0, "", 20, 40, 0},
        {"X, then a wheel step with no modifier for a frame", "key x click 4", 0, "", 20, 30, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn expected = expectedView(c.rotX, c.rotY, c.rotZ);
        expectDrawnAs(savedFrameAfter(c.press, c.dragToX, c.release), expected);
    }
}

TEST_F(WaylandVelmoTest, AltRightDragMovesEveryGearTheSameWay) {
    const Image still = savedFrameAfter("");
    const Image moved = savedFrameAfter("keydown alt mousedown 3", 340, "mouseup 3 keyup alt");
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
}

TEST_F(WaylandVelmoTest, EventModeStopsTheFramesUntilADragAsksAndContinuousResumes) {
    start();
    Image still = stopFrames();
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(still, capture(), 0), 0.0) << "no frames while nothing asks";
    xdotool("key x"); // a key alone draws nothing
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(still, capture(), 0), 0.0);
    pointerAt(200, 200);
    Image asked = drawnAfter(still, "keydown alt mousedown 1 " + motionTo(201, 200) + " mouseup 1 keyup alt");
    EXPECT_GT(differingShare(still, asked, 0), 0.01) << "the drag asked for a frame";
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(asked, capture(), 0), 0.0) << "and only one";
    xdotool("key c");
    EXPECT_TRUE(changesFrom(asked)) << "the gears turn again";
    Image moving = capture();
    EXPECT_TRUE(changesFrom(moving)) << "and keep turning";
    quitWith("Escape");
}

// libdecor's title bar, 24 pixels above the frame, with its buttons at the right end. Minimised,
// velmo gets no frame callbacks and no keys from weston: it draws on (its frame-rate lines go
// on), and once weston's switcher (Super+Tab) brings it back, Q ends it. The close button ends
// the run with status 0.
TEST_F(WaylandVelmoTest, TheTitleBarsMinimiseAndCloseButtons) {
    const int minimiseX = 559, closeX = 627, buttonY = -12;
    start();
    xdotool("key a");
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", nullptr, 5000));
    pointerAt(minimiseX, buttonY);
    xdotool("click 1");
    park();
    usleep(500 * 1000);
    EXPECT_EQ(capture().width, 0) << "velmo's frame is off the output";
    waitForLine(&velmo, "Frames per second: ", nullptr, 1500); // one may hold frames from before
    std::string line;
    for (int second = 0; second < 2; second++) {
        ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &line, 3000)) << "frames go on while minimised";
        EXPECT_GT(atoi(line.c_str() + 19), 5) << line;
    }
    xdotool("key super+Tab");
    usleep(500 * 1000);
    quitWith("q");
    EXPECT_EQ(velmo.err, "");

    velmo = Child();
    ASSERT_NO_FATAL_FAILURE(start());
    pointerAt(closeX, buttonY);
    xdotool("click 1");
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.err, "");
}

// In full screen the drawable is the output's size: the last frame saved is 1024 x 768.
TEST_F(WaylandVelmoTest, FullScreenCoversTheOutputAndComesBack) {
    const std::string shot = shotPath("full.png");
    remove(shot.c_str());
    start({"--screenshot", shot});
    Image windowed = stopFrames();
    xdotool("key f"); // the new size draws a frame even in the event mode
    Image full = settledAtWidth(kWestonWidth);
    EXPECT_EQ(full.width, kWestonWidth);
    EXPECT_EQ(full.height, kWestonHeight);
    // The horizontal field stays fixed: the gears grow with the width.
    double ratio = (double)centroidOf(full, 0).pixels / (double)centroidOf(windowed, 0).pixels;
    EXPECT_GT(ratio, 2.0);
    EXPECT_LT(ratio, 3.2);
    xdotool("key f");
    Image back = settledAtWidth(640);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    xdotool("key f");
    settledAtWidth(kWestonWidth);
    quitWith("Escape");
    Image saved;
    ASSERT_TRUE(readPng(shot, &saved));
    EXPECT_EQ(saved.width, kWestonWidth);
    EXPECT_EQ(saved.height, kWestonHeight);
    remove(shot.c_str());
}

TEST_F(WaylandVelmoTest, VSyncSwitchedEitherWayKeepsTheFramesComing) {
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

// Letters follow the labels of weston's keymap, which it takes from the X server: on a French
// keyboard A is where the US Q is. A Cyrillic layout has no Latin labels, so its letters fall back
// to their key's place on a US keyboard.
TEST_F(WaylandVelmoTest, LettersFollowTheLayoutAndNonLatinKeysTheirPlace) {
    struct Case {
        const char* layout;
        const char* keyA; // the X key symbols xdotool types
        const char* keyQ;
    };
    const Case cases[] = {{"fr", "a", "q"}, {"ru", "Cyrillic_ef", "Cyrillic_shorti"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(startCompositor(c.layout));
        ASSERT_NO_FATAL_FAILURE(start());
        xdotool(std::string("key ") + c.keyA);
        EXPECT_TRUE(waitForLine(&velmo, "Frames per second: ", nullptr, 5000)) << "A switches the frame rate on";
        quitWith(c.keyQ);
    }
}

TEST_F(WaylandVelmoTest, TheTenthFrameMatchesTheReference) {
    const std::string shot = shotPath("frame10.png");
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "10", "--screenshot", shot}, westonClientEnvironment(weston)));
    ASSERT_EQ(waitChild(&velmo, kWait), 0) << velmo.err;
    Image drawn, reference;
    ASSERT_TRUE(readPng(shot, &drawn));
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    remove(shot.c_str());
    expectSameFrame(drawn, reference);
}

// The compositor going away breaks the connection: the loop ends with 1 and one line, in either
// update mode.
TEST_F(WaylandVelmoTest, KillingWestonEndsVelmoWithStatusOneAndOneLine) {
    for (const char* mode : {"c", "e"}) {
        SCOPED_TRACE(mode);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(startCompositor());
        ASSERT_NO_FATAL_FAILURE(start());
        xdotool(std::string("key ") + mode);
        usleep(300 * 1000);
        killCompositor(&weston);
        EXPECT_EQ(waitChild(&velmo, kWait), 1);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(std::count(velmo.err.begin(), velmo.err.end(), '\n'), 1) << velmo.err;
        EXPECT_EQ(velmo.err.rfind("zyr: lost the connection to the Wayland compositor: ", 0), 0u) << velmo.err;
    }
}

// The layer itself, through the probe that prints every handler call.
class WaylandProbeTest : public ProbeWindowTest {
  protected:
    WaylandProbeTest() : ProbeWindowTest(kWait) {}

    void SetUp() override {
        if (!westonInstalled()) {
            GTEST_SKIP() << "weston is not installed: the Wayland tests run the probe on Debian's weston";
        }
        std::string why;
        ASSERT_TRUE(startWeston(&weston, nullptr, &why)) << why;
        window = weston.window;
        westonPointerTo(weston, kWestonWidth / 2, 16); // on the panel, off the probe's window
    }

    void TearDown() override {
        ProbeWindowTest::TearDown();
        stopWeston(&weston);
    }

    void start(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
        args.insert(args.begin(), ZYR_PROBE_PATH);
        std::vector<std::string> all = westonClientEnvironment(weston);
        all.insert(all.end(), env.begin(), env.end());
        ASSERT_TRUE(spawnChild(&probe, args, all));
        expectLine("init");
        expectLine("resize 640 480");
    }

    // Where the probe's surface is on the output, from where it says the pointer is: the
    // desktop shell places a 640 x 480 window anywhere, but always over (512, 400).
    void findSurface() {
        westonPointerTo(weston, 512, 400);
        xdotool(westonMotionTo(weston, 513, 400));
        std::string line;
        int x = -1, y = -1;
        ASSERT_TRUE(waitForLine(&probe, "move ", &line, kWait));
        std::vector<std::string> others;
        countUpdates(300, &others); // the rest of the way in
        // The pointer may arrive in more than one motion (at 512, then at 513): the last is at 513.
        for (const std::string& other : others) {
            if (other.compare(0, 5, "move ") == 0) {
                line = other;
            }
        }
        ASSERT_EQ(sscanf(line.c_str(), "move %d %d", &x, &y), 2) << line;
        surfaceX = 513 - x;
        surfaceY = 400 - y;
    }

    // Once the pointers agree (after findSurface), motion within weston's window keeps them so.
    std::string motionTo(int x, int y) override { return westonMotionTo(weston, surfaceX + x, surfaceY + y); }

    Weston weston;
    int surfaceX = 0, surfaceY = 0;
};

std::string keyLine(int code, int event) { return "key " + std::to_string(code) + " " + std::to_string(event); }

TEST_F(WaylandProbeTest, KeyCodesReleasesAndRepeats) {
    start();
    struct Case {
        const char* key;
        int code;
    };
    const Case cases[] = {{"a", 'A'}, {"q", 'Q'}, {"z", 'Z'}, {"0", '0'}, {"9", '9'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        xdotool(std::string("key ") + c.key);
        expectLine(keyLine(c.code, ZYR_EVENT_DOWN));
        expectLine(keyLine(c.code, ZYR_EVENT_UP));
    }
    // A held key repeats its press, from the platform's own timer, until the release.
    xdotool("keydown x");
    usleep(1200 * 1000);
    xdotool("keyup x");
    int presses = 0;
    std::string line;
    for (line = nextEvent(); line == keyLine('X', ZYR_EVENT_DOWN); line = nextEvent()) {
        presses++;
    }
    EXPECT_GE(presses, 3);
    EXPECT_EQ(line, keyLine('X', ZYR_EVENT_UP));
    quit();
}

// Positions in surface pixels, and the flags of what is held at each event.
TEST_F(WaylandProbeTest, PointerButtonAndWheelPositionsAndFlags) {
    start();
    ASSERT_NO_FATAL_FAILURE(findSurface());
    checkPointerButtonAndWheelFlags();
    quit();
}

// Event mode waits on the connection: no updates and next to no processor time while nothing
// asks, and a change to continuous from a handler wakes it.
TEST_F(WaylandProbeTest, EventModeUpdatesOnlyOnRequestAndSleeps) {
    start({"--event"});
    std::vector<std::string> others;
    EXPECT_GE(countUpdates(1000, &others), 1); // the first frame
    EXPECT_TRUE(others.empty());
    long before = cpuTicks();
    EXPECT_EQ(countUpdates(3000, &others), 0) << "a frame must not repeat";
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

// The frame callbacks asked for in WAYLAND_DEBUG's lines from the first line holding `from` to
// the first holding `to` (or the end), and how many of them were answered with done. A callback's
// id is reused only once it is done.
struct Callbacks {
    int asked = 0;
    int done = 0;
};

Callbacks frameCallbacksBetween(const std::string& debug, const std::string& from, const std::string& to) {
    Callbacks callbacks;
    size_t start = debug.find(from);
    if (start == std::string::npos) {
        return callbacks;
    }
    size_t end = debug.find(to, start);
    std::set<std::string> pending;
    const std::regex asked("wl_surface@[0-9]+\\.frame\\(new id (wl_callback@[0-9]+)\\)");
    const std::regex done("\\] (wl_callback@[0-9]+)\\.done\\(");
    std::istringstream lines(debug.substr(start, end == std::string::npos ? std::string::npos : end - start));
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, match, asked)) {
            callbacks.asked++;
            pending.insert(match[1]);
        } else if (std::regex_search(line, match, done) && pending.erase(match[1]) == 1) {
            callbacks.done++;
        }
    }
    return callbacks;
}

// weston sends a minimised surface no frame callbacks (and no keys): the loop must not wait for
// them. Its updates go on, paced by the platform, and once weston's switcher (Super+Tab) brings
// the window back, Escape ends it.
TEST_F(WaylandProbeTest, AMinimisedWindowGetsNoFrameCallbacksAndItsLoopRunsOn) {
    start({}, {"WAYLAND_DEBUG=1"});
    // On the screen, weston answers the frame callbacks (a loaded machine may answer late).
    std::vector<std::string> others;
    long long deadline = nowMs() + kWait;
    while (frameCallbacksBetween(probe.err, ".set_app_id(", "no such line").done < 3 && nowMs() < deadline) {
        countUpdates(100, &others);
    }
    ASSERT_GE(frameCallbacksBetween(probe.err, ".set_app_id(", "no such line").done, 3);
    ASSERT_TRUE(others.empty()) << others[0];
    xdotool("key m");
    expectLine(keyLine('M', ZYR_EVENT_DOWN));
    EXPECT_GE(countUpdates(1000, &others), 10);
    pump(&probe, 0);
    const std::string debug = probe.err;
    xdotool("key super+Tab");
    countUpdates(500, &others);
    const Callbacks minimised = frameCallbacksBetween(debug, ".set_minimized()", "no such line");
    EXPECT_GE(minimised.asked, 10) << "each update asks for one";
    EXPECT_EQ(minimised.done, 0) << "weston answered frame callbacks of the minimised window";
    xdotool("key Escape");
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "end 0", &line, kWait));
    EXPECT_EQ(waitChild(&probe, kWait), 0);
}

} // namespace
