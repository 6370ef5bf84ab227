// The end-to-end scenarios run on every system velmo and zyr are built for. A Target is one such
// system, in two halves, each a table that every target fills whole (as every zyr platform fills
// ZyrPlatform): no entry is left empty, and no flag says what a target cannot do.
//
// - The display (struct DisplayKind): the kind of screen the programs' windows show on, and how the
//   tests see and act on them there. Input is a list of neutral acts (struct Act: a key by name, a
//   button, a wheel step, the pointer's motion), whatever the kind, and each kind carries them out
//   its own way. The kinds are:
//     - xWindowDisplay() (target.cpp): each program has an X window of its own on an X server of
//       the test's own; pictures, title and placement are the window's;
//     - compositorOutputDisplay() (wayland_target.cpp): a compositor nested in one X window shows
//       the programs' windows; pictures are cut out of its output, the pointer is placed in output
//       pixels, and the title is what the program asked the compositor for (its protocol log);
//     - browserPageDisplay() (velmo's web_target.cpp): the program's canvas in a page of a headless
//       Chromium, the operations filled from the browser's side through the page driver
//       (tests/web/page_driver.mjs), over its pipes: the driver gives the acts as the browser's
//       keys, buttons, motion and wheel; capture is the canvas's drawing buffer and placement its
//       place on the page, whose viewport is the screen; the title is the page's, and the close
//       button the tab's.
// - The platform (the rest of Target): the programs as built for it, the command and environment
//   that start them, the session made ready for each test (an X server, a compositor, a Wine
//   prefix), its line end, its waits and its key codes.
//
// The targets: x11Target (GLFW on an X window) and waylandTarget (zyr's Wayland platform on
// weston's output), here, which zyr's own display tests use too, and in velmo's tests
// (tests/support/targets.h) wineTarget (Win32 under Wine, on an X window, wine_target.cpp) and
// webTarget (zyr's browser platform in a page, web_target.cpp). A new target is one function that
// fills a Target, and one add_end_to_end_target() call in velmo's tests/CMakeLists.txt.
// A new scenario is one TEST_P of VelmoEndToEnd (velmo_window.h) or ProbeEndToEnd
// (probe_checks.h), and runs on every target. Every fixture of a display test derives from
// TargetTest below: a fixture of one target's own tests (velmo_display_test.cpp) passes that
// target to it.
#ifndef ZYR_TEST_TARGET_H
#define ZYR_TEST_TARGET_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "image.h"
#include "process.h"

// A window's place and size on the screen (-1 where it could not be read).
struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
};

// Where the program's frame's (0, 0) is in the window the display acts on: (0, 0) for a window of
// its own, elsewhere on a compositor's output.
struct Origin {
    int x = 0, y = 0;
};

// One act of the user, which every display carries out its own way. The keys are named as the tests
// name them: a letter or digit by its label on the US layout ("a", "0"), or space, Escape, shift,
// ctrl, alt (and on the German layout its own: dead_acute, ISO_Level3_Shift, BackSpace, Return).
// The buttons are 1 (left), 2 (middle), 3 (right), and X's numbers of the side buttons:
// 8 (back) and 9 (forward).
enum class ActKind {
    key,        // a key pressed and let go
    keyDown,    // pressed and held
    keyUp,      // let go
    buttonDown, // a button pressed and held where the pointer is
    buttonUp,
    click,     // a button pressed and let go
    wheelUp,   // one step of the wheel away from the user
    wheelDown, // one step towards the user
    wheelLeft, // one step of the horizontal wheel (or a tilt of the wheel) to the left
    wheelRight,
    pointerAt, // the pointer put at (x, y), coming from outside the window
    pointerTo, // the pointer moved to (x, y) without leaving the window (in a drag)
};

struct Act {
    ActKind kind = ActKind::key;
    std::string key;
    int button = 0;
    int x = 0, y = 0; // of the program's frame in TargetTest::act, of the window in DisplayKind::send
};
using Acts = std::vector<Act>;

Act key(const std::string& name);
Act keyDown(const std::string& name);
Act keyUp(const std::string& name);
Act buttonDown(int button);
Act buttonUp(int button);
Act click(int button);
Act wheelUp();
Act wheelDown();
Act wheelLeft();
Act wheelRight();
Act at(int x, int y);
Act to(int x, int y);

// An act as the tests' messages show it ("keyDown alt", "to 310 200").
std::ostream& operator<<(std::ostream& out, const Act& act);

struct DisplayKind {
    const char* kind = ""; // "x11-window", "compositor-output", "browser-page"
    // The screen's size, which full screen covers.
    int screenWidth = 0;
    int screenHeight = 0;

    // Puts the pointer where no window opens, before each program starts.
    void (*parkPointer)() = nullptr;
    // Carries out one act on the window the display acts on (never a pointerAt: pointerTo does
    // that).
    void (*send)(const std::string& window, const Act& act) = nullptr;
    // Called once a series of inputs is done: a display that draws the pointer into the frame
    // parks it again, before the frame is read.
    void (*inputDone)() = nullptr;
    // The window the display acts on once the program's window with a title matching titleRegex
    // shows, with the keyboard given to it where nothing else gives it; "" when it did not show
    // within waitMs.
    std::string (*windowOf)(const std::string& titleRegex, int waitMs) = nullptr;
    // The picture of that window now; false when it cannot be taken.
    bool (*capture)(const std::string& window, Image* picture) = nullptr;
    // The program's frame in a picture of that window, with its (0, 0) there; an empty image
    // when the frame is not in it.
    Image (*frameIn)(const Image& capture, Origin* origin) = nullptr;
    // Puts the pointer at (x, y) of the window the display acts on, coming from outside it.
    void (*pointerTo)(const std::string& window, int x, int y) = nullptr;
    // The program's window's place and size on the screen.
    Geometry (*placement)(const std::string& window) = nullptr;
    // The title of the program's window as shown (a window of its own) or as asked for (from a
    // compositor), now.
    std::string (*title)(const Child& program, const std::string& window) = nullptr;
    // Presses the close button of the program's window, whose (0, 0) is at origin; false when the
    // press could not be sent.
    bool (*pressCloseButton)(const std::string& window, const Origin& origin) = nullptr;
    // Gives the display the French layout for the rest of the test: the labels of the US Q and A
    // places swap.
    bool (*frenchLayout)() = nullptr;
    // Gives the display the German layout for the rest of the test, whose keys the acts then
    // name by their symbols: dead_acute beside the number row, ISO_Level3_Shift (AltGr) with q
    // typing @ and with e the euro sign.
    bool (*germanLayout)() = nullptr;
};

struct Target {
    const char* name = "";      // the last part of each test's name
    const char* velmoPath = ""; // velmo and the probe (window/tests/probe/zyr_probe.cpp) as built for the target
    const char* probePath = "";
    int waitMs = 10000;         // the longest wait for a window, a line or an exit
    const char* lineEnd = "\n"; // what ends a line of standard output
    int settleMs = 0;           // a pause once a new window shows its first frame, before any input
    DisplayKind display;

    // The first program the target needs that is missing (""): its tests then skip.
    std::string (*missingProgram)() = nullptr;
    // Makes the display and the session ready for a test, all of its own.
    bool (*prepare)() = nullptr;
    // Ends what prepare started.
    void (*finish)() = nullptr;
    // The command line that runs a program built for the target.
    std::vector<std::string> (*command)(const std::string& program, const std::vector<std::string>& args) = nullptr;
    // The programs' environment entries, as spawnChild takes them.
    std::vector<std::string> (*environment)() = nullptr;
    // The processor time the program started as this child has used so far, in clock ticks: the
    // process's own on the desktop, the main thread's of the page's renderer in the browser.
    long (*processorTicks)(const Child& program) = nullptr;
};

// A target prints as its name in GoogleTest's messages.
void PrintTo(const Target& target, std::ostream* out);

// A test's name ends with its target's.
std::string targetName(const ::testing::TestParamInfo<Target>& info);

// Each program has an X window of its own, on the X server of the test's own.
DisplayKind xWindowDisplay();

// The targets, each given its programs as built for it:
// velmo and the probe through GLFW on X11, each test on a private X server of its own (velmo's
// path may be "" where only the probe runs);
Target x11Target(const char* velmoPath, const char* probePath);
// the programs on zyr's Wayland platform, each test on a weston of its own (wayland_target.cpp);
Target waylandTarget(const char* velmoPath, const char* probePath);
// the others (Wine, the browser) are velmo's tests' (tests/support/targets.h).

// The Linux targets' command line: the program itself.
std::vector<std::string> nativeCommand(const std::string& program, const std::vector<std::string>& args);

// The tests' own environment, unchanged.
std::vector<std::string> noEnvironment();

// The processor time of the child's own process, in clock ticks.
long ownProcessorTicks(const Child& program);

// Text as the target writes it: each "\n" with its line end.
std::string withLineEnds(const std::string& text, const char* lineEnd);

// A window's place and size, as xdotool reads it.
Geometry geometryOf(const std::string& window);

// The xdotool command line that carries out an act on an X window: for the displays on X.
std::string xdotoolCommandFor(const std::string& window, const Act& act);

// The one base of the fixtures that run programs on a target: skips without the target's
// programs, prepares its display before each test and ends it after, and acts through it.
class TargetTest : public ::testing::Test {
  protected:
    explicit TargetTest(const Target& target) : waitMs(target.waitMs), target_(target) {}

    void SetUp() override;
    void TearDown() override;

    const Target& target() const { return target_; }

    // The acts in turn, their places those of the program's frame, then the display's inputDone.
    void act(const Acts& acts);
    // One act as it is: a place is the window's the display acts on.
    void input(const Act& one) { target_.display.send(window, one); }
    void pointerAt(int x, int y); // (x, y) of the program's frame, coming from outside the window
    void pointerTo(int x, int y); // there without leaving the window

    // Waits up to waitMs for the program's window to have this title; the last one seen goes to
    // *seen.
    bool titleBecomes(const Child& program, const std::string& expected, std::string* seen);
    Geometry placement() const { return target_.display.placement(window); }
    bool pressCloseButton() { return target_.display.pressCloseButton(window, origin); }

    std::string lines(const std::string& text) const { return withLineEnds(text, target_.lineEnd); }
    std::vector<std::string> environmentWith(const std::vector<std::string>& extra) const;

    const int waitMs;
    std::string window; // the window the display acts on, once the program's shows
    Origin origin;      // of the program's frame in it

  private:
    Target target_;
    bool prepared = false;
};

#endif
