// The X11 platform when the system changes under it, on a private X server with no window
// manager: keyboard layouts whose letters are not where the US layout has them, one changed while
// velmo runs, and a monitor that goes away under a full-screen window.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "support/process.h"
#include "support/x11_keymap.h"
#include "tests/support/window_manager.h"

namespace {

const int kWait = 10000;

// Without a client the server resets when the last one leaves, and its keymap with it.
class ServerKeptUp {
  public:
    ServerKeptUp() : display(XOpenDisplay(nullptr)) {}
    ~ServerKeptUp() {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
    ServerKeptUp(const ServerKeptUp&) = delete;
    ServerKeptUp& operator=(const ServerKeptUp&) = delete;
    Display* const display;
};

// A letter key counts as the Latin letter it is labelled with, wherever it is; a key labelled in
// another script, or with the punctuation Greek and Hebrew put on the US Q place, counts as the
// letter of its place. A, the meter, shows which key is A; Q quits.
TEST(X11Layouts, LettersFollowLatinLabelsAndOtherScriptsFollowThePlace) {
    ASSERT_TRUE(startPrivateXServer());
    ServerKeptUp server;
    ASSERT_NE(server.display, nullptr);
    struct Case {
        const char* what;
        const char* remap;    // xmodmap's expressions: new symbols for keycodes
        const char* meterKey; // the key to press for A
        const char* quitKey;  // and for Q
        int quitKeycode;      // where xdotool must find quitKey
    };
    const Case cases[] = {
        {"French: A and Q swap places", "-e 'keycode 24 = a A' -e 'keycode 38 = q Q'", "a", "q", 38},
        {"Russian: the letters of the US places",
         "-e 'keycode 24 = Cyrillic_shorti Cyrillic_SHORTI' -e 'keycode 38 = Cyrillic_ef Cyrillic_EF'", "Cyrillic_ef",
         "Cyrillic_shorti", 24},
        // The US semicolon key prints an accent on Greek, so that the semicolon is on Q's place alone.
        {"Greek: the semicolon on the Q place",
         "-e 'keycode 24 = semicolon colon' -e 'keycode 38 = Greek_alpha Greek_ALPHA' "
         "-e 'keycode 47 = dead_acute dead_diaeresis'",
         "Greek_alpha", "semicolon", 24},
        {"Hebrew: the slash on the Q place",
         "-e 'keycode 24 = slash question' -e 'keycode 38 = hebrew_shin' -e 'keycode 61 = period greater'",
         "hebrew_shin", "slash", 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = -1;
        runShell(std::string("xmodmap ") + c.remap, &status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(keycodeOf(c.quitKey), c.quitKeycode) << "xdotool types " << c.quitKey << " there";
        Child velmo;
        ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH}));
        const std::string window = waitForWindow("^Velmo 1 - ", kWait);
        ASSERT_FALSE(window.empty());
        xdotoolWithin("windowfocus --sync " + window, kWait); // GLFW may not have taken it yet
        xdotool(std::string("key ") + c.meterKey);
        EXPECT_TRUE(waitForLine(&velmo, "Frames per second: ", nullptr, kWait)) << c.meterKey << " is A";
        xdotool(std::string("key ") + c.quitKey);
        EXPECT_EQ(waitChild(&velmo, kWait), 0) << c.quitKey << " is Q";
        EXPECT_EQ(velmo.err, "");
    }
}

// GLFW tells of no new keymap, but its key names follow one at once: a layout changed while velmo
// runs counts from the next key. Under French the US Q place prints a, so it is A (the meter), and
// q is on the US A place.
TEST(X11Layouts, ALayoutChangedWhileVelmoRunsCountsFromTheNextKey) {
    ASSERT_TRUE(startPrivateXServer());
    ServerKeptUp server;
    ASSERT_NE(server.display, nullptr);
    struct UsLayoutAfter {
        ~UsLayoutAfter() { runShell("setxkbmap -layout us 2>&1"); }
    } usLayoutAfter;
    ASSERT_EQ(keycodeOf("q"), 24) << "the US layout to start with";
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH}));
    const std::string window = waitForWindow("^Velmo 1 - ", kWait);
    ASSERT_FALSE(window.empty());
    xdotoolWithin("windowfocus --sync " + window, kWait);
    int status = -1;
    runShell("setxkbmap -layout fr 2>&1", &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(keycodeOf("a"), 24) << "French a on the US Q place";
    ASSERT_EQ(keycodeOf("q"), 38) << "French q on the US A place";
    xdotool("key a");
    EXPECT_TRUE(waitForLine(&velmo, "Frames per second: ", nullptr, kWait)) << "the US Q place is A now";
    xdotool("key q");
    EXPECT_EQ(waitChild(&velmo, kWait), 0) << "the US A place is Q now";
    EXPECT_EQ(velmo.err, "");
}

class X11MonitorTest : public ProbeWindowTest {
  protected:
    X11MonitorTest() : ProbeWindowTest(kWait) {}

    void SetUp() override {
        if (runShell("command -v xrandr").empty()) {
            GTEST_SKIP() << "xrandr is not installed";
        }
        ASSERT_TRUE(startPrivateXServer());
    }

    // The screen's one output on or off. Switched off, xrandr also fails to shrink the screen to
    // nothing and says so; what counts is the monitor list.
    void output(const char* setting, const char* monitors) {
        runShell(std::string("xrandr --output screen ") + setting + " >/dev/null 2>&1");
        EXPECT_EQ(runShell("xrandr --listmonitors | head -1"), std::string("Monitors: ") + monitors + "\n");
    }

    void expectPlacement(const Placement& expected) {
        Placement seen;
        for (int attempt = 0; attempt < 50 && !((seen = placementOf(window)) == expected); attempt++) {
            usleep(100 * 1000);
        }
        EXPECT_EQ(seen, expected);
    }
};

TEST_F(X11MonitorTest, LosingTheFullScreenMonitorPutsTheWindowBackAndFWorksWhenItReturns) {
    ASSERT_TRUE(spawnChild(&probe, {ZYR_PROBE_PATH}));
    window = waitForWindow("^zyr probe$", waitMs);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(waitForLine(&probe, "resize 640 480", nullptr, kWait));
    xdotoolWithin("windowfocus --sync " + window, waitMs);
    xdotool("windowmove " + window + " 100 150");
    const Placement windowed = {100, 150, 640, 480};
    expectPlacement(windowed);
    const Placement full = {0, 0, 1280, 1024};

    xdotool("key f");
    EXPECT_TRUE(waitForLine(&probe, "resize 1280 1024", nullptr, kWait));
    expectPlacement(full);
    output("--off", "0");
    EXPECT_TRUE(waitForLine(&probe, "resize 640 480", nullptr, kWait)) << "out of full screen";
    expectPlacement(windowed);

    output("--mode 1280x1024", "1");
    xdotool("key f");
    EXPECT_TRUE(waitForLine(&probe, "resize 1280 1024", nullptr, kWait));
    expectPlacement(full);
    xdotool("key f");
    EXPECT_TRUE(waitForLine(&probe, "resize 640 480", nullptr, kWait));
    expectPlacement(windowed);
    xdotool("key Escape");
    EXPECT_TRUE(waitForLine(&probe, "end 0", nullptr, kWait));
    EXPECT_EQ(waitChild(&probe, kWait), 0);
}

} // namespace
