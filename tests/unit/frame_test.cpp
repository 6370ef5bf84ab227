// The scene's handlers (frame.cpp): set-up, projection, the frame, its limit and the frame-rate
// meter, against the OpenGL recorder, a fake window layer and a fake timer.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <math.h>

#include "app/app_state.h"
#include "app/command_line.h"
#include "geometry/gear.h"
#include "render/frame.h"
#include "tests/support/doubles.h"

namespace {

// Keeps the recorded order, so two streams are equal just when the same calls were sent in the
// same sequence.
std::vector<std::string> texts(const std::vector<GlCall>& calls) {
    std::vector<std::string> lines;
    for (const GlCall& call : calls) {
        lines.push_back(glCallText(call));
    }
    return lines;
}

// The stream buildGear sends for one gear, as text.
std::vector<std::string> gearStream(const GearParams& gear) {
    // The reset discards what was recorded so far. A caller that still needs those calls must copy
    // them first.
    glRecorderReset();
    buildGear(gear);
    return texts(glCalls());
}

class FrameTest : public ::testing::Test {
  protected:
    // The handlers work on globals that outlive a test, so the state, both fakes and the recorder
    // are put back here. Tests that loop over independent cases call this again themselves, since
    // the framework runs it once per test.
    void SetUp() override {
        appState = initialAppState();
        fakeTimer() = FakeTimer();
        zyrCalls().clear();
        fakeZyr() = FakeZyr();
        glRecorderReset();
    }

    // Runs frames with the fake clock advanced by step seconds before each; returns what they printed.
    std::string runFrames(int frames, double step) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < frames; i++) {
            // The clock moves before the update, so the first frame already sees one step of
            // elapsed time. It is not put back between runs: a second call goes on from the time
            // the first one reached.
            fakeTimer().now += step;
            onUpdate();
        }
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(FrameTest, InitSetsTheLightAndStateAndCompilesEachGearWithItsMaterial) {
    onInit();
    // Taken as text now, because gearStream below resets the recorder.
    std::vector<std::string> calls = texts(glCalls());
    // The colours are floats widened to double and printed with 17 digits, so 0.8f reads
    // 0.80000001192092896 and not 0.8.
    const std::string red =
        "glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 0.80000001192092896, 0.10000000149011612, 0, 1)";
    const std::string green =
        "glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 0, 0.80000001192092896, 0.20000000298023224, 1)";
    const std::string blue =
        "glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 0.20000000298023224, 0.20000000298023224, 1, 1)";
    // The fields are inner radius, outer radius, width, number of teeth and tooth depth. The order
    // is the order of compilation, which also decides the list names 1, 2 and 3.
    const GearParams gears[] = {
        {1.0f, 4.0f, 1.0f, 20, 0.7f}, {0.5f, 2.0f, 2.0f, 10, 0.7f}, {1.3f, 2.0f, 0.5f, 10, 0.7f}};
    const std::string materials[] = {red, green, blue};

    std::vector<std::string> expected = {
        "glLightfv(GL_LIGHT0, GL_POSITION, 5, 5, 10, 0)",
        "glEnable(GL_CULL_FACE)",
        "glEnable(GL_LIGHTING)",
        "glEnable(GL_LIGHT0)",
        "glEnable(GL_DEPTH_TEST)",
    };
    for (int gear = 0; gear < 3; gear++) {
        // The gear's own calls come from running buildGear alone, so this test fixes where they
        // stand, between the material and glEndList, and leaves their content to the gear tests.
        std::vector<std::string> stream = gearStream(gears[gear]);
        expected.push_back("glGenLists(1)");
        expected.push_back("glNewList(" + std::to_string(gear + 1) + ", GL_COMPILE)");
        expected.push_back(materials[gear]);
        expected.insert(expected.end(), stream.begin(), stream.end());
        expected.push_back("glEndList()");
    }
    expected.push_back("glEnable(GL_NORMALIZE)");
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(appState.gears.lists[0], 1u);
    EXPECT_EQ(appState.gears.lists[1], 2u);
    EXPECT_EQ(appState.gears.lists[2], 3u);
}

TEST_F(FrameTest, InitPrintsATimerFailureOnceAndOnlyForKnownCodes) {
    // The code is what timerLastError will give. An empty text means that nothing at all may be
    // printed.
    struct Case {
        int initResult;
        int code;
        const char* printed;
    };
    const Case cases[] = {
        {1, 0, ""},
        {1, 3, ""}, // a code left from before does not matter when the start succeeds
        {0, 1, "Cannot get clock frequency\n"},
        {0, 2, "Cannot get start time\n"},
        {0, 3, "Cannot get stop time\n"},
        {0, 4, "No processor available to get start time\n"},
        {0, 5, "No processor available to get stop time\n"},
        {0, 6, "Cannot specify processor\n"},
        {0, 0, ""},
        {0, 7, ""},
        {0, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The cases share one fixture state, so the recorder is emptied for each. Otherwise the
        // glNewList count would grow from 3 to 6 and on.
        glRecorderReset();
        fakeTimer().initResult = c.initResult;
        fakeTimer().lastError = c.code;
        testing::internal::CaptureStdout();
        onInit();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(glCallsNamed("glNewList").size(), 3u) << "the gears are compiled in any case";
    }
}

TEST_F(FrameTest, ResizeFitsViewportAndFrustumWithTheAspectInSinglePrecision) {
    struct Case {
        int width, height;
        double h;
    };
    // The expected h is height divided by width: 480 / 640 = 0.75 and 900 / 300 = 3. For 1280 x
    // 1024 it is 0.8 rounded to a float and then widened, which differs from the double 0.8 in the
    // eighth decimal.
    const Case cases[] = {{640, 480, 0.75}, {800, 600, 0.75}, {1280, 1024, (double)0.8f}, {300, 900, 3.0}};
    for (const Case& c : cases) {
        glRecorderReset();
        onResize(c.width, c.height);
        std::ostringstream frustum;
        // With 17 digits a double is written without loss, so the text can tell 0.8f from 0.8. It
        // must match the precision that glCallText uses.
        frustum.precision(17);
        frustum << "glFrustum(-1, 1, " << -c.h << ", " << c.h << ", 5, 200)";
        const std::vector<std::string> expected = {
            "glViewport(0, 0, " + std::to_string(c.width) + ", " + std::to_string(c.height) + ")",
            "glMatrixMode(GL_PROJECTION)",
            "glLoadIdentity()",
            frustum.str(),
            "glMatrixMode(GL_MODELVIEW)",
            "glLoadIdentity()",
            "glTranslatef(0, 0, -40)",
        };
        EXPECT_EQ(texts(glCalls()), expected);
    }
}

TEST_F(FrameTest, OneFrameDrawsTheThreeGearsUnderTheViewTransform) {
    // The lists are numbered by hand because onInit does not run here. Three different numbers
    // show which gear is drawn at which place.
    appState.gears.lists[0] = 11;
    appState.gears.lists[1] = 12;
    appState.gears.lists[2] = 13;
    appState.view.posX = 0.5f;
    appState.view.posY = -0.25f;
    appState.view.posZ = 2.0f;
    appState.view.rotZ = 5.0f;
    // The frame turns the gears by 2 degrees before it draws, so the first gear is drawn at 42.
    // The other two angles fit -2 x 42 - 9 = -93 and -2 x 42 - 25 = -109: with half the teeth they
    // turn the other way at twice the speed. The view turns of 20 and 30 degrees come from
    // initialAppState.
    appState.gears.angle = 40.0f;
    onUpdate();
    const std::vector<std::string> expected = {
        "glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)",
        "glPushMatrix()",
        "glTranslatef(0.5, -0.25, 2)",
        "glRotatef(20, 1, 0, 0)",
        "glRotatef(30, 0, 1, 0)",
        "glRotatef(5, 0, 0, 1)",
        "glPushMatrix()",
        "glTranslatef(-3, -2, 0)",
        "glRotatef(42, 0, 0, 1)",
        "glCallList(11)",
        "glPopMatrix()",
        "glPushMatrix()",
        "glTranslatef(3.0999999046325684, -2, 0)",
        "glRotatef(-93, 0, 0, 1)",
        "glCallList(12)",
        "glPopMatrix()",
        "glPushMatrix()",
        "glTranslatef(-3.0999999046325684, 4.1999998092651367, 0)",
        "glRotatef(-109, 0, 0, 1)",
        "glCallList(13)",
        "glPopMatrix()",
        "glPopMatrix()",
    };
    EXPECT_EQ(texts(glCalls()), expected);
    // The count starts at 1, not 0, so one frame brings it to 2.
    EXPECT_EQ(appState.frames.count, 2u);
    EXPECT_EQ(appState.meter.framesSinceReport, 1);
    // A frame takes two samples: one before drawing, whose failure skips the frame, and one for
    // the meter.
    EXPECT_EQ(fakeTimer().sampleCalls, 2);
}

// The frame last drawn, drawn again for a screenshot: the same calls though the view changed
// since, and nothing turned, counted, timed or asked of the window layer.
TEST_F(FrameTest, RedrawGivesTheLastFramesCallsAndChangesNothing) {
    EXPECT_FALSE(frameRedraw(FrameOutcome{}));
    EXPECT_TRUE(glCalls().empty()) << "nothing for an update that drew no frame";
    appState.gears.lists[0] = 11;
    appState.gears.lists[1] = 12;
    appState.gears.lists[2] = 13;
    appState.view.rotZ = 5.0f;
    // As the count starts at 1, a limit of 3 is met by the second frame: the count goes from 1 to
    // 2, then from 2 to 3.
    appState.frames.limit = 3;
    onUpdate();
    // Drops the first frame's calls, so that the copy taken below holds the last frame alone.
    glRecorderReset();
    const FrameOutcome lastFrame = frameUpdate(); // the limit's last frame
    ASSERT_TRUE(lastFrame.drawn);
    EXPECT_TRUE(lastFrame.last);
    const std::vector<std::string> last = texts(glCalls());
    appState.view.rotZ += 5.0f; // X pressed in the event mode: no frame shows it yet
    appState.view.posX = 1.0f;
    // Copied after the view was changed, so the checks below compare with the state just before
    // the redraw. The redraw itself must work from what lastFrame carries, not from the live view.
    const AppState before = appState;
    const int samples = fakeTimer().sampleCalls;
    const size_t zyrCallCount = zyrCalls().size();
    glRecorderReset();
    EXPECT_TRUE(frameRedraw(lastFrame));
    EXPECT_EQ(texts(glCalls()), last);
    EXPECT_EQ(appState.gears.angle, before.gears.angle);
    EXPECT_EQ(appState.view.rotZ, before.view.rotZ);
    EXPECT_EQ(appState.frames.count, before.frames.count);
    EXPECT_EQ(appState.meter.framesSinceReport, before.meter.framesSinceReport);
    EXPECT_EQ(fakeTimer().sampleCalls, samples);
    EXPECT_EQ(zyrCalls().size(), zyrCallCount);
}

TEST_F(FrameTest, GearAngleStaysInOneTurnAndKeepsTurning) {
    appState.gears.angle = 356.0f;
    // A frame adds 2 degrees, and 360 is kept as 0: 356 gives 358, then 0, then 2.
    const float expected[] = {358.0f, 0.0f, 2.0f};
    for (float angle : expected) {
        onUpdate();
        EXPECT_EQ(appState.gears.angle, angle);
    }
    // Far past 2^24 frames a growing float would stand still; the kept angle still moves.
    appState.gears.angle = 16777216.0f;
    onUpdate();
    // The first result serves as the baseline and is not checked itself. What counts is that the
    // next frame still moves the angle by exactly 2.
    float before = appState.gears.angle;
    onUpdate();
    EXPECT_EQ(appState.gears.angle - before, 2.0f);
}

TEST_F(FrameTest, FrameLimitAsksForTheExitOnTheLastFrameWhichStillFinishes) {
    struct Case {
        const char* argument;
        int framesBeforeExit; // 0: no exit within the frames run
    };
    const Case cases[] = {{"2", 2}, {"5", 5}, {"1", 1}, {"0", 0}, {"-3", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // Puts the count back to 1 and empties the window layer's record, so a former case's exit
        // request is not taken for this one's.
        SetUp();
        const char* argv[] = {"velmo", c.argument};
        // The limit is the argument plus one, to go with a count that starts at 1: "2" gives 3,
        // met on the second frame. "0" gives 1, which the count has already left behind, and "-3"
        // gives -2, so neither ends the run.
        appState.frames.limit = frameLimitFromArgs(2, argv);
        int exitFrame = 0;
        for (int frame = 1; frame <= 8; frame++) {
            glRecorderReset();
            FrameOutcome outcome = frameUpdate();
            EXPECT_TRUE(outcome.drawn);
            EXPECT_EQ(outcome.last, frame == c.framesBeforeExit) << "frame " << frame << " says whether it is the last";
            // The record is not cleared between frames, so the request stays visible after the
            // frame that made it. Testing exitFrame for 0 keeps the first such frame.
            if (!zyrCalls().empty() && exitFrame == 0) {
                exitFrame = frame;
                EXPECT_EQ(zyrCalls(), std::vector<std::string>{"zyrExit(0)"});
                EXPECT_EQ(glCalls().back().name, "glPopMatrix") << "the frame is drawn to its end";
                // The clock stands still in this test, so no report resets the meter and its count
                // equals the frame number.
                EXPECT_EQ(appState.meter.framesSinceReport, frame) << "and still counted";
            }
        }
        EXPECT_EQ(exitFrame, c.framesBeforeExit);
    }
}

TEST_F(FrameTest, CountsNearTheirEdgesNeitherEndTheRunNorDropTheLastFrame) {
    // The count starts where 32 bits would wrap onto the no-limit values, and where 64 bits wrap.
    const uint64_t wrap32 = (uint64_t)1 << 32;
    struct Case {
        const char* argument; // null: no argument
        uint64_t startCount;
        int exitFrame; // 0: no exit within the frames run
    };
    // An exit is due when the count after a frame equals the limit. For "2147483647" the limit is
    // 2147483648, which needs more than 32 signed bits; from 2147483645 the count goes to ...46,
    // ...47 and ...48, so the third frame is the last.
    const Case cases[] = {
        {nullptr, wrap32 - 3, 0},       // 32 bits: the third frame's count 0 meets the limit 0
        {"0", wrap32 - 3, 0},           // 32 bits: the fourth frame's count 1 meets the limit 1
        {"-3", wrap32 - 4, 0},          // 32 bits: the limit -2 reads as 2^32 - 2
        {nullptr, UINT64_MAX - 2, 0},   // even 64 bits wrapping onto the limit
        {"2147483647", 2147483645u, 3}, // 2147483644 frames drawn: three more, the last included
        {"2147483646", 2147483645u, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.argument ? c.argument : "(none)") << " from " << c.startCount);
        SetUp();
        const char* argv[] = {"velmo", c.argument};
        appState.frames.limit = frameLimitFromArgs(c.argument ? 2 : 1, argv);
        appState.frames.count = c.startCount;
        int exitFrame = 0;
        for (int frame = 1; frame <= 6; frame++) {
            onUpdate();
            if (!zyrCalls().empty() && exitFrame == 0) {
                exitFrame = frame;
            }
        }
        EXPECT_EQ(exitFrame, c.exitFrame);
        EXPECT_EQ(zyrCalls().size(), c.exitFrame ? 1u : 0u) << "one exit request at most";
        // The sum wraps just as the count does, since both are unsigned 64-bit: from UINT64_MAX -
        // 2, six frames lead to 3.
        EXPECT_EQ(appState.frames.count, c.startCount + 6) << "the count goes on";
    }
}

TEST_F(FrameTest, FailedSamplesSkipTheFrameOrOnlyTheMeter) {
    // The first sample of the frame fails. The clock has moved to 0.5, so a meter that counted the
    // frame anyway would show in the sums below.
    fakeTimer().samples = {0};
    fakeTimer().now = 0.5;
    EXPECT_FALSE(frameUpdate().drawn);
    EXPECT_TRUE(glCalls().empty());
    EXPECT_EQ(appState.frames.count, 1u);
    EXPECT_EQ(appState.meter.framesSinceReport, 0);
    EXPECT_EQ(appState.gears.angle, 0.0f);
    EXPECT_EQ(appState.meter.secondsAccum, 0.0);

    fakeTimer().samples = {1, 0};
    // The fake keeps its place in the script. Without going back to the start, the new script
    // would be entered past its first result and the frame would be skipped again.
    fakeTimer().nextSample = 0;
    EXPECT_TRUE(frameUpdate().drawn) << "drawn, though not metered";
    EXPECT_FALSE(glCalls().empty());
    EXPECT_EQ(appState.frames.count, 2u);
    EXPECT_EQ(appState.meter.secondsAccum, 0.0) << "the second sample failed: no accounting";
    EXPECT_EQ(appState.meter.lastElapsed, 0.0);
}

TEST_F(FrameTest, MeterReportsOnTheFrameAfterTheSumPassesOneSecond) {
    // The value -1 switches the printing on; the initial state has it off.
    appState.meter.showFps = -1;
    // 0.3 s a frame: the sums are 0.3, 0.6, 0.9, 1.2; the fifth frame reports five frames.
    EXPECT_EQ(runFrames(4, 0.3), "");
    // The number printed is the count of frames since the last report, this one included. It is
    // not divided by the 1.2 seconds they took.
    EXPECT_EQ(runFrames(1, 0.3), "Frames per second: 5\n");
    EXPECT_EQ(appState.meter.framesSinceReport, 0);
    EXPECT_EQ(appState.meter.secondsAccum, 0.0);
    EXPECT_DOUBLE_EQ(appState.meter.lastElapsed, 1.2) << "the reset does not move lastElapsed";
    // The reporting frame's time is counted into the next second.
    runFrames(1, 0.3);
    // The fifth frame came at 1.5 but lastElapsed stayed at 1.2, so the sixth, at 1.8, adds 0.6 to
    // the emptied sum.
    EXPECT_NEAR(appState.meter.secondsAccum, 0.6, 1e-12);
}

TEST_F(FrameTest, MeterDoesNotReportAtExactlyOneSecond) {
    appState.meter.showFps = -1;
    // Steps of 0.5 and 0.25 are exact in binary, so the sum is exactly 1.0 and the comparison at
    // the limit is really tested.
    EXPECT_EQ(runFrames(2, 0.5), "");
    EXPECT_EQ(appState.meter.secondsAccum, 1.0);
    EXPECT_EQ(runFrames(1, 0.25), "") << "1.0 is not greater than 1.0: accumulated once more";
    // The third frame raised the sum to 1.25. The fourth finds it above 1.0 and reports, itself
    // included.
    EXPECT_EQ(runFrames(1, 0.25), "Frames per second: 4\n");
}

TEST_F(FrameTest, MeterOffPrintsNothingButStillResets) {
    EXPECT_EQ(runFrames(5, 0.3), "");
    EXPECT_EQ(appState.meter.framesSinceReport, 0);
    EXPECT_EQ(appState.meter.secondsAccum, 0.0);
    appState.meter.showFps = -1; // switched on: the next report shows
    // The silent report's frame was counted into this second, so it comes a frame sooner.
    EXPECT_EQ(runFrames(4, 0.3), "Frames per second: 4\n");
}

TEST_F(FrameTest, MeterCountsAndPrintsFramesPastThirtyTwoBits) {
    appState.meter.showFps = -1;
    appState.meter.framesSinceReport = INT32_MAX;
    appState.meter.secondsAccum = NAN; // never reports, so the count only grows
    runFrames(1, 0.3);
    EXPECT_EQ(appState.meter.framesSinceReport, (int64_t)INT32_MAX + 1);
    // Puts a usable sum above one second in place of the NaN. The next frame raises the count from
    // 2147483648 to 2147483649 and reports it.
    appState.meter.secondsAccum = 1.5;
    EXPECT_EQ(runFrames(1, 0.3), "Frames per second: 2147483649\n");
}

TEST_F(FrameTest, MeterNeverReportsOnceTheSumIsNotANumber) {
    appState.meter.showFps = -1;
    // Adding a step to NaN leaves NaN, so the clock stays that way for the whole run. The sum
    // takes it over on the first frame, and as a comparison with NaN is false, the count goes on
    // without a reset.
    fakeTimer().now = NAN; // what a zero frequency gives
    EXPECT_EQ(runFrames(50, 0.3), "");
    EXPECT_TRUE(std::isnan(appState.meter.secondsAccum));
    EXPECT_EQ(appState.meter.framesSinceReport, 50);
}

} // namespace
