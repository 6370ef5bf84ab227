// velmo on zyr's Wayland platform, in what only Wayland shows: the choice of platform, the title
// bar's minimise button, weston's keymap, the compositor going away and a window that gets no
// frame callbacks. The scenarios every target runs are in end_to_end_test.cpp, built for the
// Wayland target into wayland_end_to_end_tests (see zyr's support/wayland_target.cpp); the probe's
// own Wayland tests are zyr's (window/tests/display/zyr_wayland_display_test.cpp).
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include "support/image.h"
#include "support/process.h"
#include "tests/support/targets.h"
#include "tests/support/velmo_window.h"
#include "support/weston.h"
#include "support/x11_keymap.h"
#include "zyr.h"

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

INSTANTIATE_TEST_SUITE_P(On, WaylandVelmo, ::testing::Values(waylandTarget(VELMO_PATH, ZYR_PROBE_PATH)), targetName);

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
        std::string err; // on X11 all of standard error; on failure how its one line starts
    };
    const std::string unknown = "zyr: ZYR_PLATFORM names no platform zyr knows (wayland, x11, win32, web): "
                                "choosing from the session\n";
    const std::string noSocket = "zyr: cannot connect to the Wayland compositor no-such-socket: ";
    const Case cases[] = {
        {"WAYLAND_DISPLAY and DISPLAY", {"WAYLAND_DISPLAY=" + weston.socket}, kWayland, ""},
        {"ZYR_PLATFORM=x11 beside them", {"WAYLAND_DISPLAY=" + weston.socket, "ZYR_PLATFORM=x11"}, kX11, ""},
        {"DISPLAY alone", {}, kX11, ""},
        {"XDG_SESSION_TYPE=wayland, the default socket", {"XDG_SESSION_TYPE=wayland"}, kWayland, ""},
        {"ZYR_PLATFORM=wayland, the default socket", {"ZYR_PLATFORM=wayland"}, kWayland, ""},
        {"ZYR_PLATFORM names no platform", {"ZYR_PLATFORM=mir"}, kX11, unknown},
        {"ZYR_PLATFORM names one this build lacks", {"ZYR_PLATFORM=win32"}, kFails, "zyr: ZYR_PLATFORM=win32, but "},
        {"no such compositor, DISPLAY: X11", {"WAYLAND_DISPLAY=no-such-socket"}, kX11, ""},
        {"no such compositor, no DISPLAY", {"WAYLAND_DISPLAY=no-such-socket", "DISPLAY"}, kFails, noSocket},
        // libwayland looks for a relative name in XDG_RUNTIME_DIR, and for an absolute one there only.
        {"no XDG_RUNTIME_DIR, a relative name, DISPLAY: X11",
         {"WAYLAND_DISPLAY=" + weston.socket, "XDG_RUNTIME_DIR"},
         kX11,
         ""},
        {"no XDG_RUNTIME_DIR, a relative name, no DISPLAY",
         {"WAYLAND_DISPLAY=no-such-socket", "XDG_RUNTIME_DIR", "DISPLAY"},
         kFails,
         noSocket + "XDG_RUNTIME_DIR is not set"},
        // libwayland's own line on a name too long for a socket: in zyr's line, or unseen on X11.
        {"a socket name too long, DISPLAY: X11", {"WAYLAND_DISPLAY=" + std::string(120, 'x')}, kX11, ""},
        {"a socket name too long, no DISPLAY",
         {"WAYLAND_DISPLAY=" + std::string(120, 'x'), "DISPLAY"},
         kFails,
         "zyr: cannot connect to the Wayland compositor " + std::string(120, 'x') +
             ": File name too long (libwayland: "},
        {"no XDG_RUNTIME_DIR, an absolute name",
         {"WAYLAND_DISPLAY=" + weston.runtimeDir + "/" + weston.socket, "XDG_RUNTIME_DIR"},
         kWayland,
         ""},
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
            EXPECT_EQ(velmo.err.rfind(c.err, 0), 0u) << velmo.err;
            EXPECT_EQ(std::count(velmo.err.begin(), velmo.err.end(), '\n'), 1) << velmo.err;
        }
        if (c.outcome == kX11) {
            EXPECT_EQ(velmo.err, c.err) << "nothing of Wayland's on X11";
        }
    }
}

// A socket in the runtime folder whose server accepts every connection and never reads from it:
// a compositor that hangs before its first answer. Ends the accepting process when done.
struct SilentCompositor {
    pid_t server = -1;
    std::string socket; // its name, for WAYLAND_DISPLAY

    SilentCompositor(const std::string& runtimeDir, const std::string& name) : socket(name) {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof address.sun_path, "%s/%s", runtimeDir.c_str(), name.c_str());
        int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0 || bind(listener, (sockaddr*)&address, sizeof address) != 0 || listen(listener, 8) != 0) {
            return;
        }
        server = fork();
        if (server == 0) {
            for (;;) {
                accept(listener, nullptr, nullptr); // kept open until the process ends
            }
        }
        close(listener);
    }
    ~SilentCompositor() {
        if (server > 0) {
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
        }
    }
};

// A compositor that takes the connection and never answers holds no start for ever: past zyr's
// bound (5 s) velmo falls back to X11 where DISPLAY is set, and otherwise, or when ZYR_PLATFORM
// chose Wayland, ends with status 1 and one line. Both a server that never reads and weston
// stopped with SIGSTOP; the runs of each go side by side.
TEST_P(WaylandVelmo, ACompositorThatNeverAnswersEndsTheWaitForIt) {
    Weston& weston = *testWeston();
    const std::string display = getenv("DISPLAY");
    enum Outcome { kX11, kFails };
    struct Case {
        const char* what;
        std::vector<std::string> env;
        Outcome outcome;
    };
    const Case cases[] = {
        {"DISPLAY: X11", {}, kX11},
        {"ZYR_PLATFORM=wayland: no fallback", {"ZYR_PLATFORM=wayland"}, kFails},
        {"no DISPLAY", {"DISPLAY"}, kFails},
    };
    SilentCompositor silent(weston.runtimeDir, "zyr-silent");
    ASSERT_GT(silent.server, 0) << "no silent server: " << strerror(errno);
    ASSERT_EQ(kill(weston.compositor, SIGSTOP), 0);
    struct Resume {
        pid_t compositor;
        ~Resume() { kill(compositor, SIGCONT); } // on every way out, for weston's own end
    } resume = {weston.compositor};
    for (const std::string& socket : {silent.socket, weston.socket}) {
        SCOPED_TRACE(socket == silent.socket ? "a server that never reads" : "weston stopped");
        Child runs[3];
        for (int i = 0; i < 3; i++) {
            std::vector<std::string> env = {"XDG_SESSION_TYPE", "ZYR_PLATFORM", "XDG_RUNTIME_DIR=" + weston.runtimeDir,
                                            "WAYLAND_DISPLAY=" + socket, "DISPLAY=" + display};
            env.insert(env.end(), cases[i].env.begin(), cases[i].env.end());
            ASSERT_TRUE(spawnChild(&runs[i], {VELMO_PATH, "3"}, env));
        }
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(cases[i].what);
            EXPECT_EQ(waitChild(&runs[i], 5000 + waitMs), cases[i].outcome == kFails ? 1 : 0) << runs[i].err;
            if (cases[i].outcome == kFails) {
                EXPECT_EQ(runs[i].err, "zyr: the Wayland compositor " + socket + " did not answer within 5 s\n");
            } else {
                EXPECT_EQ(runs[i].err, "");
            }
        }
    }
}

// Processor time a process has used so far, in clock ticks (utime and stime, fields 14 and 15
// of its stat, counted after the command name in parentheses).
long cpuTicksOf(pid_t pid) {
    std::string stat = runShell("cat /proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    long utime = 0, stime = 0;
    if (close == std::string::npos ||
        sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2) {
        return -1;
    }
    return utime + stime;
}

// libdecor's title bar, 24 pixels above the frame, with its minimise button near the right end
// (the close button's scenario is in end_to_end_test.cpp). Minimised, velmo gets no frame
// callbacks and no keys from weston: it draws nothing (no frame-rate lines) and takes almost no
// processor time, and once weston's switcher (Super+Tab) brings it back, it draws again and Q
// ends it.
TEST_P(WaylandVelmo, TheTitleBarsMinimiseButtonStopsTheFramesUntilTheWindowIsBack) {
    const int minimiseX = 559, buttonY = -12;
    ASSERT_NO_FATAL_FAILURE(start());
    xdotool("key a");
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", nullptr, 5000));
    act({at(minimiseX, buttonY), click(1)});
    usleep(500 * 1000);
    EXPECT_EQ(capture().width, 0) << "velmo's frame is off the output";
    waitForLine(&velmo, "Frames per second: ", nullptr, 1200); // one may hold frames from before
    const long ticksBefore = cpuTicksOf(velmo.pid);
    std::string line;
    EXPECT_FALSE(waitForLine(&velmo, "Frames per second: ", &line, 2000)) << "frames go on while minimised: " << line;
    const long ticksHidden = cpuTicksOf(velmo.pid) - ticksBefore;
    EXPECT_GE(ticksBefore, 0);
    EXPECT_LE(ticksHidden, kMostTicksWhileHidden) << "processor time while minimised, in ticks";
    xdotool("key super+Tab");
    EXPECT_TRUE(waitForLine(&velmo, "Frames per second: ", &line, 5000)) << "no frames once the window is back";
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

// Beside the title, which every target checks, the toplevel names its application.
TEST_P(WaylandVelmo, TheToplevelAsksForAnApplicationId) {
    spawn({"5"});
    const pid_t started = velmo.pid;
    EXPECT_EQ(waitChild(&velmo, waitMs), 0);
    const std::string requests = requestLogOf(started);
    EXPECT_TRUE(std::regex_search(requests, std::regex("xdg_toplevel@[0-9]+\\.set_app_id\\(\"[^\"]+\"\\)")))
        << requests;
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

// V on Wayland: with vertical sync (as velmo starts) velmo draws at the pace of weston's frame
// callbacks, never more than the output's 60 Hz; V turns the sync off, and velmo draws far faster;
// V again brings the pace back. A busy moment spoils a round, never all three.
TEST_P(WaylandVelmo, VSwitchesBetweenWestonsPaceAndAsFastAsVelmoDraws) {
    const double kMostSynced = 62.0;
    ASSERT_NO_FATAL_FAILURE(start());
    xdotool("key a");
    // The second line after each V: the first may hold frames from before.
    auto rate = [this](bool pressV) {
        if (pressV) {
            xdotool("key v");
        }
        std::string line;
        EXPECT_TRUE(waitForLine(&velmo, "Frames per second: ", &line, 5000));
        EXPECT_TRUE(waitForLine(&velmo, "Frames per second: ", &line, 5000));
        return atof(line.c_str() + 19);
    };
    double synced = rate(false);
    std::string rounds;
    bool seen = false;
    for (int round = 0; round < 3 && !seen; round++) {
        const double unsynced = rate(true), again = rate(true);
        EXPECT_LE(again, kMostSynced);
        seen = synced <= kMostSynced && unsynced > 1.5 * std::max(synced, again);
        rounds += "\n  with sync " + std::to_string(synced) + ", without " + std::to_string(unsynced) +
                  ", with again " + std::to_string(again);
        synced = again;
    }
    EXPECT_TRUE(seen) << "frames per second:" << rounds;
    quitWith("Escape");
    EXPECT_EQ(velmo.err, "");
}

Drawn expectedView(double rotX, double rotY, double rotZ) {
    return ::expectedView(SCENE_SNAPSHOT_PATH, rotX, rotY, rotZ);
}

// The centres of the gears in a frame, in window units: device pixels divided by the scale.
Drawn gearsInUnits(const Image& frame, int scale) {
    Drawn drawn;
    for (int channel = 0; channel < 3; channel++) {
        drawn.gears[channel] = centroidOf(frame, channel);
        drawn.gears[channel].x /= scale;
        drawn.gears[channel].y /= scale;
    }
    return drawn;
}

// At scale 2 the drawable is in device pixels (1280 x 960, velmo's saved frame too) and the
// pointer in window units: an Alt + left drag of 10 units, 20 pixels of weston's X window, turns
// the view 10 degrees, as at scale 1.
TEST_P(WaylandVelmo, AtScaleTwoTheFrameIsInDevicePixelsAndADragTurnsAsFarAsAtOne) {
    const Drawn turned = expectedView(30, 30, 0), turnedTwice = expectedView(40, 30, 0);
    ASSERT_GT(turned.gears[0].pixels, 0) << "the scene snapshot drew nothing";
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        ASSERT_NO_FATAL_FAILURE(restartScaledWeston({scale}));
        const Weston& weston = *testWeston();
        const std::string shot = makeTemporaryFile("velmo-scaled", ".png");
        remove(shot.c_str()); // velmo makes it
        velmo = Child();
        spawn({"--screenshot", shot});
        Image frame;
        Origin at;
        for (long long deadline = nowMs() + waitMs; frame.width != 640 * scale && nowMs() < deadline;) {
            usleep(100 * 1000);
            Image output;
            if (captureWindow(weston.window, &output)) {
                frame = target().display.frameIn(output, &at);
            }
        }
        const int x = at.x, y = at.y;
        ASSERT_EQ(frame.width, 640 * scale) << "velmo's frame on weston's output; velmo said: " << velmo.err;
        ASSERT_EQ(frame.height, 480 * scale);
        xdotool("key e"); // from here on, each frame is one the drag asks for
        westonPointerTo(weston, x + 300 * scale, y + 200 * scale);
        xdotool("keydown alt mousedown 1");
        xdotool(westonMotionTo(weston, x + 310 * scale, y + 200 * scale));
        xdotool("mouseup 1 keyup alt");
        usleep(500 * 1000);
        quitWith("Escape");
        Image saved;
        ASSERT_TRUE(readPng(shot, &saved)) << "velmo saved no frame at " << shot;
        remove(shot.c_str());
        EXPECT_EQ(saved.width, 640 * scale);
        EXPECT_EQ(saved.height, 480 * scale);
        const Drawn seen = gearsInUnits(saved, scale);
        for (int channel = 0; channel < 3; channel++) {
            SCOPED_TRACE(testing::Message() << "gear " << channel + 1);
            EXPECT_NEAR(seen.gears[channel].x, turned.gears[channel].x, 3.0);
            EXPECT_NEAR(seen.gears[channel].y, turned.gears[channel].y, 3.0)
                << "a turn of 20 degrees would put it near " << turnedTwice.gears[channel].y;
        }
    }
}

// The scale is known from the outputs before the first frame: a run of one or two frames at
// scale 2 or 3 saves its last frame at 640 x 480 window units in device pixels.
TEST_P(WaylandVelmo, TheFirstFramesHaveTheOutputsScale) {
    for (int scale : {2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        ASSERT_NO_FATAL_FAILURE(restartScaledWeston({scale}));
        for (const char* frames : {"1", "2"}) {
            SCOPED_TRACE(testing::Message() << frames << " frames");
            const std::string shot = makeTemporaryFile("velmo-first-scaled", ".png");
            remove(shot.c_str()); // velmo makes it
            velmo = Child();
            spawn({"--screenshot", shot, frames});
            ASSERT_EQ(waitChild(&velmo, waitMs), 0) << velmo.err;
            Image saved;
            ASSERT_TRUE(readPng(shot, &saved)) << "velmo saved no frame at " << shot;
            remove(shot.c_str());
            EXPECT_EQ(saved.width, 640 * scale);
            EXPECT_EQ(saved.height, 480 * scale);
        }
    }
}

} // namespace
