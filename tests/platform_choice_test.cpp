// Which platform zyr opens, from the environment alone.
#include <gtest/gtest.h>

#include "window/platform_choice.h"

namespace {

struct ChoiceCase {
    const char* what;
    ZyrPlatformEnvironment environment;
    ZyrPlatformPlan plan;
    bool notice;
};

TEST(PlatformChoiceTest, TheEnvironmentChooses) {
    const char* x = ":0";
    const char* w = "wayland-1";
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
