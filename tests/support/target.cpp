#include "target.h"

#include <stdio.h>
#include <unistd.h>

#include <sstream>

#include "image.h"
#include "x11_keymap.h"

namespace {

const char* const kVelmoTitle = "^Velmo 1 - Continous loop keyboard and mouse$";

// On a shared display the pointer goes where no new window opens, so that nothing moves under
// it before a test moves it.
void parkPointer() { xdotool("mousemove 1200 1000"); }

bool showsGears(const std::string& window) {
    Image image;
    return captureWindow(window, &image) && centroidOf(image, 0).pixels >= 2000;
}

} // namespace

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

std::string targetName(const ::testing::TestParamInfo<Target>& info) { return info.param.name; }

std::vector<std::string> nativeCommand(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command = {program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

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
    while (std::getline(lines, line)) {
        sscanf(line.c_str(), "X=%d", &g.x);
        sscanf(line.c_str(), "Y=%d", &g.y);
        sscanf(line.c_str(), "WIDTH=%d", &g.width);
        sscanf(line.c_str(), "HEIGHT=%d", &g.height);
    }
    return g;
}

void VelmoEndToEnd::SetUp() {
    const std::string missing = target().missingProgram();
    if (!missing.empty()) {
        GTEST_SKIP() << missing << " is not installed: this test needs it";
    }
    ASSERT_TRUE(target().prepare()) << "the display for " << target().name << " is not ready";
}

void VelmoEndToEnd::spawn(const std::vector<std::string>& args) {
    if (target().sharedDisplay) {
        parkPointer();
    }
    ASSERT_TRUE(spawnChild(&velmo, target().command(target().velmoPath, args)));
}

void VelmoEndToEnd::start(const std::vector<std::string>& args) {
    spawn(args);
    window = waitForWindow(kVelmoTitle, waitMs);
    ASSERT_FALSE(window.empty()) << "no window; stderr: " << velmo.err;
    if (target().focusNewWindows) {
        xdotool("windowfocus --sync " + window);
    }
    // The window may show nothing, or not be ready to capture, before its first frame.
    for (int attempt = 0; attempt < 50 && !showsGears(window); attempt++) {
        usleep(100 * 1000);
    }
    usleep(target().settleMs * 1000);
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
    if (swappedA != 0) {
        EXPECT_TRUE(swapKeyLabels(swappedA, swappedB)) << "the keyboard map is left changed";
        swappedA = swappedB = 0;
    }
}

void ProbeEndToEnd::spawn(const std::vector<std::string>& args) {
    if (target().sharedDisplay) {
        parkPointer();
    }
    ASSERT_TRUE(spawnChild(&probe, target().command(target().probePath, args)));
}

void ProbeEndToEnd::openWindow() {
    window = waitForWindow("^zyr probe$", waitMs);
    ASSERT_FALSE(window.empty()) << "no window; stderr: " << probe.err;
    if (target().focusNewWindows) {
        xdotool("windowfocus --sync " + window);
    }
}

void ProbeEndToEnd::start(const std::vector<std::string>& args) {
    spawn(args);
    openWindow();
    expectLine("init");
    expectLine("resize 640 480");
}

void ProbeEndToEnd::swapKeyLabelsForTheTest(int keycodeA, int keycodeB) {
    ASSERT_EQ(swappedA, 0) << "one swap a test";
    ASSERT_TRUE(swapKeyLabels(keycodeA, keycodeB));
    swappedA = keycodeA;
    swappedB = keycodeB;
}

namespace {

std::string x11MissingProgram() { return missingProgram({"Xvfb", "xdotool"}); }

bool x11Prepare() { return startPrivateXServer(); }

} // namespace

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
    // GLFW's key codes of other keys, past zyr's first other-key code.
    x11.leftShiftCode = 0x1000 + 340;
    x11.leftAltCode = 0x1000 + 342;
    x11.spaceCode = 0x1000 + 32;
    return x11;
}
