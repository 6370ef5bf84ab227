// zyr's loop rules, played through the scripted platform: each row is a script of window-system
// events, with what the program does for each key press, and the calls it must give, in order.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "support/scripted_platform.h"
#include "zyr.h"

namespace {

using Log = std::vector<std::string>;

using Steps = std::vector<Step>;

// What the program does for a key press (a step's reaction).
void exitWithFive() { zyrExit(5); }
// Two requests in one press: the event-mode rows expect a single new update after it, so this
// shows that requests merge instead of being counted.
void redisplayTwice() {
    zyrRedisplay();
    zyrRedisplay();
}
// The note after the call marks where the handler went on. An event the platform reports from
// inside the title call must show up in the log after "after title", never before it.
void setTitleNew() {
    zyrSetWindowTitle(u"new");
    noteInLog("after title");
}
// A step's reaction is a plain function without arguments, so the title under test travels through
// this variable. It has to be set before the run starts and its text must live until the run ends.
const char* utf8Title = nullptr; // the title setTitleUtf8 sets
void setTitleUtf8() { zyrSetWindowTitleUtf8(utf8Title); }
// The platform may answer this call with size, key or other events while it is still running.
// "after fullscreen" is the entry that tells such events apart from ones delivered after the
// handler returned.
void toggleFullscreen() {
    zyrToggleFullscreen();
    noteInLog("after fullscreen");
}
// The negative value must arrive at the platform as interval 0, not as -2 and not as a call left
// out.
void vsyncNegative() {
    zyrSetVSync(-2);
    noteInLog("after interval");
}
// A positive interval passes through unchanged, so 3 also shows that the value is not cut down to
// a plain on or off.
void vsyncThree() {
    zyrSetVSync(3);
    noteInLog("after interval");
}
void eventUpdates() { zyrSetUpdateMode(ZYR_UPDATE_EVENT); }
void continuousUpdates() { zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS); }
// 7 stands for a value that is neither of the two update modes; the tests expect it to change
// nothing and to wake nothing.
void unknownUpdateMode() { zyrSetUpdateMode(7); }
// %g drops trailing zeros, so the expected entries read "scale 2" and "scale 1.25" rather than
// carrying a fixed number of decimals.
void logScale() {
    char scale[32];
    snprintf(scale, sizeof scale, "scale %g", zyrGetScale());
    noteInLog(scale);
}
// Nine decimals are needed to see the last digits of 12345.000000125. A double still holds them at
// that size, while a float or a clock rounded to microseconds would lose them and fail the row.
void logTime() {
    char time[48];
    snprintf(time, sizeof time, "time %.9f", zyrGetTime());
    noteInLog(time);
}

// One script with its own run. The options come last and have a default, so a row that needs
// nothing special can leave them out of its braces.
struct Row {
    const char* what;
    Steps script;
    Log expected; // the entries of the log kept by the table's prefixes
    ScriptOptions options = ScriptOptions();
};

// In this mode the loop draws only when something asks for it, so a batch of plain input adds no
// update. Like the helpers below, it returns a whole ScriptOptions so that a table row can name
// its variation in one call.
ScriptOptions eventMode() {
    ScriptOptions options;
    options.eventMode = 1;
    return options;
}

// 0 by 0 is a valid start here: it plays a window whose size is not known yet, and the first
// update then has to wait for a real size.
ScriptOptions startingAt(int width, int height) {
    ScriptOptions options;
    options.startWidth = width;
    options.startHeight = height;
    return options;
}

// Updates count from 1, as in the log: exitOnUpdate(2) lets "update 1" pass and asks for the end
// from "update 2". The second argument turns on the event mode for the same run.
ScriptOptions exitOnUpdate(int update, int event = 0) {
    ScriptOptions options;
    options.exitOnUpdate = update;
    options.eventMode = event;
    return options;
}

// Null is a valid title too; the window then opens with an empty one, which leaves a trailing
// space in the "open" entry.
ScriptOptions titled(const char16_t* title) {
    ScriptOptions options;
    options.title = title;
    return options;
}

// Puts one indented entry on a line for failure messages, so that a mismatch in the filtered
// entries can be read against the complete run.
std::string joined(const Log& log) {
    std::string text;
    for (const std::string& entry : log) {
        text += "  " + entry + "\n";
    }
    return text;
}

// Plays each row in a run of its own and compares only the entries that start with one of the
// prefixes, so a prefix left out hides its calls from the whole table. The checks are EXPECT, not
// ASSERT: a failing row does not stop the rows after it. One status serves all rows, and stderr is
// not looked at; tests that need the printed line have their own loop.
void checkTable(const std::vector<Row>& rows, const Log& prefixes, int expectedStatus = 0) {
    for (const Row& row : rows) {
        ScriptRun run = runScript(row.script, row.options);
        EXPECT_EQ(only(run.log, prefixes), row.expected) << row.what << "; the whole log:\n" << joined(run.log);
        EXPECT_EQ(run.status, expectedStatus) << row.what;
    }
}

const Log kHandlersAndSwaps = {"init", "resize", "update", "key", "button", "move", "wheel", "swap"};

// A system answers inside an operation with events: a batch end there fails the test, and nothing
// is played.
TEST(ScriptedPlatform, ABatchEndInsideAnOperationFailsTheTestAndNothingIsPlayed) {
    // The pointer to member chooses which of the three step lists gets the misplaced batch end, so
    // one loop body covers the three operations. The operation's name is also part of the expected
    // failure text and must match it.
    struct Case {
        const char* operation;
        std::vector<Step> ScriptOptions::*steps;
    };
    const Case cases[] = {{"full-screen", &ScriptOptions::duringFullscreen},
                          {"title", &ScriptOptions::duringTitle},
                          {"swap-interval", &ScriptOptions::duringInterval}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.operation);
        ScriptOptions options;
        // The key press before the batch end is allowed on its own; only the batch end makes this
        // list invalid.
        options.*each.steps = {keyDown('A'), nextBatch()};
        // Declared outside the macro because the statement inside it only assigns; the log is
        // looked at afterwards. EXPECT_NONFATAL_FAILURE passes only if that statement gives
        // exactly one non-fatal failure containing the text.
        ScriptRun run;
        EXPECT_NONFATAL_FAILURE(run = runScript({keyDown('Q')}, options),
                                std::string("a batch end inside the ") + each.operation + " operation");
        // Not even an "open" entry may be there: the script is refused before the loop reaches the
        // platform, although the full-screen, title or interval call would come later.
        EXPECT_TRUE(run.log.empty());
    }
}

// Pins down the log's format, on which the other tests rely: 256 is a press and 257 a release,
// codes are decimal (0x1046 is 4166), and a button's event stands between its position and its
// last number. The wheel's -1.5 arrives as the whole step -1.
TEST(ScriptedPlatform, KeyButtonAndWheelStepsReachTheHandlersAsGiven) {
    ScriptRun run = runScript({keyDown('Q'), keyUp(ZYR_KEY_ESCAPE), keyDown('0'), keyDown(0x1046), keyUp(4166),
                               buttonUp(3, 4, 2), wheel(1, 2, -1.5, 4)});
    EXPECT_EQ(only(run.log, {"key", "button", "wheel"}), Log({"key 81 256", "key 27 257", "key 48 256", "key 4166 256",
                                                              "key 4166 257", "button 3 4 257 2", "wheel 1 2 -1 4"}))
        << joined(run.log);
}

// Compares the complete log without a filter, so an extra platform call or a changed order fails
// here even if no table keeps its prefix. The size is asked for after init, which is why init runs
// before the program knows any size. An empty script leads straight from the first poll to the
// close, with status 0.
TEST(ZyrLoop, StartsWithOpenIntervalInitResizeThenTheFirstUpdate) {
    ScriptRun run = runScript({}, titled(u"start"));
    Log expected = {"open 640 480 start", "interval 1", "init", "size?", "resize 640 480",
                    "update 1",           "swap",       "poll", "close"};
    EXPECT_EQ(run.log, expected) << joined(run.log);
    EXPECT_EQ(run.status, 0);
}

// The platform's reason is the one line, printed by zyr.
TEST(ZyrLoop, AWindowThatCannotOpenReturnsOneAndRunsNoHandler) {
    // The key press in the script is there to prove that nothing is played after the failure. The
    // log also ends without "close": a window that never opened is not closed.
    ScriptOptions options;
    options.openFails = 1;
    testing::internal::CaptureStderr();
    ScriptRun run = runScript({keyDown('A')}, options);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zyr: the scripted window cannot open\n");
    EXPECT_EQ(run.log, Log({"open 640 480 scripted"}));
    EXPECT_EQ(run.status, 1);
}

// In the continuous mode a script of n batches gives n + 1 updates, one before the first batch and
// one after each. Two batches therefore end at "update 3", and the update numbers show that
// ignored or repeated sizes do not hold up the drawing.
TEST(ZyrLoop, ResizeComesWithEachNewNonZeroSizeOnly) {
    // A size with a zero in either direction is passed over, so 0 by 480 and 640 by 0 leave 640 by
    // 480 in force. In the last row the first batch brings no size, and neither resize nor update
    // may run until 320 by 200 arrives.
    checkTable(
        {
            {"another start size", {}, {"resize 800 600", "update 1"}, startingAt(800, 600)},
            {"zero sizes", {sizeTo(0, 0), sizeTo(0, 480), sizeTo(640, 0)}, {"resize 640 480", "update 1", "update 2"}},
            {"the same size again",
             {sizeTo(640, 480), nextBatch(), sizeTo(640, 480)},
             {"resize 640 480", "update 1", "update 2", "update 3"}},
            {"a new size once, reported twice",
             {sizeTo(800, 600), sizeTo(800, 600), nextBatch(), sizeTo(800, 600)},
             {"resize 640 480", "update 1", "resize 800 600", "update 2", "update 3"}},
            {"no first update before a size arrives",
             {nextBatch(), sizeTo(320, 200)},
             {"resize 320 200", "update 1"},
             startingAt(0, 0)},
        },
        {"resize", "update"});
}

// "poll" against "wait" is the point: a minimised window must make the loop block rather than
// spin. In the first row the batch with minimise comes from a poll, the next three batches each
// from a wait, and only the restore leads to "update 2" and back to polling. Neither the repaint
// nor the new size draws in between.
TEST(ZyrLoop, NoUpdatesWhileMinimisedAndOneOnRestore) {
    checkTable(
        {
            {"continuous",
             {minimise(), nextBatch(), repaint(), nextBatch(), sizeTo(800, 600), nextBatch(), restore()},
             {"update 1", "poll", "wait", "wait", "wait", "update 2", "poll"}},
            {"event mode",
             {minimise(), nextBatch(), keyDown('R', redisplayTwice), nextBatch(), restore(), nextBatch()},
             {"update 1", "poll", "wait", "wait", "update 2", "poll"},
             eventMode()},
        },
        {"update", "wait", "poll"});
}

// A minimised or hidden window (on Wayland, one the compositor sends no frame callbacks) draws
// nothing, but its keys, pointer and wheel still reach the program, and its close button ends
// the loop: nothing after it is delivered.
TEST(ZyrLoop, InputAndTheCloseButtonStillWorkWhileMinimised) {
    // "update 1" stays the only update in both rows, even though the second asks for a redisplay
    // while minimised. The events behind the close button sit in the same batch as it, so their
    // absence shows that the rest of a batch is dropped, not just later batches.
    checkTable(
        {
            {"continuous",
             {minimise(), nextBatch(), keyDown('A'), moveTo(3, 4, 0), nextBatch(), wheel(1, 2, 1, 8),
              buttonDown(1, 2, 1), nextBatch(), closeButton(), keyDown('B')},
             {"update 1", "key 65 256", "move 3 4 0", "wheel 1 2 1 8", "button 1 2 256 1", "close"}},
            {"event mode, a redisplay asked",
             {minimise(), nextBatch(), keyDown('R', redisplayTwice), nextBatch(), closeButton(), moveTo(5, 5, 0)},
             {"update 1", "key 82 256", "close"},
             eventMode()},
        },
        {"update", "key", "move", "wheel", "button", "close"});
}

// The update numbers carry the proof: three batches of input alone stay at "update 1", while four
// requests in one batch (two double redisplays' presses, a repaint and a size) move on to "update
// 2" and no further.
TEST(ZyrLoop, EventModeUpdatesOnlyOnRedisplayRepaintOrResizeAndOnceForMany) {
    // The prefixes "resize 7" and "resize 8" keep the sizes the scripts report and leave out the
    // "resize 640 480" of the start, so rows without a new size need not list it. In the row from
    // continuous to event, the key's own batch already gets no update: the new mode counts at
    // once.
    checkTable(
        {
            {"input alone",
             {moveTo(1, 1, 0), nextBatch(), keyDown('A'), nextBatch(), wheel(0, 0, 1, 0)},
             {"update 1"},
             eventMode()},
            {"a redisplay request", {nextBatch(), keyDown('R', redisplayTwice)}, {"update 1", "update 2"}, eventMode()},
            {"a repaint", {repaint()}, {"update 1", "update 2"}, eventMode()},
            {"a resize", {sizeTo(800, 600)}, {"update 1", "resize 800 600", "update 2"}, eventMode()},
            {"an unchanged size still repaints", {sizeTo(640, 480)}, {"update 1", "update 2"}, eventMode()},
            {"many requests in one batch",
             {keyDown('R', redisplayTwice), repaint(), keyDown('R', redisplayTwice), sizeTo(700, 500)},
             {"update 1", "resize 700 500", "update 2"},
             eventMode()},
            {"continuous to event", {keyDown('E', eventUpdates), nextBatch(), nextBatch()}, {"update 1"}},
            {"event to continuous",
             {nextBatch(), keyDown('C', continuousUpdates), nextBatch(), nextBatch()},
             {"update 1", "update 2", "update 3"},
             eventMode()},
        },
        {"update", "resize 7", "resize 8"});
}

// An exit from an update still shows its frame, so "update 3" is followed by its "swap". An exit
// from a key has no frame in progress, so the log stops at "key 88 256" without another swap, and
// the input left in that batch is not delivered.
TEST(ZyrLoop, NoHandlerRunsAfterAnExitAndTheLoopEndsAfterThatFramesSwap) {
    checkTable(
        {
            {"exit from the first update",
             {keyDown('A')},
             {"init", "resize 640 480", "update 1", "swap"},
             exitOnUpdate(1)},
            {"exit from the third update",
             {nextBatch(), nextBatch(), moveTo(5, 5, 0)},
             {"init", "resize 640 480", "update 1", "swap", "update 2", "swap", "update 3", "swap"},
             exitOnUpdate(3)},
            {"exit from a key, with more input waiting",
             {keyDown('X', exitWithFive), keyUp('X'), buttonDown(1, 1, 1), moveTo(2, 2, 0), wheel(0, 0, 1, 0),
              sizeTo(800, 600), repaint()},
             {"init", "resize 640 480", "update 1", "swap", "key 88 256"}},
            {"exit in event mode",
             {keyDown('R', redisplayTwice), nextBatch(), keyDown('X', exitWithFive), keyDown('R', redisplayTwice)},
             {"init", "resize 640 480", "update 1", "swap", "key 82 256", "update 2", "swap", "key 88 256"},
             eventMode()},
        },
        {"init", "resize", "update", "key", "button", "move", "wheel", "swap"});
    // Nothing is asked of the platform between the exit's frame and closing.
    ScriptRun run = runScript({nextBatch(), nextBatch(), nextBatch()}, exitOnUpdate(2));
    // Taken from the unfiltered log, so a "poll" or "wait" between the last swap and the close
    // would push "update 2" out of these three entries and fail the check.
    Log tail(run.log.end() - 3, run.log.end());
    EXPECT_EQ(tail, Log({"update 2", "swap", "close"})) << joined(run.log);
}

// The close arrives after the first frame, so one swap is all there is: no farewell frame is
// drawn, in either mode. The status 0 is checked through checkTable's default.
TEST(ZyrLoop, TheCloseButtonEndsTheLoopWithStatusZero) {
    checkTable(
        {
            {"close", {closeButton()}, {"resize 640 480", "update 1", "swap", "close"}},
            {"input after the close is not delivered",
             {closeButton(), keyDown('A'), moveTo(1, 1, 0), sizeTo(900, 700)},
             {"resize 640 480", "update 1", "swap", "close"}},
            {"close in event mode",
             {nextBatch(), closeButton()},
             {"resize 640 480", "update 1", "swap", "close"},
             eventMode()},
        },
        {"update", "key", "move", "resize", "swap", "close"});
}

// The loss is reported twice in two of the rows, and still only one line may be printed. The key
// behind it must not arrive, but the platform's close is called, once, even though the window is
// already gone.
TEST(ZyrLoop, ALostWindowEndsTheLoopWithStatusOneAndOneLine) {
    // No expected log per row: the status, the printed line and the filtered log are the same for
    // every row, whatever mode the loop was in when the window went.
    struct LostRow {
        const char* what;
        Steps script;
        ScriptOptions options;
    };
    const LostRow rows[] = {
        {"continuous", {nextBatch(), windowLost(), windowLost(), keyDown('A')}, ScriptOptions()},
        {"event mode", {nextBatch(), windowLost(), windowLost(), keyDown('A')}, eventMode()},
        {"minimised", {minimise(), nextBatch(), windowLost(), keyDown('A')}, ScriptOptions()},
    };
    for (const LostRow& row : rows) {
        // The capture starts and ends inside the loop so that each row is checked for its own
        // line; one capture around all rows could not tell which of them printed twice.
        testing::internal::CaptureStderr();
        ScriptRun run = runScript(row.script, row.options);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.status, 1) << row.what;
        EXPECT_EQ(err, "zyr: the window was destroyed\n") << row.what;
        EXPECT_EQ(only(run.log, {"key", "close"}), Log({"close"})) << row.what << "\n" << joined(run.log);
    }
}

// The handler gets whole steps only, cut toward zero, and the rest is kept: -2.5 gives -2 and
// keeps -0.5.
TEST(ZyrLoop, WheelOffsetsAddUpToWholeStepsAcrossEventsAndResetOnReversal) {
    // In the carry row 0.75 gives nothing, 1.5 gives 1 and keeps 0.5, and the last 0.5 completes
    // another step. In the reversal row the first -0.5 discards the 0.75, so the second one
    // reaches -1; had the remainder stayed, the sum would be -0.25 and no step would come.
    checkTable(
        {
            {"two halves", {wheel(3, 4, 0.5, 8), nextBatch(), wheel(3, 4, 0.5, 8)}, {"wheel 3 4 1 8"}},
            {"whole steps at once", {wheel(0, 0, 3, 0), wheel(0, 0, -2.5, 4)}, {"wheel 0 0 3 0", "wheel 0 0 -2 4"}},
            {"a remainder carries",
             {wheel(0, 0, 0.75, 0), wheel(0, 0, 0.75, 0), wheel(0, 0, 0.5, 0)},
             {"wheel 0 0 1 0", "wheel 0 0 1 0"}},
            {"reversal drops the remainder",
             {wheel(0, 0, 0.75, 0), wheel(0, 0, -0.5, 0), wheel(0, 0, -0.5, 0)},
             {"wheel 0 0 -1 0"}},
            {"tiny steps never complete one way", {wheel(0, 0, 0.4, 0), wheel(0, 0, -0.4, 0), wheel(0, 0, 0.4, 0)}, {}},
        },
        {"wheel"});
}

// The scripted program has a horizontal wheel handler unless this is set, so the option takes one
// away instead of adding it.
ScriptOptions withoutHWheel() {
    ScriptOptions options;
    options.noHWheel = 1;
    return options;
}

// The horizontal wheel follows the vertical wheel's rule with fractions of its own, and reaches
// only its own handler: a program without one (velmo) sees nothing of it.
TEST(ZyrLoop, TheHorizontalWheelAddsUpOnItsOwnAndReachesOnlyItsOwnHandler) {
    // In the second row the vertical half lies between two horizontal halves. With one shared
    // remainder it would complete a step too early; with separate ones only "hwheel 0 0 1 0" comes
    // out and the vertical half stays incomplete. In the last row three whole horizontal steps
    // vanish and do not turn into vertical ones.
    checkTable(
        {
            {"whole steps either way",
             {hwheel(5, 6, 1, 0), hwheel(5, 6, -2, 4)},
             {"hwheel 5 6 1 0", "hwheel 5 6 -2 4"}},
            {"halves of each wheel never make a step together",
             {hwheel(0, 0, 0.5, 0), wheel(0, 0, 0.5, 0), nextBatch(), hwheel(0, 0, 0.5, 0)},
             {"hwheel 0 0 1 0"}},
            {"reversal drops the remainder",
             {hwheel(0, 0, 0.75, 0), hwheel(0, 0, -0.5, 0), hwheel(0, 0, -0.5, 0)},
             {"hwheel 0 0 -1 0"}},
            {"no handler: neither wheel hears of it",
             {hwheel(0, 0, 3, 0), wheel(0, 0, 1, 0)},
             {"wheel 0 0 1 0"},
             withoutHWheel()},
        },
        {"wheel", "hwheel"});
}

// Off by default, so the other tests' logs hold no "place" entries and the last row of the table
// below can show a key that goes to the keyboard handler alone.
ScriptOptions withPlaces() {
    ScriptOptions options;
    options.placeHandler = 1;
    return options;
}

// The full-screen call answers with a press of B while the handler of F is still running, which
// tests the order of two keys that overlap.
ScriptOptions fullscreenReportsB() {
    ScriptOptions options = withPlaces();
    options.duringFullscreen = {placedKey('B', 'B', ZYR_EVENT_DOWN)};
    return options;
}

// The place handler gets each key event after the keyboard handler, the code and the place the
// platform reported with it, and nothing once the keyboard handler has asked for the end.
TEST(ZyrLoop, EachKeyReachesThePlaceHandlerAfterTheKeyboardHandler) {
    const int down = ZYR_EVENT_DOWN, up = ZYR_EVENT_UP;
    // A "place" entry reads code, place, event: a key typing Z where W sits gives "place 90 87
    // 256", and a key without a place gives 0. After the exit from X even its own place entry is
    // missing. In the row with F and B, "place 70 70 256" must come before "key 66 256": the pair
    // of calls for one key is not split by a key reported in its middle.
    checkTable(
        {
            {"a letter elsewhere, a punctuation place and a key without one",
             {placedKey('Z', 'W', down), placedKey('Z', 'W', up),
              placedKey(ZYR_KEY_OTHER + 39, ZYR_KEY_SEMICOLON, down), placedKey(ZYR_KEY_OTHER + 127, 0, down)},
             {"key 90 256", "place 90 87 256", "key 90 257", "place 90 87 257", "key 4135 256", "place 4135 326 256",
              "key 4223 256", "place 4223 0 256"},
             withPlaces()},
            {"an exit from the keyboard handler",
             {placedKey('X', 'X', down, exitWithFive), placedKey('Y', 'Y', down)},
             {"key 88 256"},
             withPlaces()},
            {"a key the platform reports inside the keyboard handler waits for the place handler",
             {placedKey('F', 'F', down, toggleFullscreen)},
             {"key 70 256", "place 70 70 256", "key 66 256", "place 66 66 256"},
             fullscreenReportsB()},
            {"no place handler", {placedKey('Z', 'W', down)}, {"key 90 256"}},
        },
        {"key", "place"});
}

// Sets what the platform's counter reads when the run starts; a clockTo step moves it later.
ScriptOptions clockAt(double seconds) {
    ScriptOptions options;
    options.seconds = seconds;
    return options;
}

// The clock is the platform's counter as it reads at the call, whole and unrounded.
TEST(ZyrLoop, TheClockIsThePlatformsCounterAsItReads) {
    // The first reading is 7.5 and not 0, so the clock does not count from the start of the loop.
    // The clockTo step stands before the second key in the same batch, so that key's handler
    // already reads the new value.
    checkTable(
        {
            {"at the start, then later",
             {keyDown('T', logTime), nextBatch(), clockTo(12345.000000125), keyDown('T', logTime)},
             {"time 7.500000000", "time 12345.000000125"},
             clockAt(7.5)},
        },
        {"time"});
}

TEST(ZyrLoop, TheTitleGoesToTheWindowBeforeAndDuringTheLoop) {
    // 1023 units and bytes fit: both encodings stop before the pair that would not.
    const std::u16string tooLong = std::u16string(1022, u'a') + u"\U0001D11Eb";
    // In the first row 1022 letters and a surrogate pair make 1024 units, one too many. The pair
    // goes as a whole, and the "b" behind it goes too: the title is cut there, not closed up. The
    // row with every range has characters of one, two, three and four UTF-8 bytes.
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
            {"during", {keyDown('T', setTitleNew)}, {"open 640 480 scripted", "title new"}},
        },
        {"open", "title"});
}

// Each byte that starts no well-formed UTF-8 character is one U+FFFD; the rest is kept as it is.
TEST(ZyrLoop, AUtf8TitleGoesToTheWindowWithIllFormedBytesReplaced) {
    // The title is a raw pointer so that null can be a row; what the window shows is then the
    // empty string.
    struct Case {
        const char* title;
        std::string shown;
    };
    // U+FFFD in UTF-8, three bytes long, so a replaced byte makes the title longer.
    const std::string kReplaced = "\xEF\xBF\xBD";
    // 1022 letters and a four-byte character come to 1026 bytes, past the 1023 that fit. The
    // string is named, not a temporary, because a row below holds a pointer into it.
    const std::string tooLong = std::string(1022, 'a') + "\xF0\x9D\x84\x9E";
    // Replacement goes byte by byte, not once for a bad sequence: the three bytes of the surrogate
    // give three marks and the four past U+10FFFF give four. In the cut sequence only the lead
    // byte is replaced; the "z" that should have been its continuation is kept as a character.
    const Case cases[] = {
        {"zyr \xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E", "zyr \xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
        {nullptr, ""},
        {"a\xC3z", "a" + kReplaced + "z"},                                   // a cut sequence
        {"\xC0\xAF", kReplaced + kReplaced},                                 // an overlong form
        {"\xED\xA0\x80!", kReplaced + kReplaced + kReplaced + "!"},          // a surrogate
        {"\xF4\x90\x80\x80", kReplaced + kReplaced + kReplaced + kReplaced}, // past U+10FFFF
        {tooLong.c_str(), std::string(1022, 'a')},                           // the pair that would not fit is left out
    };
    // One run for each title, since the reaction reads utf8Title when the key arrives. The
    // comparison also demands that exactly one title reaches the window.
    for (const Case& c : cases) {
        utf8Title = c.title;
        ScriptRun run = runScript({keyDown('T', setTitleUtf8)});
        EXPECT_EQ(only(run.log, {"title"}), Log({"title " + c.shown})) << (c.title != nullptr ? c.title : "null");
    }
}

// The platforms report what their system typed; control characters and what is no character never
// reach the program, whatever the platform.
TEST(ZyrLoop, TypedTextReachesTheHandlerWithoutControlCharacters) {
    struct Case {
        int codePoint;
        bool typed;
    };
    // The values sit on the edges of the ranges: 0x1F and the space, 0x7F to 0x9F and then 0xA0,
    // both ends of the surrogates, and 0x10FFFF with the first value past it. Moving a limit by
    // one at those edges changes a result here.
    const Case cases[] = {
        {'a', true},      {' ', true},     {0xE9, true},    {0x20AC, true},    {0x1D11E, true},
        {0x10FFFF, true}, {0xA0, true},    {0, false},      {0x08, false},     {0x09, false},
        {0x0D, false},    {0x1B, false},   {0x1F, false},   {0x7F, false},     {0x80, false},
        {0x9F, false},    {0xD800, false}, {0xDFFF, false}, {0x110000, false},
    };
    for (const Case& c : cases) {
        ScriptRun run = runScript({typed(c.codePoint)});
        // The log has the code point in decimal, so 0xE9 is expected as "text 233"; the failure
        // message prints it in hexadecimal, as in the table.
        Log expected = c.typed ? Log({"text " + std::to_string(c.codePoint)}) : Log();
        EXPECT_EQ(only(run.log, {"text"}), expected) << std::hex << c.codePoint;
    }
}

// "interval 1" comes from the start of the loop, before any handler could ask, and so leads every
// row. The last row goes 3, 0, 3 to show that a negative request does not stick.
TEST(ZyrLoop, VerticalSyncNeverAsksForANegativeInterval) {
    checkTable(
        {
            {"at the start", {}, {"interval 1"}},
            {"negative", {keyDown('V', vsyncNegative)}, {"interval 1", "interval 0"}},
            {"positive",
             {keyDown('W', vsyncThree), nextBatch(), keyDown('V', vsyncNegative), nextBatch(),
              keyDown('W', vsyncThree)},
             {"interval 1", "interval 3", "interval 0", "interval 3"}},
        },
        {"interval"});
}

// Sets the scale from the start of the run; values no real output has are allowed, since the
// nonsense row begins with 0.
ScriptOptions scaledBy(double scale) {
    ScriptOptions options;
    options.scale = scale;
    return options;
}

// The scale the program reads is the platform's, as it is now; a platform's nonsense reads as 1.
TEST(ZyrLoop, TheScaleIsThePlatformsAsItChanges) {
    // The same handler reads the scale three times in a run, so a value remembered from the start
    // would fail the row that goes from 1.25 to 2 to 1. Not a number needs its own step:
    // comparisons with it are false, so a check for "zero or less" alone would let it through.
    checkTable(
        {
            {"no scale", {keyDown('S', logScale)}, {"scale 1"}},
            {"scale 2 from the start", {keyDown('S', logScale)}, {"scale 2"}, scaledBy(2.0)},
            {"a fraction, then another output",
             {keyDown('S', logScale), nextBatch(), scaleTo(2), keyDown('S', logScale), nextBatch(), scaleTo(1),
              keyDown('S', logScale)},
             {"scale 1.25", "scale 2", "scale 1"},
             scaledBy(1.25)},
            {"zero, negative and not a number read as 1",
             {keyDown('S', logScale), nextBatch(), scaleTo(-2), keyDown('S', logScale), nextBatch(), scaleTo(NAN),
              keyDown('S', logScale)},
             {"scale 1", "scale 1", "scale 1"},
             scaledBy(0.0)},
        },
        {"scale"});
    // Outside the loop no platform is asked: the native one has no window to answer for.
    EXPECT_EQ(zyrGetScale(), 1.0);
}

// The same unknown value is tried in both modes, because falling back to a fixed mode would pass
// in one of them. Continuous keeps drawing up to "update 3", and event stays at "update 1".
TEST(ZyrLoop, UpdateModeIgnoresOtherValuesAndWakesTheLoopOnAChange) {
    checkTable(
        {
            {"continuous stays continuous",
             {keyDown('M', unknownUpdateMode), nextBatch(), nextBatch()},
             {"update 1", "update 2", "update 3"}},
            {"event stays event",
             {keyDown('M', unknownUpdateMode), nextBatch(), nextBatch()},
             {"update 1"},
             eventMode()},
        },
        {"update"});
    // Only real changes wake the loop: E (69) and C (67) are each followed by "wake", while M
    // (77), with the unknown value, has none behind it.
    ScriptRun run = runScript({keyDown('E', eventUpdates), nextBatch(), keyDown('M', unknownUpdateMode), nextBatch(),
                               keyDown('C', continuousUpdates)});
    EXPECT_EQ(only(run.log, {"key", "wake"}), Log({"key 69 256", "wake", "key 77 256", "key 67 256", "wake"}))
        << joined(run.log);
}

} // namespace

namespace {

// Makes the init handler start a second loop, the earliest point at which the program's code runs
// inside the first one.
ScriptOptions loopFromInit() {
    ScriptOptions options;
    options.loopOnInit = 1;
    return options;
}

// Takes the number of the update, counted from 1, that starts the second loop.
ScriptOptions loopOnUpdate(int update) {
    ScriptOptions options;
    options.loopOnUpdate = update;
    return options;
}

// The refused call must leave the outer loop untouched: its first resize, its updates and its keys
// come as they would without it, and its own status is still 0.
TEST(ZyrLoop, ZyrMainLoopInsideTheLoopReturnsOneWithOneLineAndTheLoopGoesOn) {
    // "inner loop 1" holds the status the inner call returned, and its place in the log shows that
    // the call came back at once, before the outer loop's next event. The table is not given to
    // checkTable because the printed line has to be checked as well.
    const Row rows[] = {
        {"from init",
         {keyDown('A')},
         {"open 640 480 scripted", "init", "inner loop 1", "resize 640 480", "update 1", "key 65 256", "update 2",
          "close"},
         loopFromInit()},
        {"from an update",
         {keyDown('A')},
         {"open 640 480 scripted", "init", "resize 640 480", "update 1", "inner loop 1", "key 65 256", "update 2",
          "close"},
         loopOnUpdate(1)},
        {"from a key",
         {keyDown('L', runInnerLoop), nextBatch(), keyDown('A')},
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
    EXPECT_EQ(runScript({keyDown(ZYR_KEY_ESCAPE)}).status, 0);
}

// The steps are played from inside the platform's full-screen call, while the program's handler
// that asked for it is still running. They may not contain a batch end.
ScriptOptions fullscreenReports(Steps steps, int event = 0) {
    ScriptOptions options;
    options.duringFullscreen = steps;
    options.eventMode = event;
    return options;
}

// The same for a title set during the loop; setTitleNew and its note then show whether the answer
// waited.
ScriptOptions titleReports(Steps steps) {
    ScriptOptions options;
    options.duringTitle = steps;
    return options;
}

// The interval is also set once as the loop starts, so these steps are played there too: the row
// using this gets its key 65 twice, first after init and then after the handler of W.
ScriptOptions intervalReports(Steps steps) {
    ScriptOptions options;
    options.duringInterval = steps;
    return options;
}

// A window system may answer a platform call at once, from inside it: the events it reports wait
// until the handler that made the call returns.
// The log of a plain start, then the entries given.
Log afterStart(Log rest) {
    // Holds only the entries that the table below keeps, so "open", "swap" and "poll" are missing.
    // It fits runs with the default size and no events at the start; the row for vertical sync has
    // to write out its own beginning.
    Log log = {"interval 1", "init", "resize 640 480", "update 1"};
    log.insert(log.end(), rest.begin(), rest.end());
    return log;
}

TEST(ZyrLoop, EventsReportedInsideAHandlerComeAfterItInOrder) {
    // Waiting events form a queue. In the long row the full-screen call leaves a size, T and a
    // button; the handler of T then causes a motion, which goes behind the button. The wheel row
    // adds 0.5 and 0.75 to one step, keeps 0.25, and the 0.75 of the next batch completes another.
    // The close button drops even the A reported before it. "nested" is in the filter though no
    // row expects it, so such an entry fails the row.
    checkTable(
        {
            {"full screen answers with its size",
             {keyDown('F', toggleFullscreen), nextBatch()},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "update 2"}),
             fullscreenReports({sizeTo(1280, 1024)})},
            {"a title answers with input",
             {keyDown('T', setTitleNew)},
             afterStart({"key 84 256", "title new", "after title", "key 65 256", "move 3 3 0", "update 2"}),
             titleReports({keyDown('A'), moveTo(3, 3, 0)})},
            {"vertical sync answers with a key, at the start after init",
             {keyDown('W', vsyncThree)},
             {"interval 1", "init", "key 65 256", "resize 640 480", "update 1", "key 87 256", "interval 3",
              "after interval", "key 65 256", "update 2"},
             intervalReports({keyDown('A')})},
            {"what a delivered event's handler causes comes after the events before it",
             {keyDown('F', toggleFullscreen)},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "key 84 256", "title new",
                         "after title", "button 2 2 256 1", "move 1 1 0", "update 2"}),
             [] {
                 // This row needs answers to two different calls, and the helpers above set only
                 // one, so the options are put together in a function called on the spot.
                 ScriptOptions options =
                     fullscreenReports({sizeTo(1280, 1024), keyDown('T', setTitleNew), buttonDown(2, 2, 1)});
                 options.duringTitle = {moveTo(1, 1, 0)};
                 return options;
             }()},
            {"sizes in a row merge",
             {keyDown('F', toggleFullscreen)},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "update 2"}),
             fullscreenReports({sizeTo(800, 600), sizeTo(1024, 768), sizeTo(1280, 1024)})},
            {"in the event mode, one update for the new size",
             {keyDown('F', toggleFullscreen), nextBatch(), nextBatch()},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "resize 1280 1024", "update 2"}),
             fullscreenReports({sizeTo(1280, 1024), repaint()}, 1)},
            {"an exit from a waiting event's handler drops the rest",
             {keyDown('F', toggleFullscreen)},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "key 88 256"}),
             fullscreenReports({keyDown('X', exitWithFive), keyDown('A'), sizeTo(900, 700)})},
            {"the close button drops what waits",
             {keyDown('F', toggleFullscreen)},
             afterStart({"key 70 256", "fullscreen", "after fullscreen"}),
             fullscreenReports({keyDown('A'), closeButton(), moveTo(1, 1, 0)})},
            {"wheel fractions add up across the wait",
             {keyDown('F', toggleFullscreen), nextBatch(), wheel(0, 0, 0.75, 0)},
             afterStart({"key 70 256", "fullscreen", "after fullscreen", "wheel 0 0 1 0", "update 2", "wheel 0 0 1 0",
                         "update 3"}),
             fullscreenReports({wheel(0, 0, 0.5, 0), wheel(0, 0, 0.75, 0)})},
        },
        {"init", "interval", "fullscreen", "title", "after", "nested", "key", "button", "move", "wheel", "resize",
         "update"});
}

// Far more events than any system reports at once: keys and buttons all arrive, in order; the
// oldest pointer motion makes room.
TEST(ZyrLoop, AFullWaitDropsOldMotionFirstAndSaysSoWhenItMustDropMore) {
    // The mixed script has 200 keys and 200 motions, taking turns, so the motions that are dropped
    // lie between keys that must stay. mixedKeys therefore lists all 200.
    Steps mixed, keys;
    Log mixedKeys, allKeys;
    for (int i = 0; i < 200; i++) {
        mixed.push_back(i % 2 == 0 ? keyDown('A') : keyUp('A'));
        mixed.push_back(moveTo(i, 0, 0));
        mixedKeys.push_back(i % 2 == 0 ? "key 65 256" : "key 65 257");
    }
    // 300 keys with nothing to give way: the first 256 are expected and the last 44 are lost, so
    // it is the newcomers that are dropped and not the oldest.
    for (int i = 0; i < 300; i++) {
        keys.push_back(i % 2 == 0 ? keyDown('B') : keyUp('B'));
        if (i < 256) {
            allKeys.push_back(i % 2 == 0 ? "key 66 256" : "key 66 257");
        }
    }

    // Dropping motion is normal and must stay silent, hence the empty stderr.
    testing::internal::CaptureStderr();
    ScriptRun run = runScript({keyDown('F', toggleFullscreen)}, fullscreenReports(mixed));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The full code in the prefix leaves out "key 70 256", the press of F that started it all.
    Log delivered = only(run.log, {"key 65"});
    EXPECT_EQ(delivered, mixedKeys);
    Log moves = only(run.log, {"move"});
    // front() and back() on an empty vector are undefined, so the test has to stop here if no
    // motion arrived. With the 200 keys, motions 144 to 199 fill the remaining 56 places.
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), "move 199 0 0");
    EXPECT_EQ(moves.front(), "move 144 0 0") << "400 events in 256 places: the 144 oldest moves give way";

    // 44 events are lost here, but the line is expected once, not once per event.
    testing::internal::CaptureStderr();
    run = runScript({keyDown('F', toggleFullscreen)}, fullscreenReports(keys));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "zyr: more than 256 events reported inside one handler; some were dropped\n");
    EXPECT_EQ(only(run.log, {"key 66"}), allKeys);
    EXPECT_TRUE(only(run.log, {"nested"}).empty());
}

// focusedAtOpen lets the platform report the focus while the window is still opening;
// duringFullscreen lets it report changes from inside a handler. With neither, the changes come
// only from the script's steps.
ScriptOptions windowState(int focusedAtOpen = 0, Steps duringFullscreen = {}) {
    ScriptOptions options;
    options.windowState = 1;
    options.focusedAtOpen = focusedAtOpen;
    options.duringFullscreen = duringFullscreen;
    return options;
}

// The program hears each change of the focus and of the visibility once, in the order of the
// other events; it starts without the keyboard and shown, and hears nothing after an exit.
TEST(ZyrLoop, FocusAndVisibilityReachTheProgramOnlyWhenTheyChange) {
    // The program's starting state counts as known, so a loss of focus or a restore at the very
    // start is no change and gives no entry. A focus reported during opening is held until init
    // and the first resize have run. Among the repeats, 1 1 0 0 1 comes out as 1, 0, 1.
    checkTable(
        {
            {"the focus given while the window opens, after the first size",
             {},
             {"init", "resize 640 480", "focus 1"},
             windowState(1)},
            {"repeats passed over",
             {focus(1), focus(1), nextBatch(), keyDown('A'), focus(0), focus(0), focus(1)},
             {"init", "resize 640 480", "focus 1", "key 65 256", "focus 0", "focus 1"},
             windowState()},
            {"no news at the start: a loss, a restore",
             {focus(0), restore()},
             {"init", "resize 640 480"},
             windowState()},
            {"minimised twice, restored twice",
             {minimise(), minimise(), nextBatch(), restore(), restore()},
             {"init", "resize 640 480", "visible 0", "visible 1"},
             windowState()},
            {"reported inside a handler, after it",
             {keyDown('F', toggleFullscreen)},
             {"init", "resize 640 480", "key 70 256", "after fullscreen", "focus 1", "visible 0"},
             windowState(0, {focus(1), minimise()})},
            {"nothing after an exit",
             {keyDown('X', exitWithFive), focus(1), minimise()},
             {"init", "resize 640 480", "key 88 256"},
             windowState()},
        },
        {"init", "resize", "key", "after", "nested", "focus", "visible"});
}

// The words "fullscreen is" keep these entries apart from the platform's own "fullscreen" entry,
// which the table's prefix leaves out.
void logFullscreen() { noteInLog("fullscreen is " + std::to_string(zyrIsFullscreen())); }

// Whoever made the window cover its monitor, zyr's toggle or another hand; never outside the loop.
TEST(ZyrLoop, IsFullscreenSaysWhetherTheWindowCoversItsMonitorNow) {
    EXPECT_EQ(zyrIsFullscreen(), 0) << "before the loop";
    // The second row never calls the toggle, so an answer kept by counting toggles would stay 0
    // there and fail.
    checkTable(
        {
            {"the toggle",
             {keyDown('I', logFullscreen), keyDown('F', toggleFullscreen), keyDown('I', logFullscreen),
              keyDown('F', toggleFullscreen), keyDown('I', logFullscreen)},
             {"fullscreen is 0", "fullscreen is 1", "fullscreen is 0"}},
            {"another hand",
             {covered(1), keyDown('I', logFullscreen), nextBatch(), covered(0), keyDown('I', logFullscreen)},
             {"fullscreen is 1", "fullscreen is 0"}},
        },
        {"fullscreen is"});
    // This run ends while the window still covers its monitor, the one case where an answer left
    // over from the loop would read 1 afterwards.
    runScript({keyDown('F', toggleFullscreen)});
    EXPECT_EQ(zyrIsFullscreen(), 0) << "after a loop that ended in full screen";
}

// The call with width 0 comes first and must be dropped as a whole: the log may show only "window
// size 300 200", not a call with the valid height of the first one.
void setSizeDuringTheLoop() {
    zyrSetWindowSize(0, 200);
    zyrSetWindowSize(300, 200);
}

// The size is the window's as it opens, kept from one loop to the next; during the loop the
// platform resizes the open window too. A size below 1 either way changes nothing.
TEST(ZyrLoop, TheWindowOpensAtTheSizeSetBeforeTheLoopAndTakesOneSetDuringIt) {
    struct Case {
        const char* what;
        int width, height;
        const char* opens;
    };
    // The order of the rows matters, because the size stays set from one row to the next. The two
    // invalid rows expect the 1 by 1 left by the row before them, and the last row brings back 640
    // by 480, with which the run after the loop opens.
    const Case cases[] = {
        {"a size", 800, 600, "open 800 600 scripted"},
        {"the smallest", 1, 1, "open 1 1 scripted"},
        {"no width", 0, 300, "open 1 1 scripted"},
        {"a negative height", 300, -5, "open 1 1 scripted"},
        {"zyr's own again", 640, 480, "open 640 480 scripted"},
    };
    for (const Case& each : cases) {
        zyrSetWindowSize(each.width, each.height);
        EXPECT_EQ(only(runScript({}).log, {"open"}), Log{each.opens}) << each.what;
    }
    // The request and the resize are separate: the handler's call reaches the platform as "window
    // size", and the resize handler runs only when the window reports its new size in the next
    // batch.
    ScriptRun during = runScript({keyDown('S', setSizeDuringTheLoop), nextBatch(), sizeTo(300, 200)});
    EXPECT_EQ(only(during.log, {"open", "key", "window size", "resize"}),
              (Log{"open 640 480 scripted", "resize 640 480", "key 83 256", "window size 300 200", "resize 300 200"}));
    // The size set during the previous run also becomes the one the next window opens with.
    EXPECT_EQ(only(runScript({}).log, {"open"}), Log{"open 300 200 scripted"}) << "the next loop";
    // The size outlives this test, and other tests expect "open 640 480", so it has to be put
    // back.
    zyrSetWindowSize(640, 480);
}

} // namespace
