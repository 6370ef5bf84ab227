// zyr's loop rules, played through the scripted platform: each row is a script of window-system
// events and the calls it must give, in order.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "zyr.h"

namespace {

using Log = std::vector<std::string>;

struct Row {
    const char* what;
    Log script;
    Log expected; // the entries of the log kept by the table's prefixes
    ScriptOptions options = ScriptOptions();
};

ScriptOptions eventMode() {
    ScriptOptions options;
    options.eventMode = 1;
    return options;
}

ScriptOptions startingAt(int width, int height) {
    ScriptOptions options;
    options.startWidth = width;
    options.startHeight = height;
    return options;
}

ScriptOptions exitOnUpdate(int update, int event = 0) {
    ScriptOptions options;
    options.exitOnUpdate = update;
    options.eventMode = event;
    return options;
}

ScriptOptions titled(const char16_t* title) {
    ScriptOptions options;
    options.title = title;
    return options;
}

std::string joined(const Log& log) {
    std::string text;
    for (const std::string& entry : log) {
        text += "  " + entry + "\n";
    }
    return text;
}

void checkTable(const std::vector<Row>& rows, const Log& prefixes, int expectedStatus = 0) {
    for (const Row& row : rows) {
        ScriptRun run = runScript(row.script, row.options);
        EXPECT_EQ(only(run.log, prefixes), row.expected) << row.what << "; the whole log:\n" << joined(run.log);
        EXPECT_EQ(run.status, expectedStatus) << row.what;
    }
}

const Log kHandlersAndSwaps = {"init", "resize", "update", "key", "button", "move", "wheel", "swap"};

// The scripts themselves: a step that does not say what it means fails the test that gave it.
TEST(ScriptedPlatform, ABadStepFailsTheTestWithItsTextAndNothingIsPlayed) {
    const char* const badSteps[] = {
        "jump",             // unknown
        "",                 // empty
        "key A 256",        // the event as a number
        "key a down",       // a small letter
        "key Q sideways",   // no such event
        "key 0x down",      // not a number
        "key Q",            // a field missing
        "size 800",         // a field missing
        "size 800 600 32",  // a field too many
        "size 800 six",     // not a number
        "wheel 0 0 0.75",   // the flags missing
        "wheel 0 0 half 0", // not a number
        "button 1 1 256 1", // the event as a number
        "move 1 1",         // the flags missing
        "close now",        // a field too many
    };
    for (const char* step : badSteps) {
        SCOPED_TRACE(step);
        ScriptRun run;
        EXPECT_NONFATAL_FAILURE(run = runScript({"key Q down", step}), std::string("\"") + step + "\"");
        EXPECT_TRUE(run.log.empty());
        ScriptOptions options;
        options.duringTitle = {step};
        EXPECT_NONFATAL_FAILURE(runScript({}, options), std::string("\"") + step + "\"");
    }
    ScriptOptions batchInside;
    batchInside.duringFullscreen = {"|"};
    EXPECT_NONFATAL_FAILURE(runScript({}, batchInside), "\"|\"");
}

TEST(ScriptedPlatform, KeyAndButtonStepsReadAsTheyAreSaid) {
    ScriptRun run = runScript({"key Q down", "key Escape up", "key 0 down", "key 0x1046 down", "key 4166 up",
                               "button 3 4 up 2", "wheel 1 2 -1.5 4"});
    EXPECT_EQ(only(run.log, {"key", "button", "wheel"}), Log({"key 81 256", "key 27 257", "key 48 256", "key 4166 256",
                                                              "key 4166 257", "button 3 4 257 2", "wheel 1 2 -1 4"}))
        << joined(run.log);
}

TEST(ZyrLoop, StartsWithOpenIntervalInitResizeThenTheFirstUpdate) {
    ScriptRun run = runScript({}, titled(u"start"));
    Log expected = {"open 640 480 start", "interval 1", "init", "size?", "resize 640 480",
                    "update 1",           "swap",       "poll", "close"};
    EXPECT_EQ(run.log, expected) << joined(run.log);
    EXPECT_EQ(run.status, 0);
}

// The platform's reason is the one line, printed by zyr.
TEST(ZyrLoop, AWindowThatCannotOpenReturnsOneAndRunsNoHandler) {
    ScriptOptions options;
    options.openFails = 1;
    testing::internal::CaptureStderr();
    ScriptRun run = runScript({"key A down"}, options);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zyr: the scripted window cannot open\n");
    EXPECT_EQ(run.log, Log({"open 640 480 scripted"}));
    EXPECT_EQ(run.status, 1);
}

TEST(ZyrLoop, ResizeComesWithEachNewNonZeroSizeOnly) {
    checkTable(
        {
            {"another start size", {}, {"resize 800 600", "update 1"}, startingAt(800, 600)},
            {"zero sizes", {"size 0 0", "size 0 480", "size 640 0"}, {"resize 640 480", "update 1", "update 2"}},
            {"the same size again",
             {"size 640 480", "|", "size 640 480"},
             {"resize 640 480", "update 1", "update 2", "update 3"}},
            {"a new size once, reported twice",
             {"size 800 600", "size 800 600", "|", "size 800 600"},
             {"resize 640 480", "update 1", "resize 800 600", "update 2", "update 3"}},
            {"no first update before a size arrives",
             {"|", "size 320 200"},
             {"resize 320 200", "update 1"},
             startingAt(0, 0)},
        },
        {"resize", "update"});
}

TEST(ZyrLoop, NoUpdatesWhileMinimisedAndOneOnRestore) {
    checkTable(
        {
            {"continuous",
             {"minimise", "|", "repaint", "|", "size 800 600", "|", "restore"},
             {"update 1", "poll", "wait", "wait", "wait", "update 2", "poll"}},
            {"event mode",
             {"minimise", "|", "key R down", "|", "restore", "|"},
             {"update 1", "poll", "wait", "wait", "update 2", "poll"},
             eventMode()},
        },
        {"update", "wait", "poll"});
}

// A minimised or hidden window (on Wayland, one the compositor sends no frame callbacks) draws
// nothing, but its keys, pointer and wheel still reach the program, and its close button ends
// the loop: nothing after it is delivered.
TEST(ZyrLoop, InputAndTheCloseButtonStillWorkWhileMinimised) {
    checkTable(
        {
            {"continuous",
             {"minimise", "|", "key A down", "move 3 4 0", "|", "wheel 1 2 1 8", "button 1 2 down 1", "|", "close",
              "key B down"},
             {"update 1", "key 65 256", "move 3 4 0", "wheel 1 2 1 8", "button 1 2 256 1", "close"}},
            {"event mode, a redisplay asked",
             {"minimise", "|", "key R down", "|", "close", "move 5 5 0"},
             {"update 1", "key 82 256", "close"},
             eventMode()},
        },
        {"update", "key", "move", "wheel", "button", "close"});
}

TEST(ZyrLoop, EventModeUpdatesOnlyOnRedisplayRepaintOrResizeAndOnceForMany) {
    checkTable(
        {
            {"input alone", {"move 1 1 0", "|", "key A down", "|", "wheel 0 0 1 0"}, {"update 1"}, eventMode()},
            {"a redisplay request", {"|", "key R down"}, {"update 1", "update 2"}, eventMode()},
            {"a repaint", {"repaint"}, {"update 1", "update 2"}, eventMode()},
            {"a resize", {"size 800 600"}, {"update 1", "resize 800 600", "update 2"}, eventMode()},
            {"an unchanged size still repaints", {"size 640 480"}, {"update 1", "update 2"}, eventMode()},
            {"many requests in one batch",
             {"key R down", "repaint", "key R down", "size 700 500"},
             {"update 1", "resize 700 500", "update 2"},
             eventMode()},
            {"continuous to event", {"key E down", "|", "|"}, {"update 1"}},
            {"event to continuous", {"|", "key C down", "|", "|"}, {"update 1", "update 2", "update 3"}, eventMode()},
        },
        {"update", "resize 7", "resize 8"});
}

TEST(ZyrLoop, NoHandlerRunsAfterAnExitAndTheLoopEndsAfterThatFramesSwap) {
    checkTable(
        {
            {"exit from the first update",
             {"key A down"},
             {"init", "resize 640 480", "update 1", "swap"},
             exitOnUpdate(1)},
            {"exit from the third update",
             {"|", "|", "move 5 5 0"},
             {"init", "resize 640 480", "update 1", "swap", "update 2", "swap", "update 3", "swap"},
             exitOnUpdate(3)},
            {"exit from a key, with more input waiting",
             {"key X down", "key X up", "button 1 1 down 1", "move 2 2 0", "wheel 0 0 1 0", "size 800 600", "repaint"},
             {"init", "resize 640 480", "update 1", "swap", "key 88 256"}},
            {"exit in event mode",
             {"key R down", "|", "key X down", "key R down"},
             {"init", "resize 640 480", "update 1", "swap", "key 82 256", "update 2", "swap", "key 88 256"},
             eventMode()},
        },
        {"init", "resize", "update", "key", "button", "move", "wheel", "swap"});
    // Nothing is asked of the platform between the exit's frame and closing.
    ScriptRun run = runScript({"|", "|", "|"}, exitOnUpdate(2));
    Log tail(run.log.end() - 3, run.log.end());
    EXPECT_EQ(tail, Log({"update 2", "swap", "close"})) << joined(run.log);
}

TEST(ZyrLoop, TheCloseButtonEndsTheLoopWithStatusZero) {
    checkTable(
        {
            {"close", {"close"}, {"resize 640 480", "update 1", "swap", "close"}},
            {"input after the close is not delivered",
             {"close", "key A down", "move 1 1 0", "size 900 700"},
             {"resize 640 480", "update 1", "swap", "close"}},
            {"close in event mode", {"|", "close"}, {"resize 640 480", "update 1", "swap", "close"}, eventMode()},
        },
        {"update", "key", "move", "resize", "swap", "close"});
}

TEST(ZyrLoop, ALostWindowEndsTheLoopWithStatusOneAndOneLine) {
    struct LostRow {
        const char* what;
        Log script;
        ScriptOptions options;
    };
    const LostRow rows[] = {
        {"continuous", {"|", "lost", "lost", "key A down"}, ScriptOptions()},
        {"event mode", {"|", "lost", "lost", "key A down"}, eventMode()},
        {"minimised", {"minimise", "|", "lost", "key A down"}, ScriptOptions()},
    };
    for (const LostRow& row : rows) {
        testing::internal::CaptureStderr();
        ScriptRun run = runScript(row.script, row.options);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.status, 1) << row.what;
        EXPECT_EQ(err, "zyr: the window was destroyed\n") << row.what;
        EXPECT_EQ(only(run.log, {"key", "close"}), Log({"close"})) << row.what << "\n" << joined(run.log);
    }
}

TEST(ZyrLoop, WheelOffsetsAddUpToWholeStepsAcrossEventsAndResetOnReversal) {
    checkTable(
        {
            {"two halves", {"wheel 3 4 0.5 8", "|", "wheel 3 4 0.5 8"}, {"wheel 3 4 1 8"}},
            {"whole steps at once", {"wheel 0 0 3 0", "wheel 0 0 -2.5 4"}, {"wheel 0 0 3 0", "wheel 0 0 -2 4"}},
            {"a remainder carries",
             {"wheel 0 0 0.75 0", "wheel 0 0 0.75 0", "wheel 0 0 0.5 0"},
             {"wheel 0 0 1 0", "wheel 0 0 1 0"}},
            {"reversal drops the remainder",
             {"wheel 0 0 0.75 0", "wheel 0 0 -0.5 0", "wheel 0 0 -0.5 0"},
             {"wheel 0 0 -1 0"}},
            {"tiny steps never complete one way", {"wheel 0 0 0.4 0", "wheel 0 0 -0.4 0", "wheel 0 0 0.4 0"}, {}},
        },
        {"wheel"});
}

TEST(ZyrLoop, TheTitleGoesToTheWindowBeforeAndDuringTheLoop) {
    // 1023 units and bytes fit: both encodings stop before the pair that would not.
    const std::u16string tooLong = std::u16string(1022, u'a') + u"\U0001D11Eb";
    checkTable(
        {
            {"cut before a character that does not fit",
             {},
             {"open 640 480 " + std::string(1022, 'a')},
             titled(tooLong.c_str())},
            {"before", {}, {"open 640 480 before"}, titled(u"before")},
            {"every range of UTF-16",
             {},
             {"open 640 480 zyr \xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
             titled(u"zyr \u00e9\u20ac\U0001D11E")},
            {"none", {}, {"open 640 480 "}, titled(nullptr)},
            {"during", {"key T down"}, {"open 640 480 scripted", "title new"}},
        },
        {"open", "title"});
}

TEST(ZyrLoop, VerticalSyncNeverAsksForANegativeInterval) {
    checkTable(
        {
            {"at the start", {}, {"interval 1"}},
            {"negative", {"key V down"}, {"interval 1", "interval 0"}},
            {"positive",
             {"key W down", "|", "key V down", "|", "key W down"},
             {"interval 1", "interval 3", "interval 0", "interval 3"}},
        },
        {"interval"});
}

ScriptOptions scaledBy(double scale) {
    ScriptOptions options;
    options.scale = scale;
    return options;
}

// The scale the program reads is the platform's, as it is now; a platform's nonsense reads as 1.
TEST(ZyrLoop, TheScaleIsThePlatformsAsItChanges) {
    checkTable(
        {
            {"no scale", {"key S down"}, {"scale 1"}},
            {"scale 2 from the start", {"key S down"}, {"scale 2"}, scaledBy(2.0)},
            {"a fraction, then another output",
             {"key S down", "|", "scale 2", "key S down", "|", "scale 1", "key S down"},
             {"scale 1.25", "scale 2", "scale 1"},
             scaledBy(1.25)},
            {"zero, negative and not a number read as 1",
             {"key S down", "|", "scale -2", "key S down", "|", "scale nan", "key S down"},
             {"scale 1", "scale 1", "scale 1"},
             scaledBy(0.0)},
        },
        {"scale"});
    // Outside the loop no platform is asked: the native one has no window to answer for.
    EXPECT_EQ(zyrGetScale(), 1.0);
}

TEST(ZyrLoop, UpdateModeIgnoresOtherValuesAndWakesTheLoopOnAChange) {
    checkTable(
        {
            {"continuous stays continuous", {"key M down", "|", "|"}, {"update 1", "update 2", "update 3"}},
            {"event stays event", {"key M down", "|", "|"}, {"update 1"}, eventMode()},
        },
        {"update"});
    ScriptRun run = runScript({"key E down", "|", "key M down", "|", "key C down"});
    EXPECT_EQ(only(run.log, {"key", "wake"}), Log({"key 69 256", "wake", "key 77 256", "key 67 256", "wake"}))
        << joined(run.log);
}

} // namespace

namespace {

ScriptOptions loopFromInit() {
    ScriptOptions options;
    options.loopOnInit = 1;
    return options;
}

ScriptOptions loopOnUpdate(int update) {
    ScriptOptions options;
    options.loopOnUpdate = update;
    return options;
}

TEST(ZyrLoop, ZyrMainLoopInsideTheLoopReturnsOneWithOneLineAndTheLoopGoesOn) {
    const Row rows[] = {
        {"from init",
         {"key A down"},
         {"open 640 480 scripted", "init", "inner loop 1", "resize 640 480", "update 1", "key 65 256", "update 2",
          "close"},
         loopFromInit()},
        {"from an update",
         {"key A down"},
         {"open 640 480 scripted", "init", "resize 640 480", "update 1", "inner loop 1", "key 65 256", "update 2",
          "close"},
         loopOnUpdate(1)},
        {"from a key",
         {"key L down", "|", "key A down"},
         {"open 640 480 scripted", "init", "resize 640 480", "update 1", "key 76 256", "inner loop 1", "update 2",
          "key 65 256", "update 3", "close"}},
    };
    for (const Row& row : rows) {
        testing::internal::CaptureStderr();
        ScriptRun run = runScript(row.script, row.options);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(only(run.log, {"open", "init", "inner", "resize", "update", "key", "close"}), row.expected)
            << row.what << "; the whole log:\n"
            << joined(run.log);
        EXPECT_EQ(run.status, 0) << row.what;
        EXPECT_EQ(err, "zyr: zyrMainLoop called while the loop is running\n") << row.what;
    }
    // Refused inside, it still works once the loop has ended.
    EXPECT_EQ(runScript({"key Escape down"}).status, 0);
}

ScriptOptions fullscreenReports(std::vector<std::string> steps, int event = 0) {
    ScriptOptions options;
    options.duringFullscreen = steps;
    options.eventMode = event;
    return options;
}

ScriptOptions titleReports(std::vector<std::string> steps) {
    ScriptOptions options;
    options.duringTitle = steps;
    return options;
}

ScriptOptions intervalReports(std::vector<std::string> steps) {
    ScriptOptions options;
    options.duringInterval = steps;
    return options;
}

// A window system may answer a platform call at once, from inside it: the events it reports wait
// until the handler that made the call returns.
// The log of a plain start, then the entries given.
Log afterStart(Log rest) {
    Log log = {"interval 1", "init", "resize 640 480", "update 1"};
    log.insert(log.end(), rest.begin(), rest.end());
    return log;
}

TEST(ZyrLoop, EventsReportedInsideAHandlerComeAfterItInOrder) {
    checkTable(
        {
            {"full screen answers with its size",
             {"key F down", "|"},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "update 2"}),
             fullscreenReports({"size 1280 1024"})},
            {"a title answers with input",
             {"key T down"},
             afterStart({"key 84 256", "title new", "after title", "key 65 256", "move 3 3 0", "update 2"}),
             titleReports({"key A down", "move 3 3 0"})},
            {"vertical sync answers with a key, at the start after init",
             {"key W down"},
             {"interval 1", "init", "key 65 256", "resize 640 480", "update 1", "key 87 256", "interval 3",
              "after interval", "key 65 256", "update 2"},
             intervalReports({"key A down"})},
            {"what a delivered event's handler causes comes after the events before it",
             {"key F down"},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "key 84 256", "title new",
                         "after title", "button 2 2 256 1", "move 1 1 0", "update 2"}),
             [] {
                 ScriptOptions options = fullscreenReports({"size 1280 1024", "key T down", "button 2 2 down 1"});
                 options.duringTitle = {"move 1 1 0"};
                 return options;
             }()},
            {"sizes in a row merge",
             {"key F down"},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "update 2"}),
             fullscreenReports({"size 800 600", "size 1024 768", "size 1280 1024"})},
            {"in the event mode, one update for the new size",
             {"key F down", "|", "|"},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "update 2"}),
             fullscreenReports({"size 1280 1024", "repaint"}, 1)},
            {"an exit from a waiting event's handler drops the rest",
             {"key F down"},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "key 88 256"}),
             fullscreenReports({"key X down", "key A down", "size 900 700"})},
            {"the close button drops what waits",
             {"key F down"},
             afterStart({"key 70 256", "fullscreen", "after fullscreen"}),
             fullscreenReports({"key A down", "close", "move 1 1 0"})},
            {"wheel fractions add up across the wait",
             {"key F down", "|", "wheel 0 0 0.75 0"},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "wheel 0 0 1 0", "update 2", "wheel 0 0 1 0",
                         "update 3"}),
             fullscreenReports({"wheel 0 0 0.5 0", "wheel 0 0 0.75 0"})},
        },
        {"init", "interval", "fullscreen", "title", "after", "nested", "key", "button", "move", "wheel", "resize",
         "update"});
}

// Far more events than any system reports at once: keys and buttons all arrive, in order; the
// oldest pointer motion makes room.
TEST(ZyrLoop, AFullWaitDropsOldMotionFirstAndSaysSoWhenItMustDropMore) {
    std::vector<std::string> mixed, keys;
    Log mixedKeys, allKeys;
    for (int i = 0; i < 200; i++) {
        mixed.push_back(i % 2 == 0 ? "key A down" : "key A up");
        mixed.push_back("move " + std::to_string(i) + " 0 0");
        mixedKeys.push_back(i % 2 == 0 ? "key 65 256" : "key 65 257");
    }
    for (int i = 0; i < 300; i++) {
        keys.push_back(i % 2 == 0 ? "key B down" : "key B up");
        if (i < 256) {
            allKeys.push_back(i % 2 == 0 ? "key 66 256" : "key 66 257");
        }
    }

    testing::internal::CaptureStderr();
    ScriptRun run = runScript({"key F down"}, fullscreenReports(mixed));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    Log delivered = only(run.log, {"key 65"});
    EXPECT_EQ(delivered, mixedKeys);
    Log moves = only(run.log, {"move"});
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), "move 199 0 0");
    EXPECT_EQ(moves.front(), "move 144 0 0") << "400 events in 256 places: the 144 oldest moves give way";

    testing::internal::CaptureStderr();
    run = runScript({"key F down"}, fullscreenReports(keys));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zyr: more than 256 events reported inside one handler; some were dropped\n");
    EXPECT_EQ(only(run.log, {"key 66"}), allKeys);
    EXPECT_TRUE(only(run.log, {"nested"}).empty());
}

} // namespace
