// The test doubles on their own: linked with nothing else, so every function of zyr.h and timer.h
// must come from them, and their records must read as the other tests expect.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "tests/support/doubles.h"
#include "timing/timer.h"

namespace {

// These bodies stay empty because the test compares just their addresses with the pointers the
// double kept.
void someInit() {}
void someResize(int, int) {}

TEST(FakeZyr, EveryFunctionOfTheHeaderIsThereAndRecorded) {
    zyrCalls().clear();
    fakeZyr() = FakeZyr();
    // This value must come back from zyrMainLoop below, which shows that its result is taken from
    // the double's own state.
    fakeZyr().mainLoopResult = 3;
    zyrSetInitFunc(someInit);
    zyrSetUpdateFunc(nullptr);
    zyrSetResizeFunc(someResize);
    zyrSetKeyboardFunc(nullptr);
    zyrSetMouseFunc(nullptr);
    zyrSetMouseMoveFunc(nullptr);
    zyrSetMouseWheelFunc(nullptr);
    zyrSetUpdateMode(ZYR_UPDATE_EVENT);
    // The title is a UTF-16 string. A character outside ASCII is recorded as an escape with four
    // upper-case hexadecimal digits, so the record stays plain ASCII.
    zyrSetWindowTitle(u"Gears \u00e9");
    zyrSetWindowTitle(nullptr);
    EXPECT_EQ(zyrMainLoop(), 3);
    zyrExit(81);
    zyrRedisplay();
    zyrToggleFullscreen();
    zyrSetVSync(-2);
    const std::vector<std::string> expected = {
        "zyrSetInitFunc(set)",
        "zyrSetUpdateFunc(null)",
        "zyrSetResizeFunc(set)",
        "zyrSetKeyboardFunc(null)",
        "zyrSetMouseFunc(null)",
        "zyrSetMouseMoveFunc(null)",
        "zyrSetMouseWheelFunc(null)",
        "zyrSetUpdateMode(4096)",
        "zyrSetWindowTitle(Gears \\u00E9)",
        "zyrSetWindowTitle(null)",
        "zyrMainLoop()",
        "zyrExit(81)",
        "zyrRedisplay()",
        "zyrToggleFullscreen()",
        "zyrSetVSync(-2)",
    };
    // Comparing the whole list checks the order too, and that no call is recorded twice.
    EXPECT_EQ(zyrCalls(), expected);
    EXPECT_EQ(fakeZyr().init, someInit);
    EXPECT_EQ(fakeZyr().resize, someResize);
    EXPECT_EQ(fakeZyr().update, nullptr);
}

TEST(FakeTimer, SamplesFollowTheScriptThenSucceedAndTheMessagesAreTheRealOnes) {
    fakeTimer() = FakeTimer();
    fakeTimer().initResult = 0;
    fakeTimer().lastError = 1;
    // The script covers three calls. The fourth and fifth find no entry left and give 1, and they
    // are still counted, which makes five.
    fakeTimer().samples = {0, 1, 0};
    fakeTimer().now = 2.5;
    EXPECT_EQ(timerInit(), 0);
    EXPECT_EQ(timerLastError(), 1);
    const int results[] = {0, 1, 0, 1, 1};
    for (int expected : results) {
        EXPECT_EQ(timerSample(), expected);
    }
    EXPECT_EQ(fakeTimer().sampleCalls, 5);
    EXPECT_EQ(timerElapsed(), 2.5);
    EXPECT_STREQ(timerErrorMessage(1), "Cannot get clock frequency\n");
    EXPECT_EQ(timerErrorMessage(0), nullptr);
}

TEST(GlRecorder, EnumArgumentsReadByNameAndUnknownOnesInHexadecimal) {
    glRecorderReset();
    glEnable(GL_CULL_FACE);
    glEnable(0x1234);
    glBegin(GL_QUAD_STRIP);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The named bit is printed first and the rest follows as one hexadecimal number of at least
    // four digits.
    glClear(GL_DEPTH_BUFFER_BIT | 0x1);
    glClear(0);
    // These fractions are exact in binary, so their text is short and has no rounding digits.
    const GLfloat colour[4] = {0.5f, 0.25f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
    // The argument is evaluated before the call, so glGenLists is recorded ahead of glNewList. The
    // first name given after a reset is 1.
    glNewList(glGenLists(1), GL_COMPILE);
    glRotatef(2.0f, 0.0f, 0.0f, 1.0f);
    std::vector<std::string> texts;
    for (const GlCall& call : glCalls()) {
        texts.push_back(glCallText(call));
    }
    const std::vector<std::string> expected = {
        "glEnable(GL_CULL_FACE)",
        "glEnable(0x1234)",
        "glBegin(GL_QUAD_STRIP)",
        "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)",
        "glClear(GL_DEPTH_BUFFER_BIT | 0x0001)",
        "glClear(0x0000)",
        "glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 0.5, 0.25, 0, 1)",
        "glGenLists(1)",
        "glNewList(1, GL_COMPILE)",
        "glRotatef(2, 0, 0, 1)",
    };
    EXPECT_EQ(texts, expected);
}

} // namespace
