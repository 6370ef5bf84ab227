// The window layer on a real X server (a private Xvfb per test) with real input from xdotool.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/probe_checks.h"
#include "support/process.h"
#include "support/x11_close.h"

#ifndef ZYR_PROBE_PATH
#error "ZYR_PROBE_PATH must name the probe program"
#endif

namespace {

const int kWait = 10000; // ms; generous, the machine may be busy

// Flags as the layer sends them.
const int kLeft = 0x01, kCtrl = 0x08, kAlt = 0x80;
// The probe prints these in decimal, so a press ends in 256 and a release in 257 in the key lines
// below.
const int kDown = 0x100, kUp = 0x101;

class ProbeTest : public ProbeWindowTest {
  protected:
    ProbeTest() : ProbeWindowTest(kWait) {}

    // Leaves the probe running with its init and first resize lines checked. A test that must
    // prepare the X server before the window opens starts it itself and passes serverRunning; args
    // follow the program's path on the command line.
    void start(bool serverRunning = false, std::vector<std::string> args = {}) {
        if (!serverRunning) {
            ASSERT_TRUE(startPrivateXServer());
        }
        args.insert(args.begin(), ZYR_PROBE_PATH);
        ASSERT_TRUE(spawnChild(&probe, args));
        window = xdotool("search --sync --name '^zyr probe$'");
        ASSERT_FALSE(window.empty());
        expectLine("init");
        expectLine("resize 640 480");
    }
};

// Does without start() because it reads with nextLine: the first three lines must come in exactly
// this order with nothing between them.
TEST_F(ProbeTest, InitResizeThenUpdatesAndTheTitle) {
    ASSERT_TRUE(startPrivateXServer());
    ASSERT_TRUE(spawnChild(&probe, {ZYR_PROBE_PATH}));
    std::string line;
    ASSERT_TRUE(nextLine(&probe, &line, kWait));
    EXPECT_EQ(line, "init");
    ASSERT_TRUE(nextLine(&probe, &line, kWait));
    EXPECT_EQ(line, "resize 640 480");
    ASSERT_TRUE(nextLine(&probe, &line, kWait));
    EXPECT_EQ(line, "update 1");
    window = xdotool("search --sync --name '^zyr probe$'");
    EXPECT_EQ(xdotool("getwindowname " + window), "zyr probe");
    xdotool("key t");
    expectLine("key 84 256");
    // The probe prints the press before it changes the title, so it is the release line that shows
    // the handler has returned.
    expectLine("key 84 257");
    // The escaped bytes are U+00E9 in two and U+1D11E in four: the UTF-8 form of the UTF-16 title
    // the probe sets on T.
    EXPECT_EQ(runShell("xprop -id " + window + " _NET_WM_NAME"),
              "_NET_WM_NAME(UTF8_STRING) = \"zyr \xC3\xA9\xF0\x9D\x84\x9E\"\n");
    quit();
}

TEST_F(ProbeTest, KeyCodesAndEventKinds) {
    start();
    struct Case {
        const char* key;
        int code;
    };
    const Case cases[] = {{"a", 'A'}, {"q", 'Q'}, {"z", 'Z'}, {"0", '0'}, {"9", '9'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        xdotool(std::string("key ") + c.key);
        // The code is that of the capital although no Shift is held: "a" gives "key 65 256" and
        // then "key 65 257".
        EXPECT_EQ(nextEvent(), "key " + std::to_string(c.code) + " 256");
        EXPECT_EQ(nextEvent(), "key " + std::to_string(c.code) + " 257");
    }
    // With Shift held a letter keeps its code.
    xdotool("keydown shift");
    // 4436 is 0x1000 + 340, and 340 is GLFW's number for Left Shift.
    EXPECT_EQ(nextEvent(), "key 4436 256"); // Left Shift: an other-key code
    xdotool("key x");
    EXPECT_EQ(nextEvent(), "key 88 256");
    EXPECT_EQ(nextEvent(), "key 88 257");
    xdotool("keyup shift");
    EXPECT_EQ(nextEvent(), "key 4436 257");
    // Keys that are neither letters nor digits stay clear of their codes.
    xdotool("key space");
    std::string line = nextEvent();
    int code = 0, event = 0;
    ASSERT_EQ(sscanf(line.c_str(), "key %d %d", &code, &event), 2) << line;
    // The exact code is left open. From 0x1000 up it is clear of the ASCII letters and digits.
    EXPECT_GE(code, 0x1000);
    EXPECT_EQ(event, kDown);
    // Takes the release of the space key, so that the count below starts with the first press of
    // x.
    nextEvent();

    // Holding a key repeats its press until the release.
    xdotool("keydown x");
    // The X server begins to repeat only after a delay. This leaves time for it and for at least
    // two repeats, which make three presses with the first one.
    usleep(1200 * 1000);
    xdotool("keyup x");
    int presses = 0;
    // Stops at the first line that is not a press. A release reported between two repeats would
    // end the count early and fail the check on presses.
    for (line = nextEvent(); line == "key 88 256"; line = nextEvent()) {
        presses++;
    }
    EXPECT_GE(presses, 3);
    EXPECT_EQ(line, "key 88 257");
    quit();
}

TEST_F(ProbeTest, PointerButtonAndWheelFlags) {
    start();
    checkPointerButtonAndWheelFlags();
    quit();
}

TEST_F(ProbeTest, EventModeUpdatesOnlyOnRequestAndSleeps) {
    start(false, {"--event"});
    std::vector<std::string> others;
    // Settle: the first paint, and any repaint the server asks for.
    EXPECT_GE(countUpdates(1000, &others), 1);
    EXPECT_TRUE(others.empty());

    long before = cpuTicks();
    EXPECT_EQ(countUpdates(3000, &others), 0);
    long used = cpuTicks() - before;
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // Less than one percent of the three idle seconds. With 100 ticks per second, used must stay
    // below 3 ticks, or 30 ms; a loop that polled instead of sleeping would use far more.
    EXPECT_LT(used * 100, 3 * ticksPerSecond) << "CPU ticks used while idle: " << used;

    xdotool("key a");
    EXPECT_EQ(countUpdates(500, &others), 0) << "a key alone must not update";
    // The press and the release. The probe does nothing further on A, so another line here would
    // be an event nobody caused.
    ASSERT_EQ(others.size(), 2u);

    others.clear();
    xdotool("key r"); // three zyrRedisplay calls
    // Requests made before the next paint merge into one update.
    EXPECT_EQ(countUpdates(500, &others), 1);

    xdotool("key c"); // continuous again, from a handler of the sleeping loop
    // Nothing asks for a redisplay now, so these updates can come only from continuous mode. More
    // than 10 in half a second is a low bar for a slow machine.
    EXPECT_GT(countUpdates(500, &others), 10);
    quit();
}

TEST_F(ProbeTest, ResizeAndFullScreenAndBack) {
    start();
    xdotool("windowsize " + window + " 800 600");
    expectLine("resize 800 600");
    // The window moves under the pointer on each switch, so motion reports may come between.
    std::string line;
    xdotool("key f");
    ASSERT_TRUE(waitForLine(&probe, "resize", &line, kWait));
    EXPECT_EQ(line, "resize 1280 1024");
    xdotool("key f");
    ASSERT_TRUE(waitForLine(&probe, "resize", &line, kWait));
    // The size from before the switch, not the 640 by 480 the window opened with.
    EXPECT_EQ(line, "resize 800 600");
    xdotool("mousemove 1000 1000"); // off the window: no further motion reports
    // 70 is 'F'. Reading up to the release leaves nothing of this key for quit() to meet.
    ASSERT_TRUE(waitForLine(&probe, "key 70 257", &line, kWait));
    quit();
}

TEST_F(ProbeTest, ExitEndsTheLoopAfterThatFrameWithStatusZero) {
    ASSERT_TRUE(startPrivateXServer());
    ASSERT_TRUE(spawnChild(&probe, {ZYR_PROBE_PATH, "--exit-after", "3"}));
    EXPECT_EQ(waitChild(&probe, kWait), 0);
    // The probe calls zyrExit(7) inside its third update. That update's line still appears, a
    // fourth does not, and the 7 does not become the status.
    EXPECT_EQ(probe.out, "init\nresize 640 480\nupdate 1\nupdate 2\nupdate 3\nend 0\n");
}

TEST_F(ProbeTest, CloseButtonEndsTheLoopWithStatusZero) {
    start();
    // xdotool prints window ids as decimal text, hence stoul. No window manager runs on this
    // server, so the test sends the close request itself.
    ASSERT_TRUE(sendCloseRequest(std::stoul(window)));
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "end", &line, kWait));
    EXPECT_EQ(line, "end 0");
    EXPECT_EQ(waitChild(&probe, kWait), 0);
}

// Another client destroys the window: the loop must not wait for ever or die in an X error.
void expectDestroyedWindowEndsWithOne(const std::vector<std::string>& args) {
    ASSERT_TRUE(startPrivateXServer());
    Child probe;
    std::vector<std::string> argv = {ZYR_PROBE_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(spawnChild(&probe, argv));
    std::string window = xdotool("search --sync --name '^zyr probe$'");
    std::string line;
    // The first update shows that the loop is running; only then is the window taken away.
    ASSERT_TRUE(waitForLine(&probe, "update 1", &line, kWait));
    // windowclose destroys the window without asking its owner, unlike the close request, after
    // which the loop ends with status 0.
    xdotool("windowclose " + window);
    EXPECT_TRUE(waitForLine(&probe, "end", &line, kWait));
    EXPECT_EQ(line, "end 1");
    EXPECT_EQ(waitChild(&probe, kWait), 1);
    // Compared whole, so a message from Xlib beside this one would fail the test too.
    EXPECT_EQ(probe.err, "zyr: the window was destroyed by another program\n");
}

TEST(ProbeWindowDestroyed, InContinuousModeEndsWithStatusOneAndOneLine) { expectDestroyedWindowEndsWithOne({}); }

// A loop in event mode sleeps between events, so here the loss of the window has to wake it.
TEST(ProbeWindowDestroyed, InEventModeEndsWithStatusOneAndOneLine) { expectDestroyedWindowEndsWithOne({"--event"}); }

TEST_F(ProbeTest, FullScreenStaysAndSaysNothingWhenTheFocusGoesElsewhere) {
    start();
    std::string line;
    xdotool("key f");
    ASSERT_TRUE(waitForLine(&probe, "resize", &line, kWait));
    EXPECT_EQ(line, "resize 1280 1024");
    // GLFW by default minimises a full-screen window that loses the focus. The updates counted
    // below show that this one stays.
    ASSERT_TRUE(takeFocusAway());
    std::vector<std::string> others;
    EXPECT_GT(countUpdates(1000, &others), 0); // still drawn: not minimised
    for (const std::string& other : others) {
        // rfind with position 0 can match only at the start of the line, so 0 means that the line
        // begins with "resize".
        EXPECT_NE(other.rfind("resize", 0), 0u) << other;
    }
    // Keys no longer go to the probe; the close request names the window and needs no focus.
    EXPECT_TRUE(sendCloseRequest(std::stoul(window)));
    EXPECT_TRUE(waitForLine(&probe, "end", &line, kWait));
    EXPECT_EQ(waitChild(&probe, kWait), 0);
    EXPECT_EQ(probe.err, "");
}

TEST_F(ProbeTest, ModifiersHeldBeforeTheWindowOpenedCountInTheFlags) {
    ASSERT_TRUE(startPrivateXServer());
    // An xdotool that has exited may have its keys let go by the server: this one holds them.
    Child holder;
    ASSERT_TRUE(spawnChild(&holder, {"/usr/bin/xdotool", "keydown", "ctrl", "alt", "sleep", "60"}));
    // Both keys must be down before the probe starts, or it could learn of them from key events of
    // its own.
    ASSERT_TRUE(waitForKeyState("Alt_L", true, kWait));
    ASSERT_TRUE(waitForKeyState("Control_L", true, kWait));
    start(/*serverRunning=*/true);
    xdotool("mousemove --window " + window + " 100 50");
    // 0x08 | 0x80 is 136, so the line is "move 100 50 136".
    expectLine("move 100 50 " + std::to_string(kCtrl | kAlt));
    xdotool("mousedown 1");
    // The press already counts its own button, 0x89 or 137, while the release below no longer
    // does: the flags give the state after the event.
    expectLine("button 100 50 " + std::to_string(kDown) + " " + std::to_string(kLeft | kCtrl | kAlt));
    xdotool("mouseup 1");
    expectLine("button 100 50 " + std::to_string(kUp) + " " + std::to_string(kCtrl | kAlt));
    // X reports the wheel as buttons; button 4 is one step up, hence the amount 1.
    xdotool("click 4");
    expectLine("wheel 100 50 1 " + std::to_string(kCtrl | kAlt));
    kill(holder.pid, SIGTERM);
    waitChild(&holder, kWait);
    xdotool("keyup ctrl alt");
    // The move below must come after the server has let both keys go, or it would still carry
    // their flags.
    ASSERT_TRUE(waitForKeyState("Alt_L", false, kWait));
    ASSERT_TRUE(waitForKeyState("Control_L", false, kWait));
    // Ten pixels further than before, because a pointer that stays in place causes no motion
    // event.
    xdotool("mousemove --window " + window + " 110 50");
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "move", &line, kWait));
    EXPECT_EQ(line, "move 110 50 0");
    quit();
}

TEST(ProbeWithoutDisplay, ReturnsOneWithOneLineAndRunsNoHandler) {
    Child probe;
    // Without either variable in the child's environment GLFW has no display to connect to.
    ASSERT_TRUE(spawnChild(&probe, {ZYR_PROBE_PATH}, {"DISPLAY", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(waitChild(&probe, kWait), 1);
    // The probe prints this line itself after zyrMainLoop returns. With no "init" before it, no
    // handler ran.
    EXPECT_EQ(probe.out, "end 1\n");
    EXPECT_EQ(probe.err, "zyr: cannot start GLFW: X11: The DISPLAY environment variable is missing\n");
}

} // namespace
