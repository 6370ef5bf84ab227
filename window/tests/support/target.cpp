/*
 * Fills the X11 table of operations and supplies the fixture base that drives whichever table it
 * is given. Acts start as plain values from the small builders, go through TargetTest::act, which
 * shifts their places by origin, and reach the display's send, which for X turns each into one
 * xdotool command line. SetUp has to succeed before anything is sent, and the deriving fixture has
 * to fill window and origin before the first act, since nothing here assigns them. What the X
 * window shows is read back through xprop, xdotool and the capture, so the checks see the server's
 * state and not the program's own idea of it.
 */
#include "target.h"

#include <stdio.h>
#include <unistd.h>

#include <sstream>

#include "image.h"
#include "x11_acts.h"
#include "x11_keymap.h"

namespace {

// The value of a UTF8_STRING property as xprop prints it, quoted, with \" and \\ escaped.
std::string quotedValue(const std::string& line) {
    // The first and the last quote bound the value, so escaped quotes inside it do no harm: = "a
    // \"b\"" gives a "b". No quote, or a single one (open equals close), gives an empty string.
    size_t open = line.find('"');
    size_t close = line.rfind('"');
    std::string value;
    if (open == std::string::npos || close <= open) {
        return value;
    }
    for (size_t i = open + 1; i < close; i++) {
        // Steps over the backslash so that the character after it is taken literally. The bound
        // keeps i from reaching the closing quote.
        if (line[i] == '\\' && i + 1 < close) {
            i++;
        }
        value += line[i];
    }
    return value;
}

// No new window opens at the screen's far corner.
void parkInTheCorner() { xdotool("mousemove 1200 1000"); }

void sendToXServer(const std::string& window, const Act& act) { xdotool(xdotoolCommandFor(window, act)); }

// Does nothing but must exist: TargetTest::act calls inputDone without a null check.
void nothingAfterInput() {}

std::string xWindowOf(const std::string& titleRegex, int waitMs) {
    // The wait for the window and the wait for the focus each get waitMs, so the whole call may
    // take about twice that.
    const std::string window = waitForWindow(titleRegex, waitMs);
    if (!window.empty()) {
        // With no window manager only some platforms take the focus themselves.
        xdotoolWithin("windowfocus --sync " + window, waitMs);
    }
    return window;
}

// The window holds nothing but the program's frame, so the picture is handed back whole and the
// origin is reset to (0, 0), which leaves the places of later acts unshifted.
Image wholeWindow(const Image& capture, Origin* origin) {
    *origin = Origin();
    return capture;
}

void pointerIntoWindow(const std::string& window, int x, int y) {
    xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

std::string windowName(const Child&, const std::string& window) {
    // When xprop fails, its complaint is discarded and no quoted value is left, so the title reads
    // as empty.
    return quotedValue(runShell("xprop -id " + window + " _NET_WM_NAME 2>/dev/null"));
}

// A window manager's close button sends this request.
bool sendCloseButtonRequest(const std::string& window, const Origin&) { return sendCloseRequest(std::stoul(window)); }

// Each test has the X server to itself, so the swap lasts until the server goes. xdotool then
// types a on the key in the US Q place.
bool swapQAndA() {
    // X keycodes of the two places on a US keyboard. After the swap the label a has to be found on
    // 24, which confirms that the server's map really changed.
    const int usQ = 24, usA = 38;
    return swapKeyLabels(usQ, usA) && keycodeOf("a") == usQ;
}

// Each test has the X server to itself, so the layout lasts until the server goes.
bool germanOnXServer() {
    // Starts as a failure, so success needs an exit status of 0 that runShell really stored. The
    // dead_acute lookup then checks the resulting map as well as the command.
    int status = -1;
    runShell("setxkbmap -layout de 2>&1", &status);
    const int usEquals = 21; // where German has its dead acute
    return status == 0 && keycodeOf("dead_acute") == usEquals;
}

std::string x11MissingProgram() { return missingProgram({"Xvfb", "xdotool", "xprop", "setxkbmap"}); }

bool x11Prepare() { return startPrivateXServer(); }

// The X server ends with the test's process, or with the next test's new one.
void x11Finish() {}

} // namespace

void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

// GoogleTest requires parameter names to be unique within a suite and free of spaces and
// punctuation, so a target's name has to keep to letters and digits.
std::string targetName(const ::testing::TestParamInfo<Target>& info) { return info.param.name; }

std::vector<std::string> nativeCommand(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command = {program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

std::vector<std::string> noEnvironment() { return {}; }

long ownProcessorTicks(const Child& program) {
    std::string stat = runShell("cat /proc/" + std::to_string(program.pid) + "/stat");
    // utime and stime are fields 14 and 15, counted after the command name in parentheses.
    size_t close = stat.rfind(')');
    // Both stay 0 when the process has no stat line to read, so a program that is gone reports 0
    // ticks.
    long utime = 0, stime = 0;
    if (close != std::string::npos) {
        // The last parenthesis is used because a command name may itself hold parentheses or
        // spaces. Skipping ") " lands on field 3, the state; the one %*c and ten skipped numbers
        // cover fields 3 to 13, which leaves utime and stime to be stored.
        sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
    }
    return utime + stime;
}

std::string withLineEnds(const std::string& text, const char* lineEnd) {
    std::string out;
    for (char c : text) {
        // Each newline is replaced by itself, whatever precedes it: "a\nb\n" with "\r\n" becomes
        // "a\r\nb\r\n". The text passed in should therefore have bare newlines.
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
        // Each line is tried against all four patterns and stores a number only where the literal
        // prefix matches, so the order of xdotool's lines does not matter. A value that never
        // appears keeps its -1.
        sscanf(line.c_str(), "X=%d", &g.x);
        sscanf(line.c_str(), "Y=%d", &g.y);
        sscanf(line.c_str(), "WIDTH=%d", &g.width);
        sscanf(line.c_str(), "HEIGHT=%d", &g.height);
    }
    return g;
}

namespace {

// Only the key is filled. The builders leave the other fields at their defaults, and the printing
// of an act relies on that to tell which field matters.
Act keyAct(ActKind kind, const std::string& name) {
    Act made;
    made.kind = kind;
    made.key = name;
    return made;
}

Act buttonAct(ActKind kind, int button) {
    Act made;
    made.kind = kind;
    made.button = button;
    return made;
}

Act placeAct(ActKind kind, int x, int y) {
    Act made;
    made.kind = kind;
    made.x = x;
    made.y = y;
    return made;
}

} // namespace

Act key(const std::string& name) { return keyAct(ActKind::key, name); }
Act keyDown(const std::string& name) { return keyAct(ActKind::keyDown, name); }
Act keyUp(const std::string& name) { return keyAct(ActKind::keyUp, name); }
Act buttonDown(int button) { return buttonAct(ActKind::buttonDown, button); }
Act buttonUp(int button) { return buttonAct(ActKind::buttonUp, button); }
Act click(int button) { return buttonAct(ActKind::click, button); }
Act wheelUp() { return buttonAct(ActKind::wheelUp, 0); }
Act wheelDown() { return buttonAct(ActKind::wheelDown, 0); }
Act wheelLeft() { return buttonAct(ActKind::wheelLeft, 0); }
Act wheelRight() { return buttonAct(ActKind::wheelRight, 0); }
Act at(int x, int y) { return placeAct(ActKind::pointerAt, x, y); }
Act to(int x, int y) { return placeAct(ActKind::pointerTo, x, y); }

std::ostream& operator<<(std::ostream& out, const Act& act) {
    // Indexed by the value of ActKind, so the names must stay in the order of the enumerators; a
    // kind added there needs its name at the same position here.
    const char* const names[] = {"key",     "keyDown",   "keyUp",     "buttonDown", "buttonUp", "click",
                                 "wheelUp", "wheelDown", "wheelLeft", "wheelRight", "at",       "to"};
    out << names[(int)act.kind];
    if (!act.key.empty()) {
        out << " " << act.key;
    } else if (act.button != 0) {
        // Wheel acts carry button 0 and so print as their bare name, while click(8) prints "click
        // 8".
        out << " " << act.button;
    } else if (act.kind == ActKind::pointerAt || act.kind == ActKind::pointerTo) {
        out << " " << act.x << " " << act.y;
    }
    return out;
}

// xdotool names the keys by their keysyms, and takes shift, ctrl and alt for the left ones; X's
// buttons 4 and 5 are the wheel's steps up and down, 6 and 7 the horizontal wheel's left and right.
std::string xdotoolCommandFor(const std::string& window, const Act& act) {
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a kind is added. Without a case of its own, a new kind would fall through to the
    // pointer motion at the end.
    switch (act.kind) {
    case ActKind::key:
        return "key " + act.key;
    case ActKind::keyDown:
        return "keydown " + act.key;
    case ActKind::keyUp:
        return "keyup " + act.key;
    case ActKind::buttonDown:
        return "mousedown " + std::to_string(act.button);
    case ActKind::buttonUp:
        return "mouseup " + std::to_string(act.button);
    case ActKind::click:
        return "click " + std::to_string(act.button);
    case ActKind::wheelUp:
        return "click 4";
    case ActKind::wheelDown:
        return "click 5";
    case ActKind::wheelLeft:
        return "click 6";
    case ActKind::wheelRight:
        return "click 7";
    case ActKind::pointerAt:
    case ActKind::pointerTo:
        break;
    }
    return "mousemove --window " + window + " " + std::to_string(act.x) + " " + std::to_string(act.y);
}

DisplayKind xWindowDisplay() {
    DisplayKind x;
    x.kind = "x11-window";
    // parkInTheCorner's (1200, 1000) has to stay inside this size, so the two change together.
    x.screenWidth = 1280; // startPrivateXServer's screen
    x.screenHeight = 1024;
    x.parkPointer = parkInTheCorner;
    x.send = sendToXServer;
    x.inputDone = nothingAfterInput;
    x.windowOf = xWindowOf;
    x.capture = captureWindow;
    x.frameIn = wholeWindow;
    x.pointerTo = pointerIntoWindow;
    x.placement = geometryOf;
    x.title = windowName;
    x.pressCloseButton = sendCloseButtonRequest;
    x.frenchLayout = swapQAndA;
    x.germanLayout = germanOnXServer;
    return x;
}

Target x11Target(const char* velmoPath, const char* probePath) {
    Target x11;
    // Target keeps these names and paths as plain pointers, so the strings passed in must outlive
    // every copy of it; literals do.
    x11.name = "X11";
    x11.velmoPath = velmoPath;
    x11.probePath = probePath;
    x11.waitMs = 10000;
    x11.lineEnd = "\n";
    x11.settleMs = 200;
    x11.display = xWindowDisplay();
    x11.missingProgram = x11MissingProgram;
    x11.prepare = x11Prepare;
    x11.finish = x11Finish;
    x11.command = nativeCommand;
    x11.environment = noEnvironment;
    x11.processorTicks = ownProcessorTicks;
    return x11;
}

namespace {

// The first operation the target leaves empty, or "": every target fills them all.
const char* emptyOperation(const Target& target) {
    const DisplayKind& display = target.display;
    const struct {
        const char* name;
        bool filled;
    } operations[] = {
        {"missingProgram", target.missingProgram != nullptr},
        {"prepare", target.prepare != nullptr},
        {"finish", target.finish != nullptr},
        {"command", target.command != nullptr},
        {"environment", target.environment != nullptr},
        {"processorTicks", target.processorTicks != nullptr},
        {"display.parkPointer", display.parkPointer != nullptr},
        {"display.send", display.send != nullptr},
        {"display.inputDone", display.inputDone != nullptr},
        {"display.windowOf", display.windowOf != nullptr},
        {"display.capture", display.capture != nullptr},
        {"display.frameIn", display.frameIn != nullptr},
        {"display.pointerTo", display.pointerTo != nullptr},
        {"display.placement", display.placement != nullptr},
        {"display.title", display.title != nullptr},
        {"display.pressCloseButton", display.pressCloseButton != nullptr},
        {"display.frenchLayout", display.frenchLayout != nullptr},
    };
    for (const auto& operation : operations) {
        if (!operation.filled) {
            return operation.name;
        }
    }
    return "";
}

} // namespace

void TargetTest::SetUp() {
    // Checked ahead of everything else, because the next step already calls through one of these
    // pointers.
    const std::string empty = emptyOperation(target_);
    ASSERT_EQ(empty, "") << "the target " << target_.name << " leaves an operation empty";
    const std::string missing = target_.missingProgram();
    if (!missing.empty()) {
        GTEST_SKIP() << missing << " is not installed: this test needs it";
    }
    // Set before prepare runs, so a prepare that fails halfway is still followed by finish.
    // GoogleTest calls TearDown after a skip or a failed SetUp too, and there the flag, still
    // false, keeps finish from running for a display that was never begun.
    prepared = true;
    ASSERT_TRUE(target_.prepare()) << "the display (" << target_.display.kind << ") for " << target_.name
                                   << " is not ready";
}

void TargetTest::TearDown() {
    if (prepared) {
        target_.finish();
        prepared = false;
    }
}

// Goes to the display's own pointerTo and not through send, because this motion has to come from
// outside the window. With origin (10, 20), a frame place of (5, 5) becomes (15, 25) in the
// window.
void TargetTest::pointerAt(int x, int y) { target_.display.pointerTo(window, origin.x + x, origin.y + y); }

// Sent as an ordinary act, already shifted to the window's coordinates, since input adds no origin
// of its own.
void TargetTest::pointerTo(int x, int y) { input(to(origin.x + x, origin.y + y)); }

void TargetTest::act(const Acts& acts) {
    for (const Act& each : acts) {
        if (each.kind == ActKind::pointerAt) {
            pointerAt(each.x, each.y);
        } else if (each.kind == ActKind::pointerTo) {
            pointerTo(each.x, each.y);
        } else {
            input(each);
        }
    }
    // Once for the whole series, not after each act, so a drag or a held key is not disturbed
    // between its steps. It runs for an empty series too.
    target_.display.inputDone();
}

bool TargetTest::titleBecomes(const Child& program, const std::string& expected, std::string* seen) {
    const long long deadline = nowMs() + waitMs;
    for (;;) {
        *seen = target_.display.title(program, window);
        // The title is read before the clock is checked, so even a wait of 0 looks once. On a
        // timeout *seen holds the last title read, for the failure message.
        if (*seen == expected || nowMs() >= deadline) {
            return *seen == expected;
        }
        usleep(50 * 1000);
    }
}

std::vector<std::string> TargetTest::environmentWith(const std::vector<std::string>& extra) const {
    std::vector<std::string> env = target_.environment();
    // The extra entries follow the target's own, in the order given.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}
