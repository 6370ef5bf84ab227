// Which platform zyr opens: the choice from the environment alone, then the opening itself.
#include <stdlib.h>
#include <string.h>

#include <string>

#include <gtest/gtest.h>

#include "window/platform_choice.h"
#include "window/wayland_window.h"

namespace {

// One row of the choice table. The environment's values stand in this order: ZYR_PLATFORM,
// WAYLAND_DISPLAY, the session type, DISPLAY, then 1 or 0 for Wayland being built in; a null
// pointer is a variable that is not set.
struct ChoiceCase {
    const char* what;
    ZyrPlatformEnvironment environment;
    ZyrPlatformPlan plan;
    // Whether a notice must come with the plan; its wording is not compared.
    bool notice;
};

TEST(PlatformChoiceTest, TheEnvironmentChooses) {
    const char* x = ":0";
    const char* w = "wayland-1";
    // An unknown ZYR_PLATFORM still leaves the choice to the other variables: "mir" with both
    // displays set gives the same plan as no ZYR_PLATFORM, plus a notice.
    const ChoiceCase cases[] = {
        {"nothing set", {nullptr, nullptr, nullptr, nullptr, 1}, ZYR_PLAN_X11, false},
        {"an X session", {nullptr, nullptr, "x11", x, 1}, ZYR_PLAN_X11, false},
        {"WAYLAND_DISPLAY with an X display", {nullptr, w, nullptr, x, 1}, ZYR_PLAN_WAYLAND_THEN_X11, false},
        {"WAYLAND_DISPLAY alone", {nullptr, w, nullptr, nullptr, 1}, ZYR_PLAN_WAYLAND, false},
        {"an empty WAYLAND_DISPLAY", {nullptr, "", nullptr, x, 1}, ZYR_PLAN_X11, false},
        {"an empty DISPLAY", {nullptr, w, nullptr, "", 1}, ZYR_PLAN_WAYLAND, false},
        {"a Wayland session without WAYLAND_DISPLAY",
         {nullptr, nullptr, "wayland", x, 1},
         ZYR_PLAN_WAYLAND_THEN_X11,
         false},
        {"a build without Wayland in a Wayland session", {nullptr, w, "wayland", x, 0}, ZYR_PLAN_X11, false},
        {"ZYR_PLATFORM=x11 in a Wayland session", {"x11", w, "wayland", x, 1}, ZYR_PLAN_X11, false},
        {"ZYR_PLATFORM=X11, any case", {"X11", w, nullptr, x, 1}, ZYR_PLAN_X11, false},
        {"ZYR_PLATFORM=wayland in an X session", {"wayland", nullptr, "x11", x, 1}, ZYR_PLAN_WAYLAND, false},
        {"ZYR_PLATFORM=wayland without Wayland built", {"wayland", w, nullptr, x, 0}, ZYR_PLAN_NONE, true},
        {"an unknown ZYR_PLATFORM, X session", {"mir", nullptr, nullptr, x, 1}, ZYR_PLAN_X11, true},
        {"an unknown ZYR_PLATFORM, Wayland session", {"mir", w, nullptr, x, 1}, ZYR_PLAN_WAYLAND_THEN_X11, true},
        {"an empty ZYR_PLATFORM is unset", {"", w, nullptr, x, 1}, ZYR_PLAN_WAYLAND_THEN_X11, false},
    };
    for (const ChoiceCase& c : cases) {
        ZyrPlatformChoice choice = zyrChoosePlatform(&c.environment);
        EXPECT_EQ(choice.plan, c.plan) << c.what;
        EXPECT_EQ(choice.notice != nullptr, c.notice) << c.what;
    }
}

} // namespace

namespace {

// zyrNativePlatform against two recording platforms: which opens are tried, in which order, and
// whether Wayland's failure may speak.
struct Attempts {
    std::string tried; // "W" for Wayland aloud, "w" for Wayland quietly, "X" for X11
    bool waylandOpens;
    bool x11Opens;
    int x11Closes;
    int waylandSwaps;
};

// Global because the functions below are plain function pointers with no context argument: the
// test sets their answers here and reads back what they recorded.
Attempts attempts;

} // namespace

// Outside the unnamed namespace, so that it has external linkage and calls from other sources
// reach it.
int zyrWaylandOpen(int, int, ZyrTitle, int quiet) {
    attempts.tried += quiet ? "w" : "W";
    return attempts.waylandOpens;
}

namespace {

int openX11(int, int, ZyrTitle) {
    attempts.tried += "X";
    return attempts.x11Opens;
}
void closeX11() { attempts.x11Closes++; }
void swapWayland() { attempts.waylandSwaps++; }
void noTitle(ZyrTitle) {}
void noInterval(int) {}
void noSize(int*, int*) {}
void nothing() {}
// Records nothing and reports failure: the "Wayland works" row passes only if Wayland is opened
// through zyrWaylandOpen, not through the table's open.
int noOpen(int, int, ZyrTitle) { return 0; }

} // namespace

// Each table counts one call the other ignores: this one its close, Wayland's its buffer swap. A
// call sent to the wrong platform therefore shows in the counters.
const ZyrPlatform zyrGlfwPlatform = {"glfw",  openX11, closeX11, noTitle, noInterval, noSize,
                                     nothing, nothing, nothing,  nothing, nothing,    nullptr};
const ZyrPlatform zyrWaylandPlatform = {"wayland", noOpen,  nothing, noTitle,     noInterval, noSize,
                                        nothing,   nothing, nothing, swapWayland, nothing,    nullptr};

namespace {

// A null value removes the variable, which is not the same as setting it empty. The change holds
// for the whole process, so each case sets or clears every variable it depends on.
void setOrClear(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

struct OpenCase {
    const char* what;
    const char* zyrPlatform;
    const char* waylandDisplay;
    const char* x11Display;
    bool waylandOpens;
    bool x11Opens;
    const char* tried;
    int opened;
};

TEST(PlatformChoiceTest, OpensTheChosenPlatformAndFallsBackOnlyWhenAllowed) {
    const OpenCase cases[] = {
        {"X11 session", nullptr, nullptr, ":0", true, true, "X", 1},
        {"Wayland works", nullptr, "wayland-1", ":0", true, true, "w", 1},
        {"Wayland fails quietly, X11 works", nullptr, "wayland-1", ":0", false, true, "wX", 1},
        {"both fail", nullptr, "wayland-1", ":0", false, false, "wX", 0},
        {"no X display: Wayland's failure is the line", nullptr, "wayland-1", nullptr, false, true, "W", 0},
        {"asked for Wayland: no fallback", "wayland", "wayland-1", ":0", false, true, "W", 0},
        {"asked for X11 in a Wayland session", "x11", "wayland-1", ":0", true, true, "X", 1},
    };
    ZyrTitle title = {"t", u"t"};
    for (const OpenCase& c : cases) {
        setOrClear("ZYR_PLATFORM", c.zyrPlatform);
        setOrClear("WAYLAND_DISPLAY", c.waylandDisplay);
        setOrClear("DISPLAY", c.x11Display);
        // The tests may themselves run in a Wayland session: a type of "wayland" left here would
        // turn the "X11 session" row's plan into Wayland first.
        unsetenv("XDG_SESSION_TYPE");
        // Must come before the two answers are set, since it clears them along with the last
        // case's record.
        attempts = {};
        attempts.waylandOpens = c.waylandOpens;
        attempts.x11Opens = c.x11Opens;
        EXPECT_EQ(zyrNativePlatform.open(640, 480, title), c.opened) << c.what;
        EXPECT_EQ(attempts.tried, c.tried) << c.what;
        if (c.opened) {
            // Every later call goes to the platform that opened, until it is closed.
            zyrNativePlatform.swapBuffers();
            zyrNativePlatform.close();
            // The last open tried is the one that succeeded: "wX" ends on X11, "w" on Wayland. A
            // row that opens must name at least one attempt, or the index would wrap below zero.
            bool onWayland = c.tried[strlen(c.tried) - 1] != 'X';
            EXPECT_EQ(attempts.waylandSwaps, onWayland ? 1 : 0) << c.what;
            EXPECT_EQ(attempts.x11Closes, onWayland ? 0 : 1) << c.what;
        }
    }
}

} // namespace
