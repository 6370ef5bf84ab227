// zyr's end handler, played through the scripted platform: it runs once, after the last frame was
// presented and before the window closes, on every normal end and on no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "zyr.h"

namespace {

using Log = std::vector<std::string>;

int endCalls = 0;

void exitWithFive() { zyrExit(5); }

// Setting the title reaches the platform only while the window is open, so the log shows where
// the handler ran.
void onEnd() {
    endCalls++;
    zyrSetWindowTitle(u"end");
}

TEST(ZyrEnd, RunsOnceAfterTheLastSwapAndBeforeTheCloseOnANormalEndOnly) {
    struct Row {
        const char* what;
        std::vector<Step> script;
        ScriptOptions options;
        int status;
        Log tail; // the last entries of the log
    };
    ScriptOptions exitOnFirstUpdate;
    exitOnFirstUpdate.exitOnUpdate = 1;
    ScriptOptions exitOnSecondUpdate;
    exitOnSecondUpdate.exitOnUpdate = 2;
    ScriptOptions cannotOpen;
    cannotOpen.openFails = 1;
    const Row rows[] = {
        {"zyrExit from the update", {}, exitOnFirstUpdate, 0, {"update 1", "swap", "title end", "close"}},
        // A system loop that holds the thread draws the last frame: the end handler follows its swap
        // there, before that loop learns that it has to end.
        {"zyrExit from an update the platform's own frame step ran",
         {platformFrame()},
         exitOnSecondUpdate,
         0,
         {"update 2", "swap", "title end", "stepped 1", "exit seen", "close"}},
        {"zyrExit from a key", {keyDown('X', exitWithFive)}, ScriptOptions(), 0, {"key 88 256", "title end", "close"}},
        {"the close button", {closeButton()}, ScriptOptions(), 0, {"swap", "poll", "title end", "close"}},
        {"the window lost", {windowLost()}, ScriptOptions(), 1, {"swap", "poll", "close"}},
        {"no window", {}, cannotOpen, 1, {"open 640 480 scripted"}},
    };
    zyrSetEndFunc(onEnd);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        endCalls = 0;
        ScriptRun run = runScript(row.script, row.options);
        EXPECT_EQ(run.status, row.status);
        ASSERT_GE(run.log.size(), row.tail.size());
        EXPECT_EQ(Log(run.log.end() - row.tail.size(), run.log.end()), row.tail);
        EXPECT_EQ(endCalls, row.status == 0 ? 1 : 0);
    }
    zyrSetEndFunc(nullptr);
}

} // namespace
