// Keyboard commands, pointer and wheel control and the button echo, against a fake window layer.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "input/input.h"
#include "tests/support/doubles.h"

namespace {

// Calls the key, pointer, wheel and button handlers directly and checks what they leave behind:
// the fields of the global appState, gathered by view(), and the calls the fake window layer
// records in zyrCalls(). Both are global, so the fixture resets them before each test, and the
// table tests that need a fresh state call SetUp again for each row. Most rows give the whole
// expected View, so a handler that also writes a field it should leave alone fails too.
const int kDown = 0x100, kUp = 0x101;
// Single bits of one flags argument, which the rows combine with |; shift, ctrl and alt are the
// modifiers, the other three the buttons.
const int kLeft = 0x01, kRight = 0x02, kShift = 0x04, kCtrl = 0x08, kMiddle = 0x10, kAlt = 0x80;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The expected values build on this state: a rotation of (20, 30, 0), position 0, the
        // meter off, vsync 1 and the last pointer at (0, 0).
        appState = initialAppState();
        zyrCalls().clear();
    }
};

// The fields the input handlers write, for comparing whole states.
struct View {
    float rotX, rotY, rotZ, posX, posY, posZ;
    int showFps, vsync, lastX, lastY;
    bool operator==(const View& o) const {
        // Floats are compared exactly, so a result that is one rounding step off fails.
        return rotX == o.rotX && rotY == o.rotY && rotZ == o.rotZ && posX == o.posX && posY == o.posY &&
               posZ == o.posZ && showFps == o.showFps && vsync == o.vsync && lastX == o.lastX && lastY == o.lastY;
    }
};

// googletest finds this operator when a comparison fails and prints the fields with it instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const View& v) {
    return out << "rot(" << v.rotX << ", " << v.rotY << ", " << v.rotZ << ") pos(" << v.posX << ", " << v.posY << ", "
               << v.posZ << ") fps " << v.showFps << " vsync " << v.vsync << " last(" << v.lastX << ", " << v.lastY
               << ")";
}

View view() {
    const AppState& s = appState;
    // The values are matched to View by position: keep this list and the fields in the same order,
    // since a swap of two floats would still compile.
    return {s.view.rotX, s.view.rotY,     s.view.rotZ,        s.view.posX,          s.view.posY,
            s.view.posZ, s.meter.showFps, s.input.vsyncValue, s.input.lastPointerX, s.input.lastPointerY};
}

TEST_F(InputTest, EachKeyAndItsEffect) {
    // The position is (1, 2, 3) rather than 0 so that the reset by 'H' can be seen.
    const View start = {20, 30, 0, 1, 2, 3, 0, 1, 0, 0};
    struct Case {
        int key;
        std::vector<std::string> calls;
        View after;
    };
    // 'A' takes showFps from 0 to -1 and 'V' takes vsync from 1 to -2, the values a bitwise NOT
    // gives. Letters count in upper case only, and 0x1020 must not be cut down to its low byte.
    const Case cases[] = {
        {27, {"zyrExit(27)"}, start},
        {'Q', {"zyrExit(81)"}, start},
        {'A', {}, {20, 30, 0, 1, 2, 3, -1, 1, 0, 0}},
        {'C', {"zyrSetUpdateMode(8192)"}, start},
        {'E', {"zyrSetUpdateMode(4096)"}, start},
        {'F', {"zyrToggleFullscreen()"}, start},
        {'H', {}, {20, 30, 0, 0, 0, 0, 0, 1, 0, 0}},
        {'V', {"zyrSetVSync(-2)"}, {20, 30, 0, 1, 2, 3, 0, -2, 0, 0}},
        {'X', {}, {20, 30, 5, 1, 2, 3, 0, 1, 0, 0}},
        {'Z', {}, {20, 30, -5, 1, 2, 3, 0, 1, 0, 0}},
        {0x10000 + 'X', {}, {20, 30, 5, 1, 2, 3, 0, 1, 0, 0}}, // only the low 16 bits count
        {'q', {}, start},
        {'x', {}, start},
        {'B', {}, start},
        {'1', {}, start},
        {0x1020, {}, start},
        {-1, {}, start},
    };
    // The commands act on each of these kinds, not on key down alone; releases have their own test
    // below.
    const int kinds[] = {kDown, 0x102, 0};
    for (const Case& c : cases) {
        for (int kind : kinds) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << " event " << kind);
            // Without a fresh state for each kind, the second 'A' would switch the meter back to
            // 0.
            SetUp();
            appState.view.posX = 1.0f;
            appState.view.posY = 2.0f;
            appState.view.posZ = 3.0f;
            onKey(c.key, kind);
            EXPECT_EQ(zyrCalls(), c.calls);
            EXPECT_EQ(view(), c.after);
        }
    }
}

TEST_F(InputTest, ReleasesDoNothing) {
    // Escape and the letters Q, A, C, E, F, H, V, X and Z, which are the command keys of the table
    // above.
    for (int key : {27, 81, 65, 67, 69, 70, 72, 86, 88, 90}) {
        appState.view.posX = 1.0f;
        View before = view();
        onKey(key, kUp);
        // The event kind is read from its low 16 bits too, so 0x10101 is still a release.
        onKey(key, 0x10000 + kUp);
        EXPECT_TRUE(zyrCalls().empty()) << key;
        EXPECT_EQ(view(), before) << key;
    }
}

TEST_F(InputTest, RepeatedKeysRepeatAndTogglesAlternate) {
    for (int i = 0; i < 3; i++) {
        onKey('X', kDown);
    }
    EXPECT_EQ(appState.view.rotZ, 15.0f);
    for (int i = 0; i < 4; i++) {
        onKey('V', kDown);
    }
    EXPECT_EQ(zyrCalls(),
              (std::vector<std::string>{"zyrSetVSync(-2)", "zyrSetVSync(1)", "zyrSetVSync(-2)", "zyrSetVSync(1)"}));
    onKey('A', kDown);
    EXPECT_EQ(appState.meter.showFps, -1);
    onKey('A', kDown);
    EXPECT_EQ(appState.meter.showFps, 0);
}

TEST_F(InputTest, HomeAfterPointerMovesKeepsTheOrientation) {
    onMouseMove(100, 100, 0);
    onMouseMove(110, 90, kAlt | kRight);
    onMouseMove(130, 90, kAlt | kMiddle);
    onMouseMove(140, 95, kAlt | kLeft);
    // Makes sure the zoom did move the view, as otherwise the reset below would prove nothing.
    ASSERT_NE(appState.view.posZ, 0.0f);
    View moved = view();
    onKey('H', kDown);
    EXPECT_EQ(view(), (View{moved.rotX, moved.rotY, moved.rotZ, 0, 0, 0, 0, 1, 140, 95}));
}

TEST_F(InputTest, PointerMovesWithEachModifierAndButton) {
    // From (100, 100) to (109, 73): dx = 9, dy = -27.
    struct Case {
        const char* what;
        int flags;
        View after;
        bool redisplay;
    };
    // A move where the single-precision steps 0.01f and 0.1f, taken in double, round to other
    // floats than 0.01 and 0.1 would.
    const float panX = 0.08999999612569809f, panY = 0.26999998092651367f, zoom = 1.8000000715255737f;
    // These guards keep the pan and zoom rows meaningful: with a move for which both steps round
    // to the same float, the rows would pass with either one.
    ASSERT_NE(panX, (float)(9 * 0.01));
    ASSERT_NE(panY, (float)(27 * 0.01));
    ASSERT_NE(zoom, (float)(36 * 0.5 * 0.1));
    // Turning adds a degree per pixel: 20 + 9 = 29 and 30 - 27 = 3. Panning negates dy, so -27
    // raises posY by 0.27, and the zoom takes (9 + 27) * 0.5 * 0.1 = 1.8. Alt alone changes no
    // angle or position but still asks for a redisplay.
    const Case cases[] = {
        {"no modifier", 0, {20, 30, 0, 0, 0, 0, 0, 1, 109, 73}, false},
        {"left alone", kLeft, {20, 30, 0, 0, 0, 0, 0, 1, 109, 73}, false},
        {"ctrl and shift with left", kCtrl | kShift | kLeft, {20, 30, 0, 0, 0, 0, 0, 1, 109, 73}, false},
        {"alt alone", kAlt, {20, 30, 0, 0, 0, 0, 0, 1, 109, 73}, true},
        {"alt left turns", kAlt | kLeft, {29, 3, 0, 0, 0, 0, 0, 1, 109, 73}, true},
        {"alt right pans", kAlt | kRight, {20, 30, 0, panX, panY, 0, 0, 1, 109, 73}, true},
        {"alt middle zooms", kAlt | kMiddle, {20, 30, 0, 0, 0, zoom, 0, 1, 109, 73}, true},
        {"left before right", kAlt | kLeft | kRight, {29, 3, 0, 0, 0, 0, 0, 1, 109, 73}, true},
        {"left before middle", kAlt | kLeft | kMiddle, {29, 3, 0, 0, 0, 0, 0, 1, 109, 73}, true},
        {"right before middle", kAlt | kRight | kMiddle, {20, 30, 0, panX, panY, 0, 0, 1, 109, 73}, true},
        {"only the low 8 flag bits", 0x100 | kLeft, {20, 30, 0, 0, 0, 0, 0, 1, 109, 73}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        onMouseMove(100, 100, c.flags); // seeds both coordinates: no jump
        EXPECT_EQ(appState.view.rotX, 20.0f);
        // With alt held, the seeding move may have asked for a redisplay of its own, which must
        // not count for the move under test.
        zyrCalls().clear();
        onMouseMove(109, 73, c.flags);
        EXPECT_EQ(view(), c.after);
        EXPECT_EQ(zyrCalls(), c.redisplay ? std::vector<std::string>{"zyrRedisplay()"} : std::vector<std::string>{});
    }
}

TEST_F(InputTest, PointerSeedsEachCoordinateOnItsOwnAndReadsSixteenBits) {
    onMouseMove(0, 50, kAlt | kLeft); // x stays unknown at 0
    onMouseMove(30, 60, kAlt | kLeft);
    EXPECT_EQ(appState.view.rotX, 20.0f) << "x was unseeded: dx is 0";
    // The first move seeded y at 50, so this one turns by 60 - 50 = 10, from 30 to 40, while x is
    // only being seeded at 30.
    EXPECT_EQ(appState.view.rotY, 40.0f);
    onMouseMove(40, 60, kAlt | kLeft);
    EXPECT_EQ(appState.view.rotX, 30.0f);

    SetUp();
    onMouseMove(0x10000 + 100, 0x20000 + 100, 0);
    EXPECT_EQ(appState.input.lastPointerX, 100);
    EXPECT_EQ(appState.input.lastPointerY, 100);
    onMouseMove(0xFFFF, 100, kAlt | kLeft); // -1 in 16 bits
    EXPECT_EQ(appState.input.lastPointerX, -1);
    // From 100 to -1 is a dx of -101.
    EXPECT_EQ(appState.view.rotX, 20.0f - 101.0f);
}

TEST_F(InputTest, WheelTurnsAboutTheAxesOfTheHeldModifiers) {
    struct Case {
        int amount;
        int flags;
        float rotX, rotY, rotZ;
    };
    // Each wheel unit turns by 10 degrees: ctrl about z, shift about y, alt about x, and held
    // together they all apply. An amount of -3 with all three gives 20 - 30, 30 - 30 and 0 - 30.
    // With no modifier nothing turns, yet a redisplay is still asked for.
    const Case cases[] = {
        {1, 0, 20, 30, 0},
        {1, kCtrl, 20, 30, 10},
        {-1, kCtrl, 20, 30, -10},
        {2, kShift, 20, 50, 0},
        {1, kAlt, 30, 30, 0},
        {-3, kCtrl | kShift | kAlt, -10, 0, -30},
        {1, kCtrl | kAlt, 30, 30, 10},
        {0xFFFF, kCtrl, 20, 30, -10}, // 16-bit -1
        {1, kLeft | kRight | kMiddle, 20, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " flags " << c.flags);
        SetUp();
        onMouseWheel(5, 6, c.amount, c.flags);
        EXPECT_EQ(view(), (View{c.rotX, c.rotY, c.rotZ, 0, 0, 0, 0, 1, 0, 0}));
        EXPECT_EQ(zyrCalls(), std::vector<std::string>{"zyrRedisplay()"});
    }
}

TEST_F(InputTest, ButtonEchoBytes) {
    struct Case {
        int event;
        int flags;
        const char* printed;
    };
    // The names come in a fixed order whatever the flags, each followed by a space. An event that
    // is neither down nor up, such as 0x102, prints no event line but still the other two.
    const Case cases[] = {
        {kDown, kCtrl | kLeft, "Event: mouse key down\nModifiers: ctrl \nButtons: left \n"},
        {kUp, kCtrl, "Event: mouse key up\nModifiers: ctrl \nButtons: \n"},
        {kDown, kAlt | kCtrl | kShift | kLeft | kRight | kMiddle,
         "Event: mouse key down\nModifiers: alt ctrl shift \nButtons: left right middle \n"},
        {0x102, kShift | kMiddle, "Modifiers: shift \nButtons: middle \n"},
        {kUp, 0, "Event: mouse key up\nModifiers: \nButtons: \n"},
        {0x10000 + kDown, 0x100 | kRight, "Event: mouse key down\nModifiers: \nButtons: right \n"},
    };
    for (const Case& c : cases) {
        View before = view();
        testing::internal::CaptureStdout();
        onMouseButton(1, 2, c.event, c.flags);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(view(), before);
        EXPECT_TRUE(zyrCalls().empty());
    }
}

} // namespace
