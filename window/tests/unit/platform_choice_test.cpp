// Which platform zyr opens: the choice from the environment and the build's platforms alone, then
// the opening of the chosen ones in turn.
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/platform_choice.h"

namespace {

// Recording platforms: each open adds its letter to `tried` and fails with a reason of its own
// unless its letter is in `opens`.
struct Attempts {
    std::string tried;
    std::string opens;
};

Attempts attempts;

int record(char letter, char* reason, size_t reasonSize) {
    attempts.tried += letter;
    if (attempts.opens.find(letter) != std::string::npos) {
        return 1;
    }
    snprintf(reason, reasonSize, "%c cannot open", letter);
    return 0;
}

int openWayland(int, int, ZyrTitle, char* reason, size_t reasonSize) { return record('W', reason, reasonSize); }
int openX11(int, int, ZyrTitle, char* reason, size_t reasonSize) { return record('X', reason, reasonSize); }
int openWin32(int, int, ZyrTitle, char* reason, size_t reasonSize) { return record('N', reason, reasonSize); }
int openSilently(int, int, ZyrTitle, char*, size_t) { return 0; }
void noTitle(ZyrTitle) {}
void noInterval(int) {}
void noSize(int*, int*) {}
void nothing() {}

ZyrPlatform recording(const char* name, int (*open)(int, int, ZyrTitle, char*, size_t)) {
    return {name, open, nothing, noTitle, noInterval, noSize, nothing, nothing, nothing, nothing, nothing, nullptr};
}

const ZyrPlatform wayland = recording("wayland", openWayland);
const ZyrPlatform x11 = recording("x11", openX11);
const ZyrPlatform win32 = recording("win32", openWin32);
const ZyrPlatform* const linuxList[] = {&wayland, &x11, nullptr};
const ZyrPlatform* const x11List[] = {&x11, nullptr};
const ZyrPlatform* const win32List[] = {&win32, nullptr};

// The choice's platforms by name, joined with commas.
std::string names(const ZyrPlatformChoice& choice) {
    std::string joined;
    for (int i = 0; i < choice.count; i++) {
        joined += (i > 0 ? "," : "") + std::string(choice.tries[i]->name);
    }
    return joined;
}

struct ChoiceCase {
    const char* what;
    ZyrPlatformEnvironment environment;
    const ZyrPlatform* const* platforms;
    const char* tries;
    const char* notice; // a word the notice holds, or null for none
};

TEST(PlatformChoiceTest, TheEnvironmentAndTheBuildChoose) {
    const char* x = ":0";
    const char* w = "wayland-1";
    const ChoiceCase cases[] = {
        {"nothing set", {nullptr, nullptr, nullptr, nullptr}, linuxList, "x11", nullptr},
        {"an X session", {nullptr, nullptr, "x11", x}, linuxList, "x11", nullptr},
        {"WAYLAND_DISPLAY with an X display", {nullptr, w, nullptr, x}, linuxList, "wayland,x11", nullptr},
        {"WAYLAND_DISPLAY alone", {nullptr, w, nullptr, nullptr}, linuxList, "wayland", nullptr},
        {"an empty WAYLAND_DISPLAY", {nullptr, "", nullptr, x}, linuxList, "x11", nullptr},
        {"an empty DISPLAY", {nullptr, w, nullptr, ""}, linuxList, "wayland", nullptr},
        {"a Wayland session without WAYLAND_DISPLAY",
         {nullptr, nullptr, "wayland", x},
         linuxList,
         "wayland,x11",
         nullptr},
        {"a build without Wayland in a Wayland session", {nullptr, w, "wayland", x}, x11List, "x11", nullptr},
        {"ZYR_PLATFORM=x11 in a Wayland session", {"x11", w, "wayland", x}, linuxList, "x11", nullptr},
        {"ZYR_PLATFORM=X11, any case", {"X11", w, nullptr, x}, linuxList, "x11", nullptr},
        {"ZYR_PLATFORM=wayland in an X session", {"wayland", nullptr, "x11", x}, linuxList, "wayland", nullptr},
        {"ZYR_PLATFORM=wayland without Wayland built", {"wayland", w, nullptr, x}, x11List, "", "without Wayland"},
        {"ZYR_PLATFORM=x11 on Windows", {"x11", nullptr, nullptr, x}, win32List, "", "without X11"},
        {"ZYR_PLATFORM=win32 on Windows", {"win32", nullptr, nullptr, nullptr}, win32List, "win32", nullptr},
        {"Windows ignores a Wayland session", {nullptr, w, "wayland", x}, win32List, "win32", nullptr},
        {"an unknown ZYR_PLATFORM, X session", {"mir", nullptr, nullptr, x}, linuxList, "x11", "no platform"},
        {"an unknown ZYR_PLATFORM, Wayland session", {"mir", w, nullptr, x}, linuxList, "wayland,x11", "no platform"},
        {"an empty ZYR_PLATFORM is unset", {"", w, nullptr, x}, linuxList, "wayland,x11", nullptr},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        ZyrPlatformChoice choice = zyrChoosePlatform(&c.environment, c.platforms);
        EXPECT_EQ(names(choice), c.tries);
        if (c.notice == nullptr) {
            EXPECT_EQ(choice.notice, nullptr) << choice.notice;
        } else {
            ASSERT_NE(choice.notice, nullptr);
            EXPECT_NE(strstr(choice.notice, c.notice), nullptr) << choice.notice;
        }
    }
}

struct OpenCase {
    const char* what;
    std::vector<const ZyrPlatform*> tries;
    const char* opens;         // the letters of the platforms that open
    const char* tried;         // the letters of those tried, in order
    const ZyrPlatform* opened; // the one returned, null for none
    const char* reason;        // what the reason holds after a failure
};

TEST(PlatformChoiceTest, OpensInTurnUntilOneOpensAndKeepsTheLastReason) {
    const OpenCase cases[] = {
        {"the first opens", {&wayland, &x11}, "WX", "W", &wayland, ""},
        {"the first fails, the next opens", {&wayland, &x11}, "X", "WX", &x11, ""},
        {"both fail: the last one's reason", {&wayland, &x11}, "", "WX", nullptr, "X cannot open"},
        {"one alone fails: its reason", {&wayland}, "X", "W", nullptr, "W cannot open"},
        {"nothing to try", {}, "WX", "", nullptr, ""},
    };
    ZyrTitle title = {"t", u"t"};
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        attempts = {};
        attempts.opens = c.opens;
        ZyrPlatformChoice choice = {};
        for (const ZyrPlatform* platform : c.tries) {
            choice.tries[choice.count++] = platform;
        }
        char reason[64] = "";
        const ZyrPlatform* opened = zyrOpenChoice(&choice, 640, 480, title, reason, sizeof reason);
        EXPECT_EQ(attempts.tried, c.tried);
        EXPECT_EQ(opened, c.opened);
        if (opened == nullptr) {
            EXPECT_STREQ(reason, c.reason);
        }
    }
}

// A platform that fails without a word still gives zyr a line to print, naming it.
TEST(PlatformChoiceTest, AFailureWithoutAReasonGetsOne) {
    const ZyrPlatform silent = recording("wayland", openSilently);
    ZyrPlatformChoice choice = {};
    choice.tries[0] = &silent;
    choice.count = 1;
    char reason[80] = "left over";
    EXPECT_EQ(zyrOpenChoice(&choice, 640, 480, {"t", u"t"}, reason, sizeof reason), nullptr);
    EXPECT_STREQ(reason, "the wayland platform did not open and gave no reason");
}

} // namespace
