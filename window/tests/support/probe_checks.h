// A zyr probe (window/tests/probe/zyr_probe.cpp, which prints every handler call) under test on a target.
// ProbeEndToEnd runs a scenario on every target.
#ifndef ZYR_TEST_PROBE_CHECKS_H
#define ZYR_TEST_PROBE_CHECKS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"
#include "target.h"

class ProbeWindowTest : public TargetTest {
  protected:
    explicit ProbeWindowTest(const Target& target) : TargetTest(target) {}
    // On the X11 target, for a fixture that starts the probe and its display its own way.
    explicit ProbeWindowTest(int waitMs);

    void TearDown() override;

    // Starts the probe and waits for its window to have the keyboard, its init and its first
    // resize to 640 x 480.
    void start(const std::vector<std::string>& args = {});
    void spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    void openWindow(); // waits for the started probe's window to show and have the keyboard
    // Presses Shift until the probe reports it, then takes those lines out of what is read next:
    // the window has the keyboard from then on.
    void waitForKeyboard();

    // Finds where the probe's window is in the window the display acts on, from where it says the
    // pointer is (the pointer is left at its (1, 0)).
    void findWindow();

    // The next line that is not an update report (without the CR a Windows console adds).
    std::string nextEvent();
    void expectLine(const std::string& expected) { EXPECT_EQ(nextEvent(), expected); }

    // Updates reported so far and within the next ms milliseconds; the other lines go to others.
    int countUpdates(int ms, std::vector<std::string>* others);

    long cpuTicks(); // processor time the probe has used, in clock ticks, as its target counts it
    void quit();     // Escape, and the probe ends with 0

    // Every button with every modifier (none, Shift, Ctrl, Alt), pressed, dragged and released, and
    // the wheel both ways: positions in the window's pixels, flags what is held at each event.
    void checkPointerButtonAndWheelFlags();

    Child probe;
};

// A scenario of the probe's on every target.
class ProbeEndToEnd : public ProbeWindowTest, public ::testing::WithParamInterface<Target> {
  protected:
    ProbeEndToEnd() : ProbeWindowTest(GetParam()) {}
};

#endif
