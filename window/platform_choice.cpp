// zyr on Linux: Wayland or X11, chosen when the loop starts; every call goes to the one that opened.
#include "platform_choice.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#ifdef ZYR_HAVE_WAYLAND
#include "wayland_window.h"
#endif

namespace {

// Presents two window platforms as one: zyrNativePlatform's open picks a platform, and its other
// entries forward to whichever opened. openChosen gathers the environment, zyrChoosePlatform turns
// it into a plan without reading anything but its argument, and the platform that opens is kept in
// chosen.active. The forwarders use that pointer unchecked, so they may be called only between a
// successful open and the close.
bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

struct ChoiceState {
    // Null except between a successful openChosen and closeChosen.
    const ZyrPlatform* active = nullptr;
};

ChoiceState chosen;

#ifdef ZYR_HAVE_WAYLAND
const int kWaylandBuilt = 1;
const ZyrPlatform* openWayland(int width, int height, ZyrTitle title, int quiet) {
    return zyrWaylandOpen(width, height, title, quiet) ? &zyrWaylandPlatform : nullptr;
}
#else
const int kWaylandBuilt = 0;
// Lets openChosen compile without Wayland; zyrChoosePlatform gives no Wayland plan when
// waylandBuilt is 0.
const ZyrPlatform* openWayland(int, int, ZyrTitle, int) { return nullptr; }
#endif

int openChosen(int width, int height, ZyrTitle title) {
    ZyrPlatformEnvironment environment = {getenv("ZYR_PLATFORM"), getenv("WAYLAND_DISPLAY"), getenv("XDG_SESSION_TYPE"),
                                          getenv("DISPLAY"), kWaylandBuilt};
    ZyrPlatformChoice choice = zyrChoosePlatform(&environment);
    if (choice.notice != nullptr) {
        fprintf(stderr, "zyr: %s\n", choice.notice);
    }
    // Cleared before the attempts, so that a failed open leaves no platform active.
    chosen = {};
    switch (choice.plan) {
    case ZYR_PLAN_WAYLAND:
    case ZYR_PLAN_WAYLAND_THEN_X11:
        // quiet is 1 only when X11 is still to be tried after a failure.
        chosen.active = openWayland(width, height, title, choice.plan == ZYR_PLAN_WAYLAND_THEN_X11);
        if (chosen.active != nullptr) {
            return 1;
        }
        if (choice.plan == ZYR_PLAN_WAYLAND) {
            return 0;
        }
        break;
    case ZYR_PLAN_X11:
        break;
    case ZYR_PLAN_NONE:
        return 0;
    }
    if (!zyrGlfwPlatform.open(width, height, title)) {
        return 0;
    }
    chosen.active = &zyrGlfwPlatform;
    return 1;
}

void closeChosen() {
    // The close goes through the pointer, so it must come before the reset.
    chosen.active->close();
    chosen = {};
}

void setTitle(ZyrTitle title) { chosen.active->setTitle(title); }
void setSwapInterval(int interval) { chosen.active->setSwapInterval(interval); }
void framebufferSize(int* width, int* height) { chosen.active->framebufferSize(width, height); }
void pollEvents() { chosen.active->pollEvents(); }
void waitEvents() { chosen.active->waitEvents(); }
void wake() { chosen.active->wake(); }
void swapBuffers() { chosen.active->swapBuffers(); }
void toggleFullscreen() { chosen.active->toggleFullscreen(); }
// A platform may leave scale null in its table; it then counts as 1.0.
double scale() { return chosen.active->scale != nullptr ? chosen.active->scale() : 1.0; }

} // namespace

// An explicit x11 or wayland wins over the session. With ZYR_PLATFORM unset or empty,
// WAYLAND_DISPLAY=wayland-0 and DISPLAY=:0 give ZYR_PLAN_WAYLAND_THEN_X11 if Wayland is built in;
// without DISPLAY the plan is ZYR_PLAN_WAYLAND.
ZyrPlatformChoice zyrChoosePlatform(const ZyrPlatformEnvironment* environment) {
    const char* notice = nullptr;
    const char* asked = environment->zyrPlatform;
    if (isSet(asked)) {
        if (strcasecmp(asked, "x11") == 0) {
            return {ZYR_PLAN_X11, nullptr};
        }
        if (strcasecmp(asked, "wayland") == 0) {
            if (!environment->waylandBuilt) {
                return {ZYR_PLAN_NONE, "ZYR_PLATFORM=wayland, but this zyr was built without Wayland"};
            }
            return {ZYR_PLAN_WAYLAND, nullptr};
        }
        // An unknown value does not stop the choice: the notice travels with whichever plan the
        // session gives below.
        notice = "ZYR_PLATFORM is neither wayland nor x11: choosing from the session";
    }
    // Either sign is enough; the session type must match exactly, while ZYR_PLATFORM is compared
    // without regard to case.
    bool waylandSession = isSet(environment->waylandDisplay) ||
                          (environment->sessionType != nullptr && strcmp(environment->sessionType, "wayland") == 0);
    if (!waylandSession || !environment->waylandBuilt) {
        return {ZYR_PLAN_X11, notice};
    }
    // Without an X display there is nothing to fall back to, so Wayland's own reason is the line.
    return {isSet(environment->x11Display) ? ZYR_PLAN_WAYLAND_THEN_X11 : ZYR_PLAN_WAYLAND, notice};
}

// Filled by position, so the entries must stay in the order of ZyrPlatform's fields.
const ZyrPlatform zyrNativePlatform = {"chosen",         openChosen, closeChosen, setTitle, setSwapInterval,
                                       framebufferSize,  pollEvents, waitEvents,  wake,     swapBuffers,
                                       toggleFullscreen, scale};
