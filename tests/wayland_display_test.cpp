// velmo and the probe on zyr's Wayland platform, in what only Wayland shows: the choice of
// platform, the title bar's minimise button, weston's keymap, the compositor going away and a
// window that gets no frame callbacks. The scenarios every target runs are in end_to_end_test.cpp,
// built for the Wayland target into wayland_end_to_end_tests (see support/wayland_target.cpp).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "support/image.h"
#include "support/process.h"
#include "support/target.h"
#include "support/velmo_window.h"
#include "support/weston.h"
#include "support/x11_keymap.h"
#include "window/zyr.h"

namespace {

class WaylandVelmo : public VelmoEndToEnd {
  protected:
    // A weston with the X keyboard layout given, in place of the test's first.
    void restartWeston(const char* layout) {
        stopWeston(testWeston());
        std::string why;
        ASSERT_TRUE(startWeston(testWeston(), layout, &why)) << why;
    }
};
class WaylandProbe : public ProbeEndToEnd {};

INSTANTIATE_TEST_SUITE_P(On, WaylandVelmo, ::testing::Values(waylandTarget(VELMO_PATH, ZYR_PROBE_PATH)), targetName);
INSTANTIATE_TEST_SUITE_P(On, WaylandProbe, ::testing::Values(waylandTarget(VELMO_PATH, ZYR_PROBE_PATH)), targetName);

// zyr's choice of platform as a user meets it: velmo 3 started with each environment, on weston
// (seen in WAYLAND_DEBUG's lines) or on the X server weston runs in. The runtime folder also
// holds the default socket name, wayland-0, for the sessions that name no socket.
TEST_P(WaylandVelmo, TheEnvironmentChoosesThePlatform) {
    const Weston& weston = *testWeston();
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
        EXPECT_EQ(waitChild(&velmo, waitMs), c.outcome == kFails ? 1 : 0) << velmo.err.substr(0, 2000);
        EXPECT_EQ(velmo.err.find("xdg_toplevel@") != std::string::npos, c.outcome == kWayland);
        if (c.outcome == kFails) {
            EXPECT_EQ(velmo.err.rfind("zyr: cannot connect to the Wayland compositor no-such-socket: ", 0), 0u)
                << velmo.err;
            EXPECT_EQ(std::count(velmo.err.begin(), velmo.err.end(), '\n'), 1) << velmo.err;
        }
    }
}

// libdecor's title bar, 24 pixels above the frame, with its minimise button near the right end
// (the close button's scenario is in end_to_end_test.cpp). Minimised, velmo gets no frame
// callbacks and no keys from weston: it draws on (its frame-rate lines go on), and once weston's
// switcher (Super+Tab) brings it back, Q ends it.
TEST_P(WaylandVelmo, TheTitleBarsMinimiseButton) {
    const int minimiseX = 559, buttonY = -12;
    start();
    xdotool("key a");
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", nullptr, 5000));
    act("at " + std::to_string(minimiseX) + " " + std::to_string(buttonY) + " | click 1");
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
}

TEST_P(WaylandVelmo, TheTenthFrameMatchesTheReference) {
    const std::string shot = makeTemporaryFile("velmo-frame10", ".png");
    remove(shot.c_str()); // velmo makes it
    spawn({"10", "--screenshot", shot});
    ASSERT_EQ(waitChild(&velmo, waitMs), 0) << velmo.err;
    Image drawn, reference;
    ASSERT_TRUE(readPng(shot, &drawn));
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    remove(shot.c_str());
    expectSameFrame(drawn, reference);
}

// The compositor going away breaks the connection: the loop ends with 1 and one line, in either
// update mode.
TEST_P(WaylandVelmo, KillingWestonEndsVelmoWithStatusOneAndOneLine) {
    for (const char* mode : {"c", "e"}) {
        SCOPED_TRACE(mode);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(restartWeston(nullptr));
        ASSERT_NO_FATAL_FAILURE(start());
        xdotool(std::string("key ") + mode);
        usleep(300 * 1000);
        killCompositor(testWeston());
        EXPECT_EQ(waitChild(&velmo, waitMs), 1);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(std::count(velmo.err.begin(), velmo.err.end(), '\n'), 1) << velmo.err;
        EXPECT_EQ(velmo.err.rfind("zyr: lost the connection to the Wayland compositor: ", 0), 0u) << velmo.err;
    }
}

// Letters follow the labels of weston's keymap, which it takes from the X server: on a French
// keyboard A is where the US Q is. A Cyrillic layout has no Latin labels, so its letters fall back
// to their key's place on a US keyboard; so does the semicolon on Greek's Q place and the slash on
// Hebrew's, where no key prints q.
TEST_P(WaylandVelmo, LettersFollowTheLayoutAndNonLatinKeysTheirPlace) {
    struct Case {
        const char* layout;
        const char* keyA; // the X key symbols xdotool types
        const char* keyQ;
        int keycodeQ; // where xdotool must find keyQ
    };
    const Case cases[] = {{"fr", "a", "q", 38},
                          {"ru", "Cyrillic_ef", "Cyrillic_shorti", 24},
                          {"gr", "Greek_alpha", "semicolon", 24},
                          {"il", "hebrew_shin", "slash", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(restartWeston(c.layout));
        ASSERT_EQ(keycodeOf(c.keyQ), c.keycodeQ) << "xdotool types " << c.keyQ << " there";
        ASSERT_NO_FATAL_FAILURE(start());
        xdotool(std::string("key ") + c.keyA);
        EXPECT_TRUE(waitForLine(&velmo, "Frames per second: ", nullptr, 5000)) << "A switches the frame rate on";
        quitWith(c.keyQ);
    }
}

std::string keyLine(int code, int event) { return "key " + std::to_string(code) + " " + std::to_string(event); }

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
TEST_P(WaylandProbe, AMinimisedWindowGetsNoFrameCallbacksAndItsLoopRunsOn) {
    spawn({}, {"WAYLAND_DEBUG=1"});
    openWindow();
    expectLine("init");
    expectLine("resize 640 480");
    // On the screen, weston answers the frame callbacks (a loaded machine may answer late).
    std::vector<std::string> others;
    long long deadline = nowMs() + waitMs;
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
    EXPECT_TRUE(waitForLine(&probe, "end 0", &line, waitMs));
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

} // namespace
