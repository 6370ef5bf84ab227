// Which of this build's platforms zyr runs on, chosen from the environment each time the loop
// starts, and the opening of the chosen ones in turn.
#ifndef ZYR_PLATFORM_CHOICE_H
#define ZYR_PLATFORM_CHOICE_H

#include "zyr_internal.h"

// The environment's say, each value null when unset.
struct ZyrPlatformEnvironment {
    const char* zyrPlatform;    // ZYR_PLATFORM: a platform's name chooses it outright
    const char* waylandDisplay; // WAYLAND_DISPLAY
    const char* sessionType;    // XDG_SESSION_TYPE
    const char* x11Display;     // DISPLAY
};

const int kZyrMostTries = 4;

struct ZyrPlatformChoice {
    const ZyrPlatform* tries[kZyrMostTries]; // in order; a failure before the last passes in silence
    int count;                               // 0: nothing to try, and the notice says why
    const char* notice;                      // one line to print before trying, or null
};

ZyrPlatformEnvironment zyrReadPlatformEnvironment(void);

// Picks from platforms (ending with null, in the order a session tries them): the one ZYR_PLATFORM
// names, else those of the session. Wayland counts in a Wayland session only; X11 after another
// platform only with an X display to fall back to.
ZyrPlatformChoice zyrChoosePlatform(const ZyrPlatformEnvironment* environment, const ZyrPlatform* const* platforms);

// Opens the choice's platforms in turn and returns the first that opens; null when none does,
// with the last one's reason.
const ZyrPlatform* zyrOpenChoice(const ZyrPlatformChoice* choice, int width, int height, ZyrTitle title, char* reason,
                                 size_t reasonSize);

#endif
