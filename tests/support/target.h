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
    // Ends what prepare started for the test (nullptr: it lasts as long as the process).
    void (*finish)() = nullptr;
    // The command line that runs a program built for the target.
    std::vector<std::string> (*command)(const std::string& program, const std::vector<std::string>& args) = nullptr;
    // The programs' environment entries, as spawnChild takes them (nullptr: the tests' own).
    std::vector<std::string> (*environment)() = nullptr;

    // Nothing gives a new window the keyboard (no window manager, and the platform does not take
    // it itself): the test does, as a window manager would.
    bool focusNewWindows = false;
    // Where the pointer goes before each start, away from where windows open (nullptr: it stays).
    void (*parkPointer)() = nullptr;

    // A compositor nested in one X window shows the programs' windows (nullptr: each program has
    // an X window of its own). xdotool's input goes to that window, the pointer is placed in
    // output pixels, and captures are of the whole output.
    std::string (*compositorWindow)() = nullptr;
    // Cuts the program's frame out of a capture of the output, and says where it is on the output;
    // an empty image when it is not there.
    Image (*frameOnOutput)(const Image& output, int* x, int* y) = nullptr;
    // Puts the pointer at (x, y) of the window xdotool acts on (nullptr: xdotool's mousemove
    // --window, which any X window follows at once).
    void (*pointerTo)(const std::string& window, int x, int y) = nullptr;
    // The compositor draws its pointer into the output: it is parked again after every input,
    // before the frame is read.
    bool pointerInFrame = false;
    // Views are compared in the frame velmo saves at its end (--screenshot), one run a view,
    // because what the output shows differs from what velmo drew.
    bool viewsFromSavedFrames = false;
    // The screen's size, which full screen covers.
    int screenWidth = 1280;
    int screenHeight = 1024;

    // What the tests can read through the window's X window. Where a target cannot, the checks
    // that need it are left out.
    bool showsTitle = true;     // its name (_NET_WM_NAME)
    bool showsPlacement = true; // its place and size on the screen
    // The window's close button, pressed with the window's (0, 0) at (x, y) of the window xdotool
    // acts on; false when the request was not sent (nullptr: the scenarios of the close button skip).
    bool (*pressCloseButton)(const std::string& window, int x, int y) = nullptr;
    // An environment entry that has the platform log its requests on standard error, and whether
    // such a log asks for this title and an application id (nullptr: the title is read from the
    // window, where it shows).
    const char* requestLog = nullptr;
    bool (*logAsksForTitle)(const std::string& log, const std::string& title) = nullptr;
    // Puts the French layout on the display for the rest of the test, which swaps the labels of
    // the US Q and A keys, where the display would not follow a swap on the X server's map (its
    // compositor builds its map from the layout's name, once, at its start). nullptr: the swap.
    bool (*frenchLayout)() = nullptr;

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
// its own. (The Wine target is in wine_target.cpp, the Wayland one in wayland_target.cpp.)
Target x11Target(const char* velmoPath, const char* probePath);

// The Linux targets' command line: the program itself.
std::vector<std::string> nativeCommand(const std::string& program, const std::vector<std::string>& args);

// The close button of a window with an X window of its own: its request (WM_DELETE_WINDOW), as
// a window manager sends it.
bool sendCloseButtonRequest(const std::string& window, int x, int y);

// Text as the target writes it: each "\n" with its line end.
std::string withLineEnds(const std::string& text, const char* lineEnd);

// A window's place and size on the screen, as xdotool reads it (-1 where it could not).
struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};
Geometry geometryOf(const std::string& window);

// Where the program's window's (0, 0) is in the window xdotool acts on: (0, 0) but on a
// compositor's output.
struct Origin {
    int x = 0, y = 0;
};

class VelmoEndToEnd : public VelmoWindowTest, public ::testing::WithParamInterface<Target> {
  protected:
    VelmoEndToEnd() : VelmoWindowTest(GetParam().waitMs) {}

    void SetUp() override; // skips without the target's programs, else prepares its display
    void TearDown() override;

    const Target& target() const { return GetParam(); }

    // Starts velmo with these arguments and waits for its window to show the first frame.
    void start(const std::vector<std::string>& args = {});
    // velmo with these arguments and environment entries, started and nothing waited for.
    void spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

    Image capture() override; // velmo's frame now

    // Input in xdotool's commands, in steps split by "|": "at X Y" puts the pointer at (X, Y) of
    // velmo's window, "to X Y" moves it there without leaving the window (in a drag), and any
    // other step is given to xdotool as it is.
    void act(const std::string& steps);
    Image frameAfterActs(const Image& before, const std::string& steps); // the frame they ask for
    void pointerAt(int x, int y);
    std::string motionTo(int x, int y) const;

    // The views velmo shows at the start, in the event mode, and after each input in turn (each
    // one asking for a frame): from its window, or, where the target reads views from saved
    // frames, from a run of its own for each.
    std::vector<Image> viewsAfter(const std::vector<std::string>& inputs);

    bool pressCloseButton() { return target().pressCloseButton(window, origin.x, origin.y); }

    std::string lines(const std::string& text) const { return withLineEnds(text, target().lineEnd); }

    Origin origin; // of velmo's frame when it started
};

class ProbeEndToEnd : public ProbeWindowTest, public ::testing::WithParamInterface<Target> {
  protected:
    ProbeEndToEnd() : ProbeWindowTest(GetParam().waitMs) {}

    void SetUp() override;
    void TearDown() override; // puts back key labels a test swapped

    const Target& target() const { return GetParam(); }

    // Starts the probe and waits for its window, its init and its first resize to 640 x 480.
    void start(const std::vector<std::string>& args = {});
    void spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    void openWindow(); // waits for the started probe's window, and gives it the focus if need be
    void waitForKeyboard();

    // Finds where the probe's window is on a compositor's output, from where it says the pointer
    // is (the pointer is left at its (1, 0)); on a window of its own there is nothing to find.
    void findWindow();
    std::string motionTo(int x, int y) override;

    bool pressCloseButton() { return target().pressCloseButton(window, origin.x, origin.y); }

    // Swaps the labels of the US Q and A keys on the display's map for the rest of the test.
    void swapQAndAForTheTest();

    std::string lines(const std::string& text) const { return withLineEnds(text, target().lineEnd); }

    Origin origin;
    Image outputBefore; // a compositor's output before the probe started

  private:
    int swappedA = 0, swappedB = 0;
};

#endif
