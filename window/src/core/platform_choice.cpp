// The choice of platform from the environment and the list of this build's platforms.
#include "platform_choice.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

namespace {

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

bool named(const ZyrPlatform* platform, const char* name) { return strcasecmp(platform->name, name) == 0; }

// Every platform zyr has, so that asking for one this build lacks fails rather than passing over.
struct KnownPlatform {
    const char* name;
    const char* missing;
};

const KnownPlatform kKnownPlatforms[] = {
    {"x11", "ZYR_PLATFORM=x11, but this zyr was built without X11"},
    {"wayland", "ZYR_PLATFORM=wayland, but this zyr was built without Wayland"},
    {"win32", "ZYR_PLATFORM=win32, but this zyr was built without Win32"},
    {"web", "ZYR_PLATFORM=web, but this zyr was built without the browser platform"},
};

void add(ZyrPlatformChoice* choice, const ZyrPlatform* platform) {
    if (choice->count < kZyrMostTries) {
        choice->tries[choice->count++] = platform;
    }
}

} // namespace

ZyrPlatformEnvironment zyrReadPlatformEnvironment(void) {
    return {getenv("ZYR_PLATFORM"), getenv("WAYLAND_DISPLAY"), getenv("XDG_SESSION_TYPE"), getenv("DISPLAY")};
}

ZyrPlatformChoice zyrChoosePlatform(const ZyrPlatformEnvironment* environment, const ZyrPlatform* const* platforms) {
    ZyrPlatformChoice choice = {};
    const char* asked = environment->zyrPlatform;
    if (isSet(asked)) {
        for (const ZyrPlatform* const* platform = platforms; *platform != nullptr; platform++) {
            if (named(*platform, asked)) {
                add(&choice, *platform);
                return choice;
            }
        }
        for (const KnownPlatform& known : kKnownPlatforms) {
            if (strcasecmp(known.name, asked) == 0) {
                choice.notice = known.missing;
                return choice;
            }
        }
        choice.notice =
            "ZYR_PLATFORM names no platform zyr knows (x11, wayland, win32, web): choosing from the session";
    }
    bool waylandSession = isSet(environment->waylandDisplay) ||
                          (environment->sessionType != nullptr && strcmp(environment->sessionType, "wayland") == 0);
    for (const ZyrPlatform* const* platform = platforms; *platform != nullptr; platform++) {
        if (named(*platform, "wayland") && !waylandSession) {
            continue;
        }
        // Without an X display there is nothing to fall back to, so the first one's reason is the line.
        if (named(*platform, "x11") && choice.count > 0 && !isSet(environment->x11Display)) {
            continue;
        }
        add(&choice, *platform);
    }
    return choice;
}

const ZyrPlatform* zyrOpenChoice(const ZyrPlatformChoice* choice, int width, int height, ZyrTitle title, char* reason,
                                 size_t reasonSize) {
    for (int i = 0; i < choice->count; i++) {
        reason[0] = '\0';
        if (choice->tries[i]->open(width, height, title, reason, reasonSize)) {
            return choice->tries[i];
        }
        if (reason[0] == '\0') {
            snprintf(reason, reasonSize, "the %s platform did not open and gave no reason", choice->tries[i]->name);
        }
    }
    return nullptr;
}
