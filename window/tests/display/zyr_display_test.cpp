// The window layer's X11 platform on a real X server (a private Xvfb per test) with real input
// from xdotool: what only X shows. The probe's scenarios every target runs are in end_to_end_test.cpp.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/probe_checks.h"
#include "support/process.h"
#include "support/skip.h"
#include "support/target.h"
#include "support/x11_acts.h"

#ifndef ZYR_PROBE_PATH
#error "ZYR_PROBE_PATH must name the probe program"
#endif

namespace {

const int kWait = 10000; // ms; generous, the machine may be busy

// Flags as the layer sends them.
const int kLeft = 0x01, kCtrl = 0x08, kAlt = 0x80;
const int kDown = 0x100, kUp = 0x101;

// On the X11 target: each test has an X server of its own.
class ProbeTest : public ProbeWindowTest {
  protected:
    ProbeTest() : ProbeWindowTest(x11Target("", ZYR_PROBE_PATH)) {}
};

TEST_F(ProbeTest, ResizeAndFullScreenAndBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    xdotool("windowsize " + window + " 800 600");
    expectLine("resize 800 600");
    // The window moves under the pointer on each switch, so motion reports may come between.
    std::string line;
    xdotool("key f");
    ASSERT_TRUE(waitForLine(&probe, "resize", &line, kWait));
    EXPECT_EQ(line, "resize 1280 1024");
    xdotool("key f");
    ASSERT_TRUE(waitForLine(&probe, "resize", &line, kWait));
    EXPECT_EQ(line, "resize 800 600");
    xdotool("mousemove 1000 1000"); // off the window: no further motion reports
    ASSERT_TRUE(waitForLine(&probe, "key 70 257", &line, kWait));
    quit();
}

// Another client destroys the window: the loop must not wait for ever or die in an X error.
void expectDestroyedWindowEndsWithOne(const std::vector<std::string>& args) {
    SKIP_WITHOUT("xdotool");
    START_PRIVATE_X_SERVER();
    Child probe;
    std::vector<std::string> argv = {ZYR_PROBE_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(spawnChild(&probe, argv));
    std::string window = waitForWindow("^zyr probe$", kWait);
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "update 1", &line, kWait));
    xdotool("windowclose " + window);
    EXPECT_TRUE(waitForLine(&probe, "end", &line, kWait));
    EXPECT_EQ(line, "end 1");
    EXPECT_EQ(waitChild(&probe, kWait), 1);
    EXPECT_EQ(probe.err, "zyr: the window was destroyed by another program\n");
}

TEST(ProbeWindowDestroyed, InContinuousModeEndsWithStatusOneAndOneLine) { expectDestroyedWindowEndsWithOne({}); }

TEST(ProbeWindowDestroyed, InEventModeEndsWithStatusOneAndOneLine) { expectDestroyedWindowEndsWithOne({"--event"}); }

TEST_F(ProbeTest, FullScreenStaysAndSaysNothingWhenTheFocusGoesElsewhere) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::string line;
    xdotool("key f");
    ASSERT_TRUE(waitForLine(&probe, "resize", &line, kWait));
    EXPECT_EQ(line, "resize 1280 1024");
    ASSERT_TRUE(takeFocusAway());
    std::vector<std::string> others;
    EXPECT_GT(countUpdates(1000, &others), 0); // still drawn: not minimised
    for (const std::string& other : others) {
        EXPECT_NE(other.rfind("resize", 0), 0u) << other;
    }
    EXPECT_TRUE(sendCloseRequest(std::stoul(window)));
    EXPECT_TRUE(waitForLine(&probe, "end", &line, kWait));
    EXPECT_EQ(waitChild(&probe, kWait), 0);
    EXPECT_EQ(probe.err, "");
}

TEST_F(ProbeTest, ModifiersHeldBeforeTheWindowOpenedCountInTheFlags) {
    // An xdotool that has exited may have its keys let go by the server: this one holds them.
    Child holder;
    ASSERT_TRUE(spawnChild(&holder, {"/usr/bin/xdotool", "keydown", "ctrl", "alt", "sleep", "60"}));
    ASSERT_TRUE(waitForKeyState("Alt_L", true, kWait));
    ASSERT_TRUE(waitForKeyState("Control_L", true, kWait));
    ASSERT_NO_FATAL_FAILURE(start());
    xdotool("mousemove --window " + window + " 100 50");
    expectLine("move 100 50 " + std::to_string(kCtrl | kAlt));
    xdotool("mousedown 1");
    expectLine("button 100 50 " + std::to_string(kDown) + " " + std::to_string(kLeft | kCtrl | kAlt));
    xdotool("mouseup 1");
    expectLine("button 100 50 " + std::to_string(kUp) + " " + std::to_string(kCtrl | kAlt));
    xdotool("click 4");
    expectLine("wheel 100 50 1 " + std::to_string(kCtrl | kAlt));
    kill(holder.pid, SIGTERM);
    waitChild(&holder, kWait);
    xdotool("keyup ctrl alt");
    ASSERT_TRUE(waitForKeyState("Alt_L", false, kWait));
    ASSERT_TRUE(waitForKeyState("Control_L", false, kWait));
    xdotool("mousemove --window " + window + " 110 50");
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "move", &line, kWait));
    EXPECT_EQ(line, "move 110 50 0");
    quit();
}

TEST(ProbeWithoutDisplay, ReturnsOneWithOneLineAndRunsNoHandler) {
    Child probe;
    ASSERT_TRUE(spawnChild(&probe, {ZYR_PROBE_PATH}, {"DISPLAY", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(waitChild(&probe, kWait), 1);
    EXPECT_EQ(probe.out, "end 1\n");
    EXPECT_EQ(probe.err, "zyr: cannot start GLFW: X11: The DISPLAY environment variable is missing\n");
}

} // namespace
