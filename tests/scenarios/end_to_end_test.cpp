// velmo and the zyr probe end to end on each target, driven by real keys, pointer and wheel:
// every scenario here runs on every target. tests/CMakeLists.txt builds this file once for each
// target (add_end_to_end_target), naming the target's function in VELMO_TARGET and its programs in
// TARGET_VELMO_PATH and TARGET_PROBE_PATH. Tests that only one target can run are in that target's
// files (velmo_display_test.cpp, zyr_display_test.cpp, wine_display_test.cpp,
// wayland_display_test.cpp).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/image.h"
#include "support/probe_checks.h"
#include "tests/support/targets.h"
#include "tests/support/velmo_window.h"
#include "zyr.h"

namespace {

const Target kTarget = VELMO_TARGET(TARGET_VELMO_PATH, TARGET_PROBE_PATH);

const char* const kVelmoTitle = "Velmo 1 - Continous loop keyboard and mouse";

// The same scene through the same Mesa, drawn by the Linux build's scene snapshot. The expected
// views are drawn before velmo starts: a window that comes and goes later would take the keyboard
// focus with it.
Drawn expectedView(double rotX, double rotY, double rotZ) {
    return ::expectedView(SCENE_SNAPSHOT_PATH, rotX, rotY, rotZ);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

INSTANTIATE_TEST_SUITE_P(On, VelmoEndToEnd, ::testing::Values(kTarget), targetName);
INSTANTIATE_TEST_SUITE_P(On, ProbeEndToEnd, ::testing::Values(kTarget), targetName);

TEST_P(VelmoEndToEnd, TheTitleAndSizeAreTheProgramsAndEscapeAndQEachEndWithStatusZero) {
    for (const char* key : {"Escape", "q"}) {
        SCOPED_TRACE(key);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(start());
        std::string title;
        EXPECT_TRUE(titleBecomes(velmo, kVelmoTitle, &title)) << title;
        Geometry client = placement();
        EXPECT_EQ(client.width, 640);
        EXPECT_EQ(client.height, 480);
        quitWith(key);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, "");
    }
}

TEST_P(VelmoEndToEnd, AFrameCountEndsTheRunWithStatusZero) {
    spawn({"5"});
    EXPECT_EQ(waitChild(&velmo, waitMs), 0);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err, "");
}

TEST_P(VelmoEndToEnd, FrameRateLinesComeAboutOnceASecondWhileSwitchedOn) {
    ASSERT_NO_FATAL_FAILURE(start());
    usleep(1500 * 1000);
    pump(&velmo, 10);
    EXPECT_EQ(velmo.out, "") << "the meter starts switched off";
    input(key("a"));
    std::string first, second;
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &first, 5000));
    long long firstAt = nowMs();
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &second, 5000));
    long long gap = nowMs() - firstAt;
    EXPECT_GT(gap, 700);
    EXPECT_LT(gap, 2500);
    int frames = 0;
    ASSERT_EQ(sscanf(second.c_str(), "Frames per second: %d", &frames), 1);
    EXPECT_GT(frames, 0);
    EXPECT_TRUE(endsWith(second + "\n", target().lineEnd)) << "the line ends as the target's lines do";
    input(key("a"));
    waitForLine(&velmo, "Frames per second: ", nullptr, 300); // one may have been on its way
    std::string late;
    EXPECT_FALSE(waitForLine(&velmo, "Frames per second: ", &late, 2500)) << late;
    quitWith("Escape");
}

TEST_P(VelmoEndToEnd, ButtonPressAndReleaseWithCtrlAreEchoed) {
    ASSERT_NO_FATAL_FAILURE(start());
    act({at(100, 100), keyDown("ctrl"), click(1), keyUp("ctrl")});
    std::string line;
    ASSERT_TRUE(waitForLine(&velmo, "Event: mouse key up", &line, waitMs));
    ASSERT_TRUE(waitForLine(&velmo, "Buttons: ", &line, waitMs));
    EXPECT_EQ(velmo.out, lines("Event: mouse key down\nModifiers: ctrl \nButtons: left \n"
                               "Event: mouse key up\nModifiers: ctrl \nButtons: \n"));
    quitWith("Escape");
}

// The mouse's side buttons are buttons velmo names no part of: their echo shows none held.
TEST_P(VelmoEndToEnd, SideButtonsAreEchoedWithNoButtonNamed) {
    ASSERT_NO_FATAL_FAILURE(start());
    act({at(100, 100), click(8), click(9)});
    std::string line;
    ASSERT_TRUE(waitForLine(&velmo, "Event: mouse key up", &line, waitMs));
    ASSERT_TRUE(waitForLine(&velmo, "Event: mouse key up", &line, waitMs));
    ASSERT_TRUE(waitForLine(&velmo, "Buttons: ", &line, waitMs));
    const std::string press = "Event: mouse key down\nModifiers: \nButtons: \n";
    const std::string release = "Event: mouse key up\nModifiers: \nButtons: \n";
    EXPECT_EQ(velmo.out, lines(press + release + press + release));
    quitWith("Escape");
}

// In the event mode a key alone draws nothing: a wheel step with no modifier asks for the frame
// and changes nothing.
const Acts kKeyXThenAFrame = {key("x"), at(320, 240), wheelUp()};

TEST_P(VelmoEndToEnd, XAndZTurnTheDrawnViewAboutZ) {
    const Drawn start0 = expectedView(20, 30, 0), plus5 = expectedView(20, 30, 5), minus10 = expectedView(20, 30, -10);
    const std::vector<Image> views =
        viewsAfter({kKeyXThenAFrame, Acts{key("z"), key("z"), key("z"), at(320, 240), wheelUp()}});
    ASSERT_EQ(views.size(), 3u);
    expectDrawnAs(views[0], start0);
    expectDrawnAs(views[1], plus5);
    expectDrawnAs(views[2], minus10);
}

// Ten pixels right turn the view ten degrees about X. Under Win32 Alt comes as WM_SYSKEYDOWN and
// its release alone would open the window menu, which would swallow the next key: X must still
// turn the view afterwards.
TEST_P(VelmoEndToEnd, AltLeftDragTurnsAboutXAndTheNextKeyStillArrives) {
    const Drawn start0 = expectedView(20, 30, 0), turned = expectedView(30, 30, 0), thenX = expectedView(30, 30, 5);
    const std::vector<Image> views = viewsAfter(
        {Acts{at(300, 200), keyDown("alt"), buttonDown(1), to(310, 200), buttonUp(1), keyUp("alt")}, kKeyXThenAFrame});
    ASSERT_EQ(views.size(), 3u);
    expectDrawnAs(views[0], start0);
    expectDrawnAs(views[1], turned);
    expectDrawnAs(views[2], thenX);
}

TEST_P(VelmoEndToEnd, AltRightDragMovesEveryGearTheSameWay) {
    const std::vector<Image> views =
        viewsAfter({Acts{at(300, 200), keyDown("alt"), buttonDown(3), to(340, 200), buttonUp(3), keyUp("alt")}});
    ASSERT_EQ(views.size(), 2u);
    const Image &still = views[0], &moved = views[1];
    double shift[3];
    for (int channel = 0; channel < 3; channel++) {
        SCOPED_TRACE(testing::Message() << "gear " << channel + 1);
        Centroid before = centroidOf(still, channel), after = centroidOf(moved, channel);
        shift[channel] = after.x - before.x;
        EXPECT_GT(shift[channel], 10.0) << "to the right";
        EXPECT_NEAR(after.y, before.y, 1.5) << "and not up or down";
    }
    EXPECT_NEAR(shift[0], shift[1], 2.0);
    EXPECT_NEAR(shift[0], shift[2], 2.0);
}

// Steps add up: one up, then three down.
TEST_P(VelmoEndToEnd, CtrlWheelTurnsAboutZAndShiftWheelAboutY) {
    const Drawn plus10 = expectedView(20, 30, 10), minus20 = expectedView(20, 30, -20),
                shiftUp = expectedView(20, 40, -20);
    const std::vector<Image> views =
        viewsAfter({{at(320, 240), keyDown("ctrl"), wheelUp(), keyUp("ctrl")},
                    {at(320, 240), keyDown("ctrl"), wheelDown(), wheelDown(), wheelDown(), keyUp("ctrl")},
                    {at(320, 240), keyDown("shift"), wheelUp(), keyUp("shift")}});
    ASSERT_EQ(views.size(), 4u);
    expectDrawnAs(views[1], plus10);
    expectDrawnAs(views[2], minus20);
    expectDrawnAs(views[3], shiftUp);
}

TEST_P(VelmoEndToEnd, EventModeStopsTheFramesUntilADragAsksAndContinuousResumes) {
    ASSERT_NO_FATAL_FAILURE(start());
    Image still = stopFrames();
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(still, capture(), 0), 0.0) << "no frames while nothing asks";
    input(key("x")); // a key alone draws nothing
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(still, capture(), 0), 0.0);
    Image asked = frameAfterActs(
        still, Acts{at(200, 200), keyDown("alt"), buttonDown(1), to(201, 200), buttonUp(1), keyUp("alt")});
    EXPECT_GT(differingShare(still, asked, 0), 0.01) << "the drag asked for a frame";
    usleep(1000 * 1000);
    EXPECT_EQ(differingShare(asked, capture(), 0), 0.0) << "and only one";
    input(key("c"));
    EXPECT_TRUE(changesFrom(asked)) << "the gears turn again";
    Image moving = capture();
    EXPECT_TRUE(changesFrom(moving)) << "and keep turning";
    quitWith("Escape");
}

// The horizontal field stays fixed, so the gears grow with the screen's width.
TEST_P(VelmoEndToEnd, FullScreenCoversTheScreenAndComesBackToTheSamePlace) {
    const int width = target().display.screenWidth, height = target().display.screenHeight;
    ASSERT_NO_FATAL_FAILURE(start());
    Image windowed = stopFrames();
    const Geometry before = placement();
    input(key("f")); // the new size draws a frame even in the event mode
    Image full = settledAtWidth(width);
    EXPECT_EQ(full.width, width);
    EXPECT_EQ(full.height, height);
    const Geometry covering = placement();
    EXPECT_EQ(covering.x, 0);
    EXPECT_EQ(covering.y, 0);
    const double grown = (width / 640.0) * (width / 640.0);
    double ratio = (double)centroidOf(full, 0).pixels / (double)centroidOf(windowed, 0).pixels;
    EXPECT_GT(ratio, 0.75 * grown);
    EXPECT_LT(ratio, 1.25 * grown);
    input(key("f"));
    Image back = settledAtWidth(640);
    EXPECT_EQ(back.width, 640);
    EXPECT_EQ(back.height, 480);
    const Geometry after = placement();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    quitWith("Escape");
}

// Mesa under Xvfb has no swap control, so V can only be seen not to disturb anything.
TEST_P(VelmoEndToEnd, VSyncSwitchedEitherWayKeepsTheFramesComing) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (int press = 0; press < 2; press++) {
        SCOPED_TRACE(press);
        input(key("v"));
        Image now = capture();
        EXPECT_TRUE(changesFrom(now));
    }
    quitWith("Escape");
    EXPECT_EQ(velmo.err, "");
}

TEST_P(VelmoEndToEnd, TheCloseButtonEndsTheRunWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pressCloseButton());
    EXPECT_EQ(waitChild(&velmo, waitMs), 0);
    EXPECT_EQ(velmo.err, "");
}

// The probe prints every handler call: zyr itself on the target's platform.

std::string keyLine(int code, int event) { return "key " + std::to_string(code) + " " + std::to_string(event); }

const int kDown = 0x100, kUp = 0x101;

TEST_P(ProbeEndToEnd, InitResizeThenUpdatesAndTheTitleSetDuringTheLoop) {
    spawn({});
    openWindow();
    for (const char* expected : {"init", "resize 640 480", "update 1"}) {
        std::string line;
        ASSERT_TRUE(nextLine(&probe, &line, waitMs)) << expected;
        EXPECT_EQ(line + "\n", lines(std::string(expected) + "\n"));
    }
    std::string title;
    EXPECT_TRUE(titleBecomes(probe, "zyr probe", &title)) << title;
    input(key("t")); // sets a title with a two-byte and a four-byte character
    expectLine(keyLine('T', kDown));
    expectLine(keyLine('T', kUp));
    const std::string retitled = "zyr \xC3\xA9\xF0\x9D\x84\x9E";
    EXPECT_TRUE(titleBecomes(probe, retitled, &title)) << title;
    input(key("u")); // sets a UTF-8 title with a three-byte character and a byte that is no UTF-8
    expectLine(keyLine('U', kDown));
    expectLine(keyLine('U', kUp));
    EXPECT_TRUE(titleBecomes(probe, "zyr \xE2\x82\xAC\xEF\xBF\xBD", &title)) << title;
    quit();
}

// On the German layout text follows Shift, Caps Lock, AltGr and the dead acute; keys that type a
// control character type no text. Each row's acts end with Ctrl pressed and let go, which types
// nothing: every line before its release is the row's. Where every platform gives the same key
// codes, the row's keys come as they do without text, once each (AltGr's and the dead key's codes
// are each platform's own: those rows leave them out).
TEST_P(ProbeEndToEnd, TypedTextFollowsShiftCapsLockAltGrAndADeadKey) {
    ASSERT_TRUE(target().display.germanLayout()) << "no display with the German layout";
    ASSERT_NO_FATAL_FAILURE(start({"--text"}));
    const int kShift = ZYR_KEY_LEFT_SHIFT;
    struct Case {
        const char* what;
        Acts acts;
        std::vector<int> typed;
        std::vector<std::string> keys; // none: not compared
    };
    const Case cases[] = {
        {"a", {key("a")}, {'a'}, {keyLine('A', kDown), keyLine('A', kUp)}},
        {"Shift and a",
         {keyDown("shift"), key("a"), keyUp("shift")},
         {'A'},
         {keyLine(kShift, kDown), keyLine('A', kDown), keyLine('A', kUp), keyLine(kShift, kUp)}},
        {"Caps Lock and a, then with Shift",
         {key("Caps_Lock"), key("a"), keyDown("shift"), key("a"), keyUp("shift"), key("Caps_Lock")},
         {'A', 'a'},
         {keyLine(ZYR_KEY_CAPS_LOCK, kDown), keyLine(ZYR_KEY_CAPS_LOCK, kUp), keyLine('A', kDown), keyLine('A', kUp),
          keyLine(kShift, kDown), keyLine('A', kDown), keyLine('A', kUp), keyLine(kShift, kUp),
          keyLine(ZYR_KEY_CAPS_LOCK, kDown), keyLine(ZYR_KEY_CAPS_LOCK, kUp)}},
        {"AltGr and q", {keyDown("ISO_Level3_Shift"), key("q"), keyUp("ISO_Level3_Shift")}, {'@'}, {}},
        {"AltGr and e", {keyDown("ISO_Level3_Shift"), key("e"), keyUp("ISO_Level3_Shift")}, {0x20AC}, {}},
        {"the dead acute, then e", {key("dead_acute"), key("e")}, {0xE9}, {}},
        {"Backspace and Enter",
         {key("BackSpace"), key("Return")},
         {},
         {keyLine(ZYR_KEY_BACKSPACE, kDown), keyLine(ZYR_KEY_BACKSPACE, kUp), keyLine(ZYR_KEY_ENTER, kDown),
          keyLine(ZYR_KEY_ENTER, kUp)}},
    };
    const std::string end = keyLine(ZYR_KEY_LEFT_CTRL, kUp);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Acts acts = c.acts;
        acts.push_back(keyDown("ctrl"));
        acts.push_back(keyUp("ctrl"));
        act(acts);
        std::vector<std::string> typed;
        std::vector<std::string> keys;
        for (std::string line = nextEvent(); line != end; line = nextEvent()) {
            if (line.rfind("text ", 0) == 0) {
                typed.push_back(line);
            } else if (line.rfind("key ", 0) == 0) {
                keys.push_back(line);
            } else {
                ADD_FAILURE() << "before Ctrl's release: " << line;
                break;
            }
        }
        std::vector<std::string> expected;
        for (int code : c.typed) {
            expected.push_back("text " + std::to_string(code));
        }
        EXPECT_EQ(typed, expected);
        if (!c.keys.empty()) {
            std::vector<std::string> expectedKeys = c.keys;
            expectedKeys.push_back(keyLine(ZYR_KEY_LEFT_CTRL, kDown));
            EXPECT_EQ(keys, expectedKeys);
        }
    }
    // A held key types again with each repeat of its press: it is let go once it typed three
    // times, or after 5 s.
    input(keyDown("x"));
    int typings = 0;
    std::string line;
    for (long long deadline = nowMs() + 5000; typings < 3 && nowMs() < deadline;) {
        line = nextEvent();
        if (line == "text 120") {
            typings++;
        } else if (line != keyLine('X', kDown)) {
            break;
        }
    }
    input(keyUp("x"));
    EXPECT_EQ(typings, 3) << "then " << line;
    for (line = nextEvent(); line == keyLine('X', kDown) || line == "text 120"; line = nextEvent()) {
    }
    EXPECT_EQ(line, keyLine('X', kUp));
    quit();
}

// Letters and digits are their characters; other keys have the platform's codes, clear of them.
// With Shift or Alt held a letter keeps its code (under Win32 Alt combinations come as
// WM_SYSKEYDOWN / WM_SYSKEYUP and must reach the program like any key).
TEST_P(ProbeEndToEnd, KeyCodesEventKindsModifiersAndRepeats) {
    ASSERT_NO_FATAL_FAILURE(start());
    struct Case {
        const char* key;
        int code;
    };
    // The probe's digits set its vertical sync: 1, last of them, sets it back to every refresh, so
    // that the held key below is not pressed under a flood of unsynced frames.
    const Case cases[] = {
        {"a", 'A'}, {"q", 'Q'}, {"z", 'Z'}, {"0", '0'}, {"9", '9'}, {"1", '1'}, {"space", ZYR_KEY_SPACE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        input(key(c.key));
        expectLine(keyLine(c.code, kDown));
        expectLine(keyLine(c.code, kUp));
    }
    const Case modifiers[] = {{"shift", ZYR_KEY_LEFT_SHIFT}, {"alt", ZYR_KEY_LEFT_ALT}};
    for (const Case& modifier : modifiers) {
        SCOPED_TRACE(modifier.key);
        input(keyDown(modifier.key));
        expectLine(keyLine(modifier.code, kDown));
        input(key("x"));
        expectLine(keyLine('X', kDown));
        expectLine(keyLine('X', kUp));
        input(keyUp(modifier.key));
        expectLine(keyLine(modifier.code, kUp));
    }
    // A held key repeats its press until the release: it is let go once three presses came, or
    // after 5 s (a loaded machine may hand the first press on late).
    input(keyDown("x"));
    int presses = 0;
    std::string line;
    for (long long deadline = nowMs() + 5000; presses < 3 && nowMs() < deadline;) {
        line = nextEvent();
        if (line != keyLine('X', kDown)) {
            break;
        }
        presses++;
    }
    input(keyUp("x"));
    EXPECT_GE(presses, 3) << "then " << line;
    if (presses >= 3) {
        for (line = nextEvent(); line == keyLine('X', kDown); line = nextEvent()) {
        }
        EXPECT_EQ(line, keyLine('X', kUp));
    }
    quit();
}

// The key in the US Q place labelled A (as on a French keyboard) is A: a letter key counts as the
// letter of its label.
TEST_P(ProbeEndToEnd, LettersFollowTheLayoutsLabels) {
    ASSERT_TRUE(target().display.frenchLayout()) << "no display with the French layout";
    ASSERT_NO_FATAL_FAILURE(start());
    input(key("a")); // now the key in the US Q place
    expectLine(keyLine('A', kDown));
    expectLine(keyLine('A', kUp));
    input(key("q"));
    expectLine(keyLine('Q', kDown));
    expectLine(keyLine('Q', kUp));
    quit();
}

// Each key event also gives its place, the US layout's key there, to the place handler. Under
// the French layout the US Q place is A by its label and Q by its place. The equals key, in the
// same place on both layouts, has no code of its own but has its place. Escape ends the loop in
// the keyboard handler, so its place never comes.
TEST_P(ProbeEndToEnd, EveryKeyEventGivesItsPlaceWhateverTheLayout) {
    ASSERT_TRUE(target().display.frenchLayout()) << "no display with the French layout";
    ASSERT_NO_FATAL_FAILURE(start({"--places"}));
    auto place = [](int code, int at, int event) {
        return "place " + std::to_string(code) + " " + std::to_string(at) + " " + std::to_string(event);
    };
    // Wine takes a layout it cannot match for the nearest of its own and numbers the keys whose
    // labels it finds there by those keys' places: the keys of the swapped labels by their labels.
    const bool placesByLabel = std::string(target().name) == "Wine";
    struct Case {
        const char* key;
        int code;
        int place;
    };
    const Case cases[] = {{"a", 'A', placesByLabel ? 'A' : 'Q'},
                          {"q", 'Q', placesByLabel ? 'Q' : 'A'},
                          {"space", ZYR_KEY_SPACE, ZYR_KEY_SPACE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        input(key(c.key));
        expectLine(keyLine(c.code, kDown));
        expectLine(place(c.code, c.place, kDown));
        expectLine(keyLine(c.code, kUp));
        expectLine(place(c.code, c.place, kUp));
    }
    input(key("equal"));
    int code = 0;
    const std::string pressed = nextEvent();
    ASSERT_EQ(sscanf(pressed.c_str(), "key %d", &code), 1) << pressed;
    EXPECT_GT(code, ZYR_KEY_OTHER) << "the equals key has no code of its own";
    EXPECT_EQ(pressed, keyLine(code, kDown));
    expectLine(place(code, ZYR_KEY_EQUAL, kDown));
    expectLine(keyLine(code, kUp));
    expectLine(place(code, ZYR_KEY_EQUAL, kUp));
    quit();
}

// Positions are the window's pixels, the wheel's too (under Win32 its message carries screen
// coordinates), and the flags show what is held after the event.
TEST_P(ProbeEndToEnd, PointerButtonAndWheelPositionsAndFlags) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(findWindow());
    checkPointerButtonAndWheelFlags();
    quit();
}

// A drag that leaves the window goes on outside it, with its button held, and ends where the
// button is let go; the pointer then comes back with nothing held. The desktop's window systems
// keep a pressed pointer with the window; the browser captures it.
TEST_P(ProbeEndToEnd, ADragLeavingTheWindowGoesOnAndIsReleasedOutside) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(findWindow());
    pointerTo(600, 240);
    expectLine("move 600 240 0");
    input(buttonDown(1));
    expectLine("button 600 240 256 1");
    pointerTo(700, 250);
    expectLine("move 700 250 1");
    input(buttonUp(1));
    expectLine("button 700 250 257 0");
    pointerAt(300, 240);
    // The entry may come as a move of its own: every move after the release has nothing held,
    // and the last one, before the key that follows, is where the pointer came in.
    input(key("shift"));
    std::vector<std::string> moves;
    for (std::string line = nextEvent(); line != keyLine(ZYR_KEY_LEFT_SHIFT, kDown); line = nextEvent()) {
        ASSERT_EQ(line.rfind("move ", 0), 0u) << line;
        moves.push_back(line);
    }
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), "move 300 240 0");
    for (const std::string& move : moves) {
        EXPECT_EQ(move.substr(move.rfind(' ') + 1), "0") << move;
    }
    expectLine(keyLine(ZYR_KEY_LEFT_SHIFT, kUp));
    quit();
}

// The clock moves on with the test's own, in seconds: at least the pause between two readings,
// at most the time from the first key sent to the second reading seen.
TEST_P(ProbeEndToEnd, TheClockMovesOnInSecondsAsTheTestsOwnDoes) {
    ASSERT_NO_FATAL_FAILURE(start());
    struct timespec sent = {};
    clock_gettime(CLOCK_MONOTONIC, &sent);
    input(key("k"));
    expectLine(keyLine('K', kDown));
    const std::string first = nextEvent();
    expectLine(keyLine('K', kUp));
    usleep(500 * 1000);
    input(key("k"));
    expectLine(keyLine('K', kDown));
    const std::string second = nextEvent();
    struct timespec seen = {};
    clock_gettime(CLOCK_MONOTONIC, &seen);
    long betweenMs = (seen.tv_sec - sent.tv_sec) * 1000 + (seen.tv_nsec - sent.tv_nsec) / 1000000;
    ASSERT_EQ(first.rfind("clock ", 0), 0u) << first;
    ASSERT_EQ(second.rfind("clock ", 0), 0u) << second;
    long movedMs = atol(second.c_str() + 6) - atol(first.c_str() + 6);
    EXPECT_GE(movedMs, 499) << first << ", then " << second;
    EXPECT_LE(movedMs, betweenMs + 5) << first << ", then " << second;
    expectLine(keyLine('K', kUp));
    quit();
}

// The event mode waits for the window system: no updates and next to no processor time while
// nothing asks, and a change to continuous from a handler of the sleeping loop wakes it.
TEST_P(ProbeEndToEnd, EventModeUpdatesOnlyOnRequestAndSleeps) {
    ASSERT_NO_FATAL_FAILURE(start({"--event"}));
    std::vector<std::string> others;
    // Settle: the first paint, and any repaint the server asks for.
    EXPECT_GE(countUpdates(1000, &others), 1);
    EXPECT_TRUE(others.empty());
    long before = cpuTicks();
    EXPECT_EQ(countUpdates(3000, &others), 0) << "a repaint must not repeat";
    long used = cpuTicks() - before;
    EXPECT_LT(used * 100, 3 * sysconf(_SC_CLK_TCK)) << "CPU ticks used while idle: " << used;
    input(key("a"));
    EXPECT_EQ(countUpdates(500, &others), 0) << "a key alone must not update";
    EXPECT_EQ(others.size(), 2u);
    others.clear();
    input(key("r")); // three zyrRedisplay calls
    EXPECT_EQ(countUpdates(500, &others), 1);
    input(key("c"));
    EXPECT_GT(countUpdates(500, &others), 10);
    quit();
}

// The window opens at the size asked for before the loop, in window units (its drawable at scale
// 1), and with the keyboard: the program is told of the focus once, whatever keys follow.
TEST_P(ProbeEndToEnd, TheWindowOpensAtTheSizeAskedForAndTellsOfItsFocusOnce) {
    spawn({"--window-state", "--size", "400", "300"});
    ASSERT_NO_FATAL_FAILURE(openWindow());
    expectLine("init");
    expectLine("resize 400 300");
    expectLine("focus 1");
    input(key("a"));
    expectLine(keyLine('A', kDown));
    expectLine(keyLine('A', kUp));
    quit();
}

// I answers whether the window covers the screen now: before F, after it, and after F again.
TEST_P(ProbeEndToEnd, IsFullscreenFollowsTheWindowIntoFullScreenAndBack) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string screen =
        "resize " + std::to_string(target().display.screenWidth) + " " + std::to_string(target().display.screenHeight);
    for (const std::string& reached : {std::string(), screen, std::string("resize 640 480")}) {
        SCOPED_TRACE(reached);
        if (!reached.empty()) {
            input(key("f"));
            ASSERT_TRUE(waitForLine(&probe, reached, nullptr, waitMs));
        }
        input(key("i"));
        std::string line;
        ASSERT_TRUE(waitForLine(&probe, "fullscreen ", &line, waitMs));
        EXPECT_EQ(line.substr(0, line.find('\r')), reached == screen ? "fullscreen 1" : "fullscreen 0");
        expectLine(keyLine('I', kUp));
    }
    quit();
}

// G asks for 500 x 360 during the loop: the window takes it, except in full screen, which comes
// back to the size from before it.
TEST_P(ProbeEndToEnd, ASizeSetDuringTheLoopResizesTheWindowExceptInFullScreen) {
    ASSERT_NO_FATAL_FAILURE(start());
    const std::string screen =
        "resize " + std::to_string(target().display.screenWidth) + " " + std::to_string(target().display.screenHeight);
    input(key("f"));
    ASSERT_TRUE(waitForLine(&probe, screen, nullptr, waitMs));
    input(key("g"));
    input(key("f"));
    std::vector<std::string> between;
    EXPECT_TRUE(waitForLine(&probe, "resize 640 480", nullptr, waitMs, &between)) << "back to the size before";
    for (const std::string& line : between) {
        EXPECT_EQ(line.rfind("resize ", 0), std::string::npos) << line;
    }
    input(key("g"));
    EXPECT_TRUE(waitForLine(&probe, "resize 500 360", nullptr, waitMs)) << "the windowed window's new size";
    input(key("Escape"));
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "end ", &line, waitMs));
    EXPECT_EQ(line.substr(0, 5), "end 0");
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

TEST_P(ProbeEndToEnd, ExitEndsTheLoopAfterThatFrameWithStatusZero) {
    spawn({"--exit-after", "3"});
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
    EXPECT_EQ(probe.out, lines("init\nresize 640 480\nupdate 1\nupdate 2\nupdate 3\nend 0\n"));
}

TEST_P(ProbeEndToEnd, CloseButtonEndsTheLoopWithStatusZero) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(findWindow());
    ASSERT_TRUE(pressCloseButton());
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "end", &line, waitMs));
    EXPECT_EQ(line + "\n", lines("end 0\n"));
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

} // namespace
