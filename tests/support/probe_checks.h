// Checks that a zyr probe (tests/zyr_probe.cpp) passes on any window system: shared by the tests of
// the GLFW platform on X and of the Win32 platform under Wine.
#ifndef VELMO_TEST_PROBE_CHECKS_H
#define VELMO_TEST_PROBE_CHECKS_H

#include <functional>
#include <string>

// How a test reads the probe's report lines.
struct ProbeLines {
    std::function<void(const std::string&)> expect; // the next line other than an update must be this
    std::function<std::string()> next;              // the next line other than an update
};

// Every button with every modifier (none, Shift, Ctrl, Alt), pressed, dragged and released, and the
// wheel both ways: the positions are the window's pixels and the flags what is held at each event.
void checkPointerButtonAndWheelFlags(const std::string& window, const ProbeLines& lines);

#endif
