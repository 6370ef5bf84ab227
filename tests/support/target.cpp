/*
 * Runs velmo and a probe program end to end, with the system-specific work reached through a
 * Target's function pointers and flags. Where a pointer such as compositorWindow or pointerTo is
 * null, the fixtures fall back to the plain X window path through xdotool. SetUp checks for the
 * programs and then prepares the display; start launches the program through spawn and waits for
 * its window, and input and captures come after that. The window id and the origin link these
 * steps: they are found after launch, and pointer positions are offset by the origin. TearDown
 * handles the program first and ends the display last.
 */
#include "target.h"

#include <stdio.h>
#include <unistd.h>

#include <sstream>

#include "image.h"
#include "window/zyr.h"
#include "x11_acts.h"
#include "x11_keymap.h"

namespace {

const char* const kVelmoTitle = "^Velmo 1 - Continous loop keyboard and mouse$";

// Channel 0 alone decides: 1999 counted pixels still mean no gears, 2000 mean a drawn frame.
bool showsGears(const Image& frame) { return centroidOf(frame, 0).pixels >= 2000; }

// The target's entries come first and the caller's last. A name present in both is kept twice, in
// that order, for spawnChild to deal with.
std::vector<std::string> environmentOf(const Target& target, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    if (target.environment != nullptr) {
        env = target.environment();
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Strips spaces only, so tabs stay. "  at 5 7 " has first = 2 and last = 7, which keeps six
// characters, "at 5 7". Text that is empty or all spaces must take the npos branch, because substr
// would throw on that position.
std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

} // namespace

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::string targetName(const ::testing::TestParamInfo<Target>& info) { return info.param.name; }

std::vector<std::string> nativeCommand(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command = {program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// The request is addressed by window id, so the position is ignored. std::stoul reads the id as
// decimal and throws on an empty string: the window must have been found first.
bool sendCloseButtonRequest(const std::string& window, int, int) { return sendCloseRequest(std::stoul(window)); }

// Expects bare "\n" in the text: with "\r\n" as line end, "a\nb" becomes "a\r\nb", but a "\r"
// already there would be doubled.
std::string withLineEnds(const std::string& text, const char* lineEnd) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

Geometry geometryOf(const std::string& window) {
    Geometry g;
    std::istringstream lines(xdotool("getwindowgeometry --shell " + window));
    std::string line;
    // Each line is tried against all four patterns, and one whose literal part does not match
    // leaves its field alone. "WIDTH=640" sets only width, the order of the lines does not matter,
    // and a line that never comes leaves its -1.
    while (std::getline(lines, line)) {
        sscanf(line.c_str(), "X=%d", &g.x);
        sscanf(line.c_str(), "Y=%d", &g.y);
        sscanf(line.c_str(), "WIDTH=%d", &g.width);
        sscanf(line.c_str(), "HEIGHT=%d", &g.height);
    }
    return g;
}

// GoogleTest runs TearDown even after a skip or a failed assertion here, so a target's finish can
// be called when prepare did not succeed or did not run.
void VelmoEndToEnd::SetUp() {
    const std::string missing = target().missingProgram();
    if (!missing.empty()) {
        GTEST_SKIP() << missing << " is not installed: this test needs it";
    }
    ASSERT_TRUE(target().prepare()) << "the display for " << target().name << " is not ready";
}

void VelmoEndToEnd::TearDown() {
    // The base class goes first, so that a velmo still running is dealt with while its display
    // exists.
    VelmoWindowTest::TearDown();
    if (target().finish != nullptr) {
        target().finish();
    }
}

void VelmoEndToEnd::spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    if (target().parkPointer != nullptr) {
        target().parkPointer();
    }
    ASSERT_TRUE(spawnChild(&velmo, target().command(target().velmoPath, args), environmentOf(target(), env)));
}

void VelmoEndToEnd::start(const std::vector<std::string>& args) {
    spawn(args);
    // A failed ASSERT in spawn returns from spawn only. Without this check the code below would
    // wait for the window of a program that did not start.
    if (HasFatalFailure()) {
        return;
    }
    if (target().compositorWindow != nullptr) {
        // The frame shows on the output once velmo has drawn it, wherever the compositor put it.
        window = target().compositorWindow();
        long long deadline = nowMs() + waitMs;
        Image frame;
        bool ended = false;
        // Captures at least once, then repeats until the gears show, velmo ends or time runs out.
        // pump reads velmo's output without waiting, and both descriptors below zero mean it has
        // closed them, so an early exit fails at once with its error text instead of using up
        // waitMs. A failed capture keeps the previous frame and origin.
        do {
            usleep(100 * 1000);
            pump(&velmo, 0);
            ended = velmo.outFd < 0 && velmo.errFd < 0;
            Image output;
            if (captureWindow(window, &output)) {
                frame = target().frameOnOutput(output, &origin.x, &origin.y);
            }
        } while ((frame.width != 640 || !showsGears(frame)) && !ended && nowMs() < deadline);
        ASSERT_FALSE(ended) << "velmo ended at start: " << velmo.err;
        ASSERT_EQ(frame.width, 640) << "no 640 x 480 frame of velmo's on the output; velmo said: " << velmo.err;
        ASSERT_EQ(frame.height, 480);
    } else {
        window = waitForWindow(kVelmoTitle, waitMs);
        ASSERT_FALSE(window.empty()) << "no window; stderr: " << velmo.err;
        if (target().focusNewWindows) {
            xdotool("windowfocus --sync " + window);
        }
        // The window may show nothing, or not be ready to capture, before its first frame.
        for (int attempt = 0; attempt < 50 && !showsGears(capture()); attempt++) {
            // Fifty pauses of 100 ms make about five seconds besides the captures. Running out of
            // attempts is not reported here.
            usleep(100 * 1000);
        }
    }
    usleep(target().settleMs * 1000);
}

Image VelmoEndToEnd::capture() {
    Image image = VelmoWindowTest::capture();
    if (target().frameOnOutput != nullptr) {
        // The position goes into locals on purpose: origin keeps the value start found, which
        // pointerAt and motionTo rely on.
        int x = 0, y = 0;
        image = target().frameOnOutput(image, &x, &y);
    }
    return image;
}

// Takes coordinates of velmo's frame. With the origin at (192, 160), the point (10, 20) goes to
// (202, 180); for a window of its own the origin stays (0, 0).
void VelmoEndToEnd::pointerAt(int x, int y) {
    if (target().pointerTo != nullptr) {
        target().pointerTo(window, origin.x + x, origin.y + y);
    } else {
        xdotool(motionTo(x, y));
    }
}

std::string VelmoEndToEnd::motionTo(int x, int y) const {
    return "mousemove --window " + window + " " + std::to_string(origin.x + x) + " " + std::to_string(origin.y + y);
}

void VelmoEndToEnd::act(const std::string& steps) {
    std::istringstream all(steps);
    std::string step;
    // In "at 320 240 | mousedown 1 | to 330 240 | mouseup 1" the first step goes through
    // pointerAt, the third through motionTo, and the other two reach xdotool unchanged. Both
    // numbers must parse, so "at 320" would be handed to xdotool as well.
    while (std::getline(all, step, '|')) {
        step = trimmed(step);
        int x = 0, y = 0;
        if (sscanf(step.c_str(), "at %d %d", &x, &y) == 2) {
            pointerAt(x, y);
        } else if (sscanf(step.c_str(), "to %d %d", &x, &y) == 2) {
            xdotool(motionTo(x, y));
        } else {
            xdotool(step);
        }
    }
    // Parks once after the last step, not between steps, which would pull the pointer away in the
    // middle of a drag. A target that sets pointerInFrame must also supply parkPointer.
    if (target().pointerInFrame) {
        target().parkPointer();
    }
}

Image VelmoEndToEnd::frameAfterActs(const Image& before, const std::string& steps) {
    act(steps);
    // Waiting for a difference first matters: settled alone could find two equal captures of the
    // old picture and return that.
    EXPECT_TRUE(changesFrom(before)) << "no frame after: " << steps;
    return settled();
}

std::vector<Image> VelmoEndToEnd::viewsAfter(const std::vector<std::string>& inputs) {
    std::vector<Image> views;
    if (!target().viewsFromSavedFrames) {
        start();
        if (HasFatalFailure()) {
            return views;
        }
        views.push_back(stopFrames());
        for (const std::string& input : inputs) {
            views.push_back(frameAfterActs(views.back(), input));
        }
        quitWith("Escape");
        return views;
    }
    // Every view needs a fresh run that replays its inputs from the beginning: two inputs make
    // three runs, with 0, 1 and 2 inputs. As in the branch above, views[i] is the view after i
    // inputs.
    for (size_t shown = 0; shown <= inputs.size(); shown++) {
        SCOPED_TRACE(testing::Message() << "the view after " << shown << " inputs");
        const std::string shot = makeTemporaryFile("velmo-view", ".png");
        remove(shot.c_str()); // velmo makes it
        // Clears the previous run's process state, since start judges from these descriptors
        // whether velmo has ended.
        velmo = Child();
        start({"--screenshot", shot});
        if (HasFatalFailure()) {
            return views;
        }
        Image drawn = stopFrames();
        for (size_t input = 0; input < shown; input++) {
            drawn = frameAfterActs(drawn, inputs[input]);
        }
        // Must come before readPng: the frame is saved at velmo's end, and quitWith waits for the
        // exit.
        quitWith("Escape");
        Image saved;
        EXPECT_TRUE(readPng(shot, &saved)) << "velmo saved no frame at " << shot;
        remove(shot.c_str());
        views.push_back(saved);
    }
    return views;
}

void ProbeEndToEnd::SetUp() {
    const std::string missing = target().missingProgram();
    if (!missing.empty()) {
        GTEST_SKIP() << missing << " is not installed: this test needs it";
    }
    ASSERT_TRUE(target().prepare()) << "the display for " << target().name << " is not ready";
}

void ProbeEndToEnd::TearDown() {
    ProbeWindowTest::TearDown();
    // Swapping the same pair again undoes the swap, and it has to happen before finish ends the
    // display. Zero means that nothing was swapped.
    if (swappedA != 0) {
        EXPECT_TRUE(swapKeyLabels(swappedA, swappedB)) << "the keyboard map is left changed";
        swappedA = swappedB = 0;
    }
    if (target().finish != nullptr) {
        target().finish();
    }
}

void ProbeEndToEnd::spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    if (target().parkPointer != nullptr) {
        target().parkPointer();
    }
    if (target().compositorWindow != nullptr) {
        // Taken after the pointer is parked and before the probe starts, so that openWindow can
        // put the difference down to the new window.
        ASSERT_TRUE(captureWindow(target().compositorWindow(), &outputBefore));
    }
    ASSERT_TRUE(spawnChild(&probe, target().command(target().probePath, args), environmentOf(target(), env)));
}

void ProbeEndToEnd::openWindow() {
    if (target().compositorWindow != nullptr) {
        window = target().compositorWindow();
        long long deadline = nowMs() + waitMs;
        Image output;
        // A failed capture counts as not shown yet. The share is checked again after the loop
        // because the deadline ends it too.
        while (!(captureWindow(window, &output) && differingShare(outputBefore, output, 0) > 0.3) &&
               nowMs() < deadline) {
            usleep(50 * 1000);
        }
        ASSERT_GT(differingShare(outputBefore, output, 0), 0.3) << "the probe's window is not shown; " << probe.err;
        waitForKeyboard();
        return;
    }
    window = waitForWindow("^zyr probe$", waitMs);
    ASSERT_FALSE(window.empty()) << "no window; stderr: " << probe.err;
    if (target().focusNewWindows) {
        xdotool("windowfocus --sync " + window);
    }
}

// A compositor may give a new window the keyboard a while after it shows it.
void ProbeEndToEnd::waitForKeyboard() { ProbeWindowTest::waitForKeyboard(target().leftShiftCode); }

void ProbeEndToEnd::start(const std::vector<std::string>& args) {
    spawn(args);
    openWindow();
    expectLine("init");
    expectLine("resize 640 480");
}

// A compositor places a 640 x 480 window anywhere, but on the tests' outputs always over the
// output's (512, 400).
void ProbeEndToEnd::findWindow() {
    if (target().compositorWindow == nullptr) {
        return;
    }
    const int x = 512, y = 400;
    target().pointerTo(window, x, y);
    // One pixel further right makes a real motion even if the pointer was already at (512, 400).
    xdotool("mousemove --window " + window + " " + std::to_string(x + 1) + " " + std::to_string(y));
    std::string line;
    int seenX = -1, seenY = -1;
    ASSERT_TRUE(waitForLine(&probe, "move ", &line, waitMs));
    // The entry may come as a move of its own: the last move, once no more come, is at (x + 1, y).
    std::vector<std::string> others;
    // Keeps the latest move and stops after a round that brought none, so a late report of the
    // first position is not mistaken for the final one.
    for (bool moved = true; moved;) {
        others.clear();
        countUpdates(300, &others);
        moved = false;
        for (const std::string& other : others) {
            if (other.compare(0, 5, "move ") == 0) {
                line = other;
                moved = true;
            }
        }
    }
    ASSERT_EQ(sscanf(line.c_str(), "move %d %d", &seenX, &seenY), 2) << line;
    // With the pointer at (513, 400), a report of "move 321 240" puts the window's (0, 0) at (192,
    // 160).
    origin.x = x + 1 - seenX;
    origin.y = y - seenY;
}

std::string ProbeEndToEnd::motionTo(int x, int y) { return ProbeWindowTest::motionTo(origin.x + x, origin.y + y); }

void ProbeEndToEnd::swapQAndAForTheTest() {
    if (target().frenchLayout != nullptr) {
        ASSERT_TRUE(target().frenchLayout()) << "no display with the French layout";
        return;
    }
    const int usQ = 24, usA = 38;
    // A second swap would put the labels back, and TearDown would then swap them again.
    ASSERT_EQ(swappedA, 0) << "one swap a test";
    ASSERT_TRUE(swapKeyLabels(usQ, usA));
    // Recorded only after the swap succeeded, so TearDown never reverses one that failed.
    swappedA = usQ;
    swappedB = usA;
}

namespace {

std::string x11MissingProgram() { return missingProgram({"Xvfb", "xdotool"}); }

bool x11Prepare() { return startPrivateXServer(); }

} // namespace

// Members not set here keep their defaults: null compositorWindow, frameOnOutput and pointerTo
// select the plain X window paths. The paths are kept as pointers, so the strings must outlive the
// Target.
Target x11Target(const char* velmoPath, const char* probePath) {
    Target x11;
    x11.name = "X11";
    x11.velmoPath = velmoPath;
    x11.probePath = probePath;
    x11.waitMs = 10000;
    x11.lineEnd = "\n";
    x11.settleMs = 200;
    x11.missingProgram = x11MissingProgram;
    x11.prepare = x11Prepare;
    x11.command = nativeCommand;
    x11.pressCloseButton = sendCloseButtonRequest;
    // The portable codes, the same on every target.
    x11.leftShiftCode = ZYR_KEY_LEFT_SHIFT;
    x11.leftAltCode = ZYR_KEY_LEFT_ALT;
    x11.spaceCode = ZYR_KEY_SPACE;
    return x11;
}
