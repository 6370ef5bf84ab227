#include "probe_checks.h"

#include <stdio.h>

#include "zyr.h"

namespace {

std::string withoutCr(std::string line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

bool isUpdate(const std::string& line) { return line.compare(0, 7, "update ") == 0; }

Target x11TargetWaiting(int waitMs) {
    Target x11 = x11Target("", "");
    x11.waitMs = waitMs;
    return x11;
}

} // namespace

ProbeWindowTest::ProbeWindowTest(int waitMs) : TargetTest(x11TargetWaiting(waitMs)) {}

void ProbeWindowTest::TearDown() {
    if (probe.pid > 0) {
        waitChild(&probe, 1);
    }
    TargetTest::TearDown();
}

void ProbeWindowTest::spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    target().display.parkPointer();
    ASSERT_TRUE(spawnChild(&probe, target().command(target().probePath, args), environmentWith(env)));
}

void ProbeWindowTest::openWindow() {
    window = target().display.windowOf("^zyr probe$", waitMs);
    ASSERT_FALSE(window.empty()) << "no window; the probe is " << childState(&probe, 1000);
    // A compositor may give a new window the keyboard a while after it shows it.
    waitForKeyboard();
}

void ProbeWindowTest::start(const std::vector<std::string>& args) {
    spawn(args);
    ASSERT_NO_FATAL_FAILURE(openWindow());
    expectLine("init");
    expectLine("resize 640 480");
}

// A compositor places a 640 x 480 window anywhere, but on the tests' outputs always over the
// output's (512, 400); a window of its own has it at its (512, 400).
void ProbeWindowTest::findWindow() {
    const int x = 512, y = 400;
    target().display.pointerTo(window, x, y);
    input(to(x + 1, y)); // in the window, before the frame's origin is known
    std::string line;
    int seenX = -1, seenY = -1;
    ASSERT_TRUE(waitForLine(&probe, "move ", &line, waitMs));
    // The entry may come as a move of its own: the last move, once no more come, is at (x + 1, y).
    std::vector<std::string> others;
    for (bool moved = true; moved;) {
        others.clear();
        countUpdates(300, &others);
        moved = false;
        for (const std::string& other : others) {
            if (other.compare(0, 5, "move ") == 0) {
                line = other;
                moved = true;
            }
        }
    }
    ASSERT_EQ(sscanf(line.c_str(), "move %d %d", &seenX, &seenY), 2) << line;
    origin.x = x + 1 - seenX;
    origin.y = y - seenY;
}

std::string ProbeWindowTest::nextEvent() {
    std::string line;
    while (nextLine(&probe, &line, waitMs)) {
        if (!isUpdate(line)) {
            return withoutCr(line);
        }
    }
    return "(nothing within the time)";
}

int ProbeWindowTest::countUpdates(int ms, std::vector<std::string>* others) {
    int updates = 0;
    std::string line;
    long long deadline = nowMs() + ms;
    while (nowMs() < deadline && nextLine(&probe, &line, (int)(deadline - nowMs()))) {
        if (isUpdate(line)) {
            updates++;
        } else {
            others->push_back(withoutCr(line));
        }
    }
    return updates;
}

void ProbeWindowTest::waitForKeyboard() {
    const size_t mark = probe.consumed;
    const std::string shift = "key " + std::to_string(ZYR_KEY_LEFT_SHIFT) + " ";
    const std::string down = shift + std::to_string(ZYR_EVENT_DOWN), up = shift + std::to_string(ZYR_EVENT_UP);
    // With --places the probe also prints each of the presses' places.
    const std::string shiftPlace =
        "place " + std::to_string(ZYR_KEY_LEFT_SHIFT) + " " + std::to_string(ZYR_KEY_LEFT_SHIFT) + " ";
    bool pressed = false;
    for (long long deadline = nowMs() + waitMs; !pressed && nowMs() < deadline;) {
        input(key("shift"));
        std::string line;
        for (long long until = nowMs() + 500; !pressed && nowMs() < until;) {
            pressed = nextLine(&probe, &line, (int)(until - nowMs())) && withoutCr(line) == down;
        }
    }
    bool released = pressed && waitForLine(&probe, up, nullptr, waitMs);
    // The release's place follows its key line: wait for it too, so that it is left out below
    // rather than coming after.
    const std::string placeDown = shiftPlace + std::to_string(ZYR_EVENT_DOWN);
    if (released && probe.out.find(placeDown, mark) != std::string::npos) {
        released = waitForLine(&probe, shiftPlace + std::to_string(ZYR_EVENT_UP), nullptr, waitMs);
    }
    std::string kept = probe.out.substr(0, mark);
    size_t at = mark;
    for (size_t end = probe.out.find('\n', at); end != std::string::npos; end = probe.out.find('\n', at)) {
        const std::string line = probe.out.substr(at, end - at);
        if (withoutCr(line) != down && withoutCr(line) != up && withoutCr(line).rfind(shiftPlace, 0) != 0) {
            kept += line + "\n";
        }
        at = end + 1;
    }
    probe.out = kept + probe.out.substr(at);
    probe.consumed = mark;
    ASSERT_TRUE(pressed) << "the probe's window never got the keyboard";
    ASSERT_TRUE(released);
}

long ProbeWindowTest::cpuTicks() { return target().processorTicks(probe); }

void ProbeWindowTest::quit() {
    input(key("Escape"));
    expectLine("key 27 256");
    expectLine("end 0");
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

void ProbeWindowTest::checkPointerButtonAndWheelFlags() {
    struct Modifier {
        const char* key;
        int flag;
    };
    struct Button {
        int number;
        int flag;
    };
    const Modifier modifiers[] = {{nullptr, 0}, {"shift", ZYR_MOD_SHIFT}, {"ctrl", ZYR_MOD_CTRL}, {"alt", ZYR_MOD_ALT}};
    const Button buttons[] = {
        {1, ZYR_MOD_LEFT}, {2, ZYR_MOD_MIDDLE}, {3, ZYR_MOD_RIGHT}, {8, ZYR_MOD_BACK}, {9, ZYR_MOD_FORWARD}};
    // The browser keeps Chromium's Shift and wheel, which is a horizontal wheel, the vertical one.
    const bool shiftMakesItVertical = std::string(target().display.kind) == "browser-page";
    const std::string down = std::to_string(ZYR_EVENT_DOWN) + " ";
    const std::string up = std::to_string(ZYR_EVENT_UP) + " ";
    int x = 100;
    pointerTo(100, 50);
    expectLine("move 100 50 0");
    for (const Modifier& modifier : modifiers) {
        SCOPED_TRACE(modifier.key ? modifier.key : "no modifier");
        if (modifier.key) {
            input(keyDown(modifier.key));
            nextEvent(); // the modifier's own key event
        }
        for (const Button& button : buttons) {
            SCOPED_TRACE(button.number);
            std::string at = std::to_string(x) + " 50 ";
            input(buttonDown(button.number));
            expectLine("button " + at + down + std::to_string(button.flag | modifier.flag));
            x += 10;
            pointerTo(x, 50);
            expectLine("move " + std::to_string(x) + " 50 " + std::to_string(button.flag | modifier.flag));
            at = std::to_string(x) + " 50 ";
            input(buttonUp(button.number));
            expectLine("button " + at + up + std::to_string(modifier.flag));
        }
        std::string at = std::to_string(x) + " 50 ";
        input(wheelUp());
        expectLine("wheel " + at + "1 " + std::to_string(modifier.flag));
        input(wheelDown());
        expectLine("wheel " + at + "-1 " + std::to_string(modifier.flag));
        // Left is negative: the vertical wheel's up (a step left in the browser with Shift) positive.
        const bool vertical = shiftMakesItVertical && modifier.flag == ZYR_MOD_SHIFT;
        const std::string flag = std::to_string(modifier.flag);
        input(wheelLeft());
        expectLine(vertical ? "wheel " + at + "1 " + flag : "hwheel " + at + "-1 " + flag);
        input(wheelRight());
        expectLine(vertical ? "wheel " + at + "-1 " + flag : "hwheel " + at + "1 " + flag);
        if (modifier.key) {
            input(keyUp(modifier.key));
            nextEvent();
        }
    }
}
