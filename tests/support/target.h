// The end-to-end scenarios run on every system velmo and zyr are built for: a target describes one
// such system, and the fixtures start velmo or the probe on it. Each scenario is written once, as a
// TEST_P of VelmoEndToEnd or ProbeEndToEnd, and the test executable instantiates the suites with
// the targets it runs (see tests/end_to_end_test.cpp).
#ifndef VELMO_TEST_TARGET_H
#define VELMO_TEST_TARGET_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "probe_checks.h"
#include "velmo_window.h"

struct Target {
    const char* name = "";      // the last part of each test's name
    const char* velmoPath = ""; // velmo and the probe (tests/zyr_probe.cpp) as built for the target
    const char* probePath = "";
    int waitMs = 10000;         // the longest wait for a window, a line or an exit
    const char* lineEnd = "\n"; // what ends a line of standard output
    int settleMs = 0;           // a pause once a new window shows its first frame, before any input

    // The first program the target needs that is missing (""): its tests then skip.
    std::string (*missingProgram)() = nullptr;
    // Makes the display ready before each test: a private X server for this test, or a session
    // shared by the whole process.
    bool (*prepare)() = nullptr;
    // The command line that runs a program built for the target.
    std::vector<std::string> (*command)(const std::string& program, const std::vector<std::string>& args) = nullptr;

    // Nothing gives a new window the keyboard (no window manager, and the platform does not take
    // it itself): the test does, as a window manager would.
    bool focusNewWindows = false;
    // Every test shares one display: the pointer is parked where no window opens before each start.
    bool sharedDisplay = false;

    // What the tests can read or do through the window's X window. Where a target cannot, the
    // checks that need it are left out and a scenario that rests on it is skipped, saying so.
    bool showsTitle = true;        // its name (_NET_WM_NAME)
    bool showsPlacement = true;    // its place and size on the screen
    bool takesCloseRequest = true; // the close button's request (WM_DELETE_WINDOW)

    // The key codes the probe reports for keys other than letters and digits: the platform's own.
    int leftShiftCode = 0;
    int leftAltCode = 0;
    int spaceCode = 0;
};

// A target prints as its name in GoogleTest's messages.
void PrintTo(const Target& target, std::ostream* out);

// A test's name ends with its target's.
std::string targetName(const ::testing::TestParamInfo<Target>& info);

// The Linux target: velmo and the probe through GLFW on X11, each test on a private X server of
// its own. (The Wine target is in wine_target.cpp.)
Target x11Target(const char* velmoPath, const char* probePath);

// The Linux targets' command line: the program itself.
std::vector<std::string> nativeCommand(const std::string& program, const std::vector<std::string>& args);

// Text as the target writes it: each "\n" with its line end.
std::string withLineEnds(const std::string& text, const char* lineEnd);

// A window's place and size on the screen, as xdotool reads it (-1 where it could not).
struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};
Geometry geometryOf(const std::string& window);

class VelmoEndToEnd : public VelmoWindowTest, public ::testing::WithParamInterface<Target> {
  protected:
    VelmoEndToEnd() : VelmoWindowTest(GetParam().waitMs) {}

    void SetUp() override; // skips without the target's programs, else prepares its display

    const Target& target() const { return GetParam(); }

    // Starts velmo with these arguments and waits for its window to show the first frame.
    void start(const std::vector<std::string>& args = {});
    // velmo with these arguments, started and nothing waited for.
    void spawn(const std::vector<std::string>& args);

    std::string lines(const std::string& text) const { return withLineEnds(text, target().lineEnd); }
};

class ProbeEndToEnd : public ProbeWindowTest, public ::testing::WithParamInterface<Target> {
  protected:
    ProbeEndToEnd() : ProbeWindowTest(GetParam().waitMs) {}

    void SetUp() override;
    void TearDown() override; // puts back key labels a test swapped

    const Target& target() const { return GetParam(); }

    // Starts the probe and waits for its window, its init and its first resize to 640 x 480.
    void start(const std::vector<std::string>& args = {});
    void spawn(const std::vector<std::string>& args);
    void openWindow(); // waits for the started probe's window, and gives it the focus if need be

    // Swaps the labels of two keys on the display's map for the rest of the test.
    void swapKeyLabelsForTheTest(int keycodeA, int keycodeB);

    std::string lines(const std::string& text) const { return withLineEnds(text, target().lineEnd); }

  private:
    int swappedA = 0, swappedB = 0;
};

#endif
