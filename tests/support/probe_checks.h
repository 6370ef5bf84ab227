// A zyr probe (tests/zyr_probe.cpp, which prints every handler call) under test on any window
// system: shared by the tests of the GLFW platform on X and of the Win32 platform under Wine.
#ifndef VELMO_TEST_PROBE_CHECKS_H
#define VELMO_TEST_PROBE_CHECKS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

class ProbeWindowTest : public ::testing::Test {
  protected:
    explicit ProbeWindowTest(int waitMs) : waitMs(waitMs) {}

    void TearDown() override;

    // The next line that is not an update report (without the CR a Windows console adds).
    std::string nextEvent();
    void expectLine(const std::string& expected) { EXPECT_EQ(nextEvent(), expected); }

    // Updates reported so far and within the next ms milliseconds; the other lines go to others.
    int countUpdates(int ms, std::vector<std::string>* others);

    // The xdotool arguments that move the pointer to (x, y) of the probe's window.
    virtual std::string motionTo(int x, int y);

    // Presses Shift (whose key code is shiftCode) until the probe reports it, then takes those lines
    // out of what is read next: the window has the keyboard from then on.
    void waitForKeyboard(int shiftCode);

    long cpuTicks(); // processor time the probe has used, in clock ticks
    void quit();     // Escape, and the probe ends with 0

    // Every button with every modifier (none, Shift, Ctrl, Alt), pressed, dragged and released, and
    // the wheel both ways: positions in the window's pixels, flags what is held at each event.
    void checkPointerButtonAndWheelFlags();

    const int waitMs;
    Child probe;
    std::string window;
};

#endif
