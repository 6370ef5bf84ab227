// Which window system zyr runs on, chosen from the environment each time the loop starts.
#ifndef ZYR_PLATFORM_CHOICE_H
#define ZYR_PLATFORM_CHOICE_H

#include "zyr_internal.h"

// The environment's say, each value null when unset.
struct ZyrPlatformEnvironment {
    const char* zyrPlatform;    // ZYR_PLATFORM: wayland or x11 chooses outright
    const char* waylandDisplay; // WAYLAND_DISPLAY
    const char* sessionType;    // XDG_SESSION_TYPE
    const char* x11Display;     // DISPLAY
    int waylandBuilt;           // this zyr has its Wayland platform
};

enum ZyrPlatformPlan {
    ZYR_PLAN_X11,              // GLFW on X11, as ever
    ZYR_PLAN_WAYLAND,          // Wayland alone; its failure is the one line
    ZYR_PLAN_WAYLAND_THEN_X11, // Wayland, else X11 without a word about Wayland
    ZYR_PLAN_NONE,             // nothing to try: the notice says why
};

struct ZyrPlatformChoice {
    ZyrPlatformPlan plan;
    const char* notice; // one line to print before trying, or null
};

ZyrPlatformChoice zyrChoosePlatform(const ZyrPlatformEnvironment* environment);

// The two Linux platforms; zyrNativePlatform opens the chosen one and passes every call to it.
extern const ZyrPlatform zyrGlfwPlatform;
extern const ZyrPlatform zyrWaylandPlatform;

#endif
