// Which platform zyr opens: the choice from the environment among a list of platforms, each of
// which says whether the session suits it, then the opening of the chosen ones in turn.
#include <string.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/platform_choice.h"

namespace {

// Recording platforms: each open adds its letter to `tried` and fails with a reason of its own
// unless its letter is in `opens`.
struct Attempts {
    // Letters in the order the opens were called. A platform tried twice would add its letter
    // twice, so comparing this string checks order, omissions and repeats together.
    std::string tried;
    // Used as a set: only whether a letter is present counts, so "WX" and "XW" mean the same, and
    // an empty string makes every recorded open fail.
    std::string opens;
};

// Global because the open functions receive no context pointer through which they could reach the
// test's state. It outlives a single case, so whoever uses it must reset it first.
Attempts attempts;

// Returns 1 for an open that succeeds, leaving `reason` untouched, and 0 for one that fails, after
// writing a reason that starts with the letter. The letter shows which platform's reason reached
// the caller.
int record(char letter, char* reason, size_t reasonSize) {
    attempts.tried += letter;
    if (attempts.opens.find(letter) != std::string::npos) {
        return 1;
    }
    snprintf(reason, reasonSize, "%c cannot open", letter);
    return 0;
}

// Each platform needs an open function of its own: it supplies the letter to record, and letter()
// later recognises the platform by this function's address.
int openWayland(int, int, ZyrTitle, char* reason, size_t reasonSize) { return record('W', reason, reasonSize); }
int openX11(int, int, ZyrTitle, char* reason, size_t reasonSize) { return record('X', reason, reasonSize); }
int openWin32(int, int, ZyrTitle, char* reason, size_t reasonSize) { return record('N', reason, reasonSize); }
// Fails without writing to `reason` and without recording anything, so the caller's buffer is left
// as it was handed over.
int openSilently(int, int, ZyrTitle, char*, size_t) { return 0; }
int alwaysSuits(const ZyrPlatformEnvironment*, int) { return 1; }
void noTitle(ZyrTitle) {}
void noInterval(int) {}
void noSize(int*, int*) {}
void nothing() {}
double noScale() { return 1.0; }
double noClock() { return 0.0; }
int notFullscreen() { return 0; }
void noResize(int, int) {}

// This build's own platform of that name, or null.
const ZyrPlatform* built(const char* name) {
    // The table ends with a null pointer rather than having a count.
    for (const ZyrPlatform* const* platform = zyrPlatforms; *platform != nullptr; platform++) {
        if (strcmp((*platform)->name, name) == 0) {
            return *platform;
        }
    }
    return nullptr;
}

ZyrPlatform recording(const char* name, int (*suits)(const ZyrPlatformEnvironment*, int),
                      int (*open)(int, int, ZyrTitle, char*, size_t)) {
    // Filled by position, so the order must follow the fields of ZyrPlatform. The repeated
    // `nothing` entries share one signature, and the compiler would not notice two of them being
    // swapped.
    return {name,    suits,   open,    nothing, noTitle, noInterval, noSize,        nothing,
            nothing, nothing, nothing, nothing, noScale, noClock,    notFullscreen, noResize};
}

// Wayland's and X11's answers for the session are those of this build's real platforms; Win32
// has no choice to make. Made once this build is known to have both.
struct Recorders {
    ZyrPlatform wayland;
    ZyrPlatform x11;
    ZyrPlatform win32;
    // Each list has one slot more than its platforms, for the closing null. Wayland stands before
    // X11 here, and the cases expect "WX" when both are tried.
    const ZyrPlatform* linuxList[3];
    const ZyrPlatform* x11List[2];
    const ZyrPlatform* waylandList[2];
    const ZyrPlatform* win32List[2];
};

// The lists hold pointers to the platforms inside this same object. A copy of it would still point
// into this one, so it is filled in place and used from here.
Recorders recorders;

// Returns false before touching `recorders` when either real platform is absent, so its lists must
// not be used then. Otherwise it borrows only the real `suits` functions; no real platform is ever
// opened.
bool makeRecorders() {
    const ZyrPlatform* wayland = built("wayland");
    const ZyrPlatform* x11 = built("x11");
    if (wayland == nullptr || x11 == nullptr) {
        return false;
    }
    Recorders& r = recorders;
    r.wayland = recording("wayland", wayland->suits, openWayland);
    r.x11 = recording("x11", x11->suits, openX11);
    r.win32 = recording("win32", alwaysSuits, openWin32);
    r.linuxList[0] = &r.wayland;
    r.linuxList[1] = &r.x11;
    r.linuxList[2] = nullptr;
    r.x11List[0] = &r.x11;
    r.x11List[1] = nullptr;
    r.waylandList[0] = &r.wayland;
    r.waylandList[1] = nullptr;
    r.win32List[0] = &r.win32;
    r.win32List[1] = nullptr;
    return true;
}

// The first string is the value ZYR_PLATFORM would have, the second the wording for a notice such
// as "built without Wayland". A pair of nulls ends the table.
const ZyrLackedPlatform linuxLacks[] = {{"win32", "Win32"}, {"web", "the browser platform"}, {nullptr, nullptr}};
const ZyrLackedPlatform x11OnlyLacks[] = {
    {"wayland", "Wayland"}, {"win32", "Win32"}, {"web", "the browser platform"}, {nullptr, nullptr}};
// The order shows in a notice: the unknown-name case on Windows expects "win32, wayland, x11,
// web", the built platform first and then these as they stand.
const ZyrLackedPlatform win32Lacks[] = {
    {"wayland", "Wayland"}, {"x11", "X11"}, {"web", "the browser platform"}, {nullptr, nullptr}};

enum ListName { kLinux, kX11Only, kWaylandOnly, kWin32 };

const ZyrPlatform* const* list(ListName name) {
    switch (name) {
    case kLinux:
        return recorders.linuxList;
    case kX11Only:
        return recorders.x11List;
    case kWaylandOnly:
        return recorders.waylandList;
    case kWin32:
        return recorders.win32List;
    }
    return nullptr;
}

const ZyrLackedPlatform* lacks(ListName name) {
    switch (name) {
    case kLinux:
        return linuxLacks;
    case kX11Only:
    case kWaylandOnly:
        return x11OnlyLacks;
    case kWin32:
        return win32Lacks;
    }
    return nullptr;
}

// The letter of a recording platform, '-' for none.
char letter(const ZyrPlatform* platform) {
    if (platform == nullptr) {
        return '-';
    }
    // Anything that is neither Wayland's nor X11's open function counts as 'N', so this is meant
    // only for the platforms in `recorders`.
    return platform->open == openWayland ? 'W' : platform->open == openX11 ? 'X' : 'N';
}

struct ChoiceCase {
    const char* what;
    // In order: ZYR_PLATFORM, WAYLAND_DISPLAY, the session type and DISPLAY, with null for a
    // variable that is not set.
    ZyrPlatformEnvironment environment;
    ListName platforms;
    const char* opens;  // the letters of the platforms that open
    const char* tried;  // the letters of those tried, in order; the last opened, if its letter opens
    const char* reason; // the reason when none opens
    const char* notice; // what the notice holds, or null for none
};

TEST(PlatformChoiceTest, TheEnvironmentAndThePlatformsChooseAndTheChosenOpenInTurn) {
    // The `suits` answers come from the real platforms, so without both of them the expected
    // choices would have nothing to rest on. The test is skipped rather than failed.
    if (!makeRecorders()) {
        GTEST_SKIP() << "this build lacks the Wayland or the X11 platform, whose answers are tested";
    }
    const char* x = ":0";
    const char* w = "wayland-1";
    // The names are those of linuxList followed by those of linuxLacks, so reordering either
    // changes this text.
    const char* unknownOnLinux =
        "ZYR_PLATFORM names no platform zyr knows (wayland, x11, win32, web): choosing from the session";
    // For example, "Wayland fails, X11 opens" has `opens` "X": Wayland adds W and returns 0, X11
    // adds X and returns 1, so `tried` is "WX" and the opened letter is X. Where `tried` is empty
    // although `opens` has letters, the choice itself must have held nothing to open.
    const ChoiceCase cases[] = {
        {"nothing set: X11 alone, for its reason",
         {nullptr, nullptr, nullptr, nullptr},
         kLinux,
         "",
         "X",
         "X cannot open",
         nullptr},
        {"an X session", {nullptr, nullptr, "x11", x}, kLinux, "X", "X", "", nullptr},
        {"WAYLAND_DISPLAY with an X display", {nullptr, w, nullptr, x}, kLinux, "", "WX", "X cannot open", nullptr},
        {"Wayland opens first", {nullptr, w, nullptr, x}, kLinux, "WX", "W", "", nullptr},
        {"Wayland fails, X11 opens", {nullptr, w, nullptr, x}, kLinux, "X", "WX", "", nullptr},
        {"WAYLAND_DISPLAY alone: Wayland's reason",
         {nullptr, w, nullptr, nullptr},
         kLinux,
         "",
         "W",
         "W cannot open",
         nullptr},
        {"an empty WAYLAND_DISPLAY", {nullptr, "", nullptr, x}, kLinux, "", "X", "X cannot open", nullptr},
        {"an empty DISPLAY", {nullptr, w, nullptr, ""}, kLinux, "", "W", "W cannot open", nullptr},
        {"a Wayland session without WAYLAND_DISPLAY",
         {nullptr, nullptr, "wayland", x},
         kLinux,
         "",
         "WX",
         "X cannot open",
         nullptr},
        {"a build without Wayland in a Wayland session",
         {nullptr, w, "wayland", x},
         kX11Only,
         "",
         "X",
         "X cannot open",
         nullptr},
        {"nothing of the build suits the session",
         {nullptr, nullptr, "x11", x},
         kWaylandOnly,
         "W",
         "",
         "no platform of this zyr can run in this session",
         nullptr},
        {"ZYR_PLATFORM=x11 in a Wayland session", {"x11", w, "wayland", x}, kLinux, "", "X", "X cannot open", nullptr},
        {"ZYR_PLATFORM=X11, any case", {"X11", w, nullptr, x}, kLinux, "X", "X", "", nullptr},
        {"ZYR_PLATFORM=wayland in an X session",
         {"wayland", nullptr, "x11", x},
         kLinux,
         "",
         "W",
         "W cannot open",
         nullptr},
        {"ZYR_PLATFORM=wayland without Wayland built",
         {"wayland", w, nullptr, x},
         kX11Only,
         "WX",
         "",
         "",
         "ZYR_PLATFORM=wayland, but this zyr was built without Wayland"},
        {"ZYR_PLATFORM=x11 on Windows",
         {"x11", nullptr, nullptr, x},
         kWin32,
         "N",
         "",
         "",
         "ZYR_PLATFORM=x11, but this zyr was built without X11"},
        {"ZYR_PLATFORM=win32 on Windows",
         {"win32", nullptr, nullptr, nullptr},
         kWin32,
         "",
         "N",
         "N cannot open",
         nullptr},
        {"Windows ignores a Wayland session", {nullptr, w, "wayland", x}, kWin32, "", "N", "N cannot open", nullptr},
        {"an unknown ZYR_PLATFORM, X session",
         {"mir", nullptr, nullptr, x},
         kLinux,
         "",
         "X",
         "X cannot open",
         unknownOnLinux},
        {"an unknown ZYR_PLATFORM, Wayland session",
         {"mir", w, nullptr, x},
         kLinux,
         "",
         "WX",
         "X cannot open",
         unknownOnLinux},
        {"an unknown ZYR_PLATFORM on Windows: no choice to make",
         {"mir", w, nullptr, x},
         kWin32,
         "N",
         "N",
         "",
         "ZYR_PLATFORM names no platform zyr knows (win32, wayland, x11, web): using win32, the only platform of "
         "this zyr"},
        {"an empty ZYR_PLATFORM is unset", {"", w, nullptr, x}, kLinux, "", "WX", "X cannot open", nullptr},
    };
    ZyrTitle title = {"t", u"t"};
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears both strings; otherwise the letters tried in earlier cases would still be in
        // front of this one's.
        attempts = {};
        attempts.opens = c.opens;
        ZyrPlatformChoice choice = zyrChoosePlatform(&c.environment, list(c.platforms), lacks(c.platforms));
        if (c.notice == nullptr) {
            // The streamed notice is evaluated only when the check fails, and then it is not null.
            EXPECT_EQ(choice.notice, nullptr) << choice.notice;
        } else {
            // A missing notice ends the whole test here, so the cases after it do not run.
            ASSERT_NE(choice.notice, nullptr);
            EXPECT_STREQ(choice.notice, c.notice);
        }
        // Filled beforehand so that a reason nobody wrote is noticed: cases that expect "" pass
        // only if zyrOpenChoice clears the buffer.
        char reason[80] = "left over";
        const ZyrPlatform* opened = zyrOpenChoice(&choice, &c.environment, 640, 480, title, reason, sizeof reason);
        EXPECT_EQ(attempts.tried, c.tried);
        // The emptiness check must come first, since back() on an empty string is undefined. With
        // `tried` "WX" and `opens` "X" this is true; with `opens` empty it is false and no
        // platform may be returned.
        bool lastOpens = !attempts.tried.empty() && attempts.opens.find(attempts.tried.back()) != std::string::npos;
        EXPECT_EQ(letter(opened), lastOpens ? attempts.tried.back() : '-');
        // What the buffer holds after a successful open is not checked.
        if (opened == nullptr) {
            EXPECT_STREQ(reason, c.reason);
        }
    }
}

// A platform that fails without a word still gives zyr a line to print, naming it.
TEST(PlatformChoiceTest, AFailureWithoutAReasonGetsOne) {
    // The name given here is the one the expected message must contain.
    const ZyrPlatform silent = recording("wayland", alwaysSuits, openSilently);
    const ZyrPlatform* const platforms[] = {&silent, nullptr};
    ZyrPlatformEnvironment environment = {nullptr, nullptr, nullptr, nullptr};
    ZyrPlatformChoice choice = zyrChoosePlatform(&environment, platforms, linuxLacks);
    char reason[80] = "left over";
    EXPECT_EQ(zyrOpenChoice(&choice, &environment, 640, 480, {"t", u"t"}, reason, sizeof reason), nullptr);
    EXPECT_STREQ(reason, "the wayland platform did not open and gave no reason");
}

// This build names each of zyr's platforms once: by its table, or among those it lacks.
TEST(PlatformChoiceTest, ThisBuildKnowsEveryPlatformOnce) {
    // A multiset keeps duplicates: a platform both built and listed as lacking would appear twice
    // and fail the comparison, where a plain set would hide it. Being sorted, it also makes the
    // order of the tables irrelevant.
    std::multiset<std::string> names;
    for (const ZyrPlatform* const* platform = zyrPlatforms; *platform != nullptr; platform++) {
        names.insert((*platform)->name);
    }
    // Unlike the platform table, this one holds the entries themselves, so its end is an entry
    // whose name is null.
    for (const ZyrLackedPlatform* other = zyrLackedPlatforms; other->name != nullptr; other++) {
        names.insert(other->name);
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"wayland", "web", "win32", "x11"}));
}

} // namespace
