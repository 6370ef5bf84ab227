// Which of this build's platforms zyr runs on, chosen from the environment each time the loop
// starts, and the opening of the chosen ones in turn.
#ifndef ZYR_PLATFORM_CHOICE_H
#define ZYR_PLATFORM_CHOICE_H

#include "zyr_internal.h"

struct ZyrPlatformChoice {
    const ZyrPlatform* named;            // the one ZYR_PLATFORM names, tried alone; else null
    const ZyrPlatform* const* platforms; // else these, in order, ending with null; null: nothing to try
    const char* notice;                  // one line to print before trying, or null
};

ZyrPlatformEnvironment zyrReadPlatformEnvironment(void);

// The platform ZYR_PLATFORM names among platforms (ending with null, in the order a session tries
// them), else all of them for the session to pick from. Naming one of lacked (ending with a null
// name) leaves nothing to try, and the notice says why.
ZyrPlatformChoice zyrChoosePlatform(const ZyrPlatformEnvironment* environment, const ZyrPlatform* const* platforms,
                                    const ZyrLackedPlatform* lacked);

// Opens the named platform, else each of the list that suits the session, in turn; returns the
// first that opens. Null when none does, with the last one's reason, empty when there was nothing
// to try.
const ZyrPlatform* zyrOpenChoice(const ZyrPlatformChoice* choice, const ZyrPlatformEnvironment* environment, int width,
                                 int height, ZyrTitle title, char* reason, size_t reasonSize);

#endif
