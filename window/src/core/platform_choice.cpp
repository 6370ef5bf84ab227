// The choice of platform from the environment, among the platforms of the list, and their
// opening: each platform says itself whether the session suits it.
#include "platform_choice.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

namespace {

bool named(const char* name, const char* asked) { return strcasecmp(name, asked) == 0; }

// The notice of the last choice that needed one: its names are this build's.
char noticeLine[256];

// Appends text to the notice, cut where it no longer fits.
void addToNotice(size_t* used, const char* text) {
    size_t room = sizeof noticeLine - *used;
    size_t written = (size_t)snprintf(noticeLine + *used, room, "%s", text);
    *used += written < room ? written : room - 1;
}

// Every name zyr knows, this build's first; then what zyr does instead, which depends on whether
// this build has a choice at all.
const char* unknownNotice(const ZyrPlatform* const* platforms, const ZyrLackedPlatform* lacked) {
    size_t used = 0;
    const char* separator = "";
    addToNotice(&used, "ZYR_PLATFORM names no platform zyr knows (");
    int count = 0;
    for (const ZyrPlatform* const* platform = platforms; *platform != nullptr; platform++, count++) {
        addToNotice(&used, separator);
        addToNotice(&used, (*platform)->name);
        separator = ", ";
    }
    for (const ZyrLackedPlatform* other = lacked; other->name != nullptr; other++) {
        addToNotice(&used, separator);
        addToNotice(&used, other->name);
        separator = ", ";
    }
    if (count == 1) {
        addToNotice(&used, "): using ");
        addToNotice(&used, platforms[0]->name);
        addToNotice(&used, ", the only platform of this zyr");
    } else {
        addToNotice(&used, "): choosing from the session");
    }
    return noticeLine;
}

// Opens one platform; true when it opened. A failure without a word still gets a reason naming it.
bool opens(const ZyrPlatform* platform, int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    reason[0] = '\0';
    if (platform->open(width, height, title, reason, reasonSize)) {
        return true;
    }
    if (reason[0] == '\0') {
        snprintf(reason, reasonSize, "the %s platform did not open and gave no reason", platform->name);
    }
    return false;
}

} // namespace

int zyrIsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

ZyrPlatformEnvironment zyrReadPlatformEnvironment(void) {
    return {getenv("ZYR_PLATFORM"), getenv("WAYLAND_DISPLAY"), getenv("XDG_SESSION_TYPE"), getenv("DISPLAY")};
}

ZyrPlatformChoice zyrChoosePlatform(const ZyrPlatformEnvironment* environment, const ZyrPlatform* const* platforms,
                                    const ZyrLackedPlatform* lacked) {
    ZyrPlatformChoice choice = {nullptr, platforms, nullptr};
    const char* asked = environment->zyrPlatform;
    if (!zyrIsSet(asked)) {
        return choice;
    }
    for (const ZyrPlatform* const* platform = platforms; *platform != nullptr; platform++) {
        if (named((*platform)->name, asked)) {
            choice.named = *platform;
            return choice;
        }
    }
    for (const ZyrLackedPlatform* other = lacked; other->name != nullptr; other++) {
        if (named(other->name, asked)) {
            snprintf(noticeLine, sizeof noticeLine, "ZYR_PLATFORM=%s, but this zyr was built without %s", other->name,
                     other->called);
            choice.platforms = nullptr;
            choice.notice = noticeLine;
            return choice;
        }
    }
    choice.notice = unknownNotice(platforms, lacked);
    return choice;
}

const ZyrPlatform* zyrOpenChoice(const ZyrPlatformChoice* choice, const ZyrPlatformEnvironment* environment, int width,
                                 int height, ZyrTitle title, char* reason, size_t reasonSize) {
    reason[0] = '\0';
    if (choice->named != nullptr) {
        return opens(choice->named, width, height, title, reason, reasonSize) ? choice->named : nullptr;
    }
    if (choice->platforms == nullptr) {
        return nullptr;
    }
    int tried = 0;
    for (const ZyrPlatform* const* platform = choice->platforms; *platform != nullptr; platform++) {
        if (!(*platform)->suits(environment, tried > 0)) {
            continue;
        }
        tried++;
        if (opens(*platform, width, height, title, reason, reasonSize)) {
            return *platform;
        }
    }
    if (tried == 0) {
        snprintf(reason, reasonSize, "no platform of this zyr can run in this session");
    }
    return nullptr;
}
