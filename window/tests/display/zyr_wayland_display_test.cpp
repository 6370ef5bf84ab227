// zyr's Wayland platform on a private weston nested in a private Xvfb, with real input (the probe
// on the Wayland target, support/target.h): what only Wayland shows of the loop. The scenarios every
// target runs are the project's around zyr; velmo's own Wayland tests are beside them.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/probe_checks.h"
#include "support/process.h"
#include "support/target.h"
#include "support/weston.h"

#ifndef ZYR_PROBE_PATH
#error "ZYR_PROBE_PATH must name the probe program"
#endif

namespace {

class WaylandProbe : public ProbeEndToEnd {
  protected:
    // The last size the probe reports before it reports none for a while (current when none came).
    std::string settledSize(std::string current) {
        const long long deadline = nowMs() + waitMs;
        long long quietSince = nowMs();
        while (nowMs() < deadline && nowMs() - quietSince < 1500) {
            std::vector<std::string> others;
            countUpdates(250, &others);
            for (const std::string& line : others) {
                if (line.compare(0, 7, "resize ") == 0) {
                    current = line;
                    quietSince = nowMs();
                }
            }
        }
        return current;
    }

    // Updates a second with vertical sync set to interval (the probe's digit keys), once the
    // setting has taken.
    double updateRate(int interval) {
        std::vector<std::string> others;
        xdotool("key " + std::to_string(interval));
        countUpdates(300, &others);
        const int ms = 2000;
        return countUpdates(ms, &others) * 1000.0 / ms;
    }
};

INSTANTIATE_TEST_SUITE_P(On, WaylandProbe, ::testing::Values(waylandTarget("", ZYR_PROBE_PATH)), targetName);

// The frame callbacks asked for in WAYLAND_DEBUG's lines from the first line holding `from` to
// the first holding `to` (or the end), and how many of them were answered with done. A callback's
// id is reused only once it is done.
struct Callbacks {
    int asked = 0;
    int done = 0;
};

Callbacks frameCallbacksBetween(const std::string& debug, const std::string& from, const std::string& to) {
    Callbacks callbacks;
    size_t start = debug.find(from);
    if (start == std::string::npos) {
        return callbacks;
    }
    size_t end = debug.find(to, start);
    std::set<std::string> pending;
    const std::regex asked("wl_surface@[0-9]+\\.frame\\(new id (wl_callback@[0-9]+)\\)");
    const std::regex done("\\] (wl_callback@[0-9]+)\\.done\\(");
    std::istringstream lines(debug.substr(start, end == std::string::npos ? std::string::npos : end - start));
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, match, asked)) {
            callbacks.asked++;
            pending.insert(match[1]);
        } else if (std::regex_search(line, match, done) && pending.erase(match[1]) == 1) {
            callbacks.done++;
        }
    }
    return callbacks;
}

// The probe's lines of one kind ("focus ", "visible ") among lines.
std::vector<std::string> linesOf(const std::string& kind, const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.compare(0, kind.size(), kind) == 0) {
            kept.push_back(line);
        }
    }
    return kept;
}

// Each line of a kind tells a change: none says what the one before it said. The last one
// tells where it ended.
void expectChangesEndingIn(const std::vector<std::string>& told, const std::string& last) {
    for (size_t i = 1; i < told.size(); i++) {
        EXPECT_NE(told[i], told[i - 1]) << "told twice in a row";
    }
    ASSERT_FALSE(told.empty()) << "nothing told; expected " << last;
    EXPECT_EQ(told.back(), last);
}

// weston sends a minimised surface no frame callbacks (and no keys): the surface then counts as
// hidden, and the loop updates nothing and sleeps, asking for no more callbacks than the one that
// waits; the program is told the window is hidden, and that the keyboard left it. Once weston's
// switcher (Super+Tab) brings the window back, that callback comes, the updates resume, the
// program is told of both again, and Escape ends the run.
TEST_P(WaylandProbe, AMinimisedWindowGetsNoUpdatesUntilItIsBack) {
    spawn({"--window-state"}, {"WAYLAND_DEBUG=1"});
    openWindow();
    expectLine("init");
    expectLine("resize 640 480");
    expectLine("focus 1");
    ASSERT_NO_FATAL_FAILURE(findWindow());
    // On the screen, weston answers the frame callbacks (a loaded machine may answer late).
    std::vector<std::string> others;
    long long deadline = nowMs() + waitMs;
    while (frameCallbacksBetween(probe.err, ".set_app_id(", "no such line").done < 3 && nowMs() < deadline) {
        countUpdates(100, &others);
    }
    ASSERT_GE(frameCallbacksBetween(probe.err, ".set_app_id(", "no such line").done, 3);
    ASSERT_TRUE(others.empty()) << others[0];
    const int minimiseX = 559, buttonY = -12; // libdecor's button, as in the velmo test of it
    target().display.pointerTo(window, origin.x + minimiseX, origin.y + buttonY);
    xdotool("click 1");
    countUpdates(300, &others); // the frames before the compositor's answer, and 100 ms more
    const long ticksBefore = cpuTicks();
    EXPECT_EQ(countUpdates(1500, &others), 0) << "updates while minimised";
    EXPECT_LE(cpuTicks() - ticksBefore, kMostTicksWhileHidden) << "processor time while minimised, in ticks";
    pump(&probe, 0);
    const Callbacks minimised = frameCallbacksBetween(probe.err, ".set_minimized()", "no such line");
    EXPECT_LE(minimised.asked, 3) << "callbacks asked for while minimised: the loop went on";
    EXPECT_EQ(minimised.done, 0) << "weston answered frame callbacks of the minimised window";
    // weston may give the keyboard back for a moment before the minimised window lets it go.
    EXPECT_EQ(linesOf("visible ", others), std::vector<std::string>{"visible 0"}) << "minimised";
    expectChangesEndingIn(linesOf("focus ", others), "focus 0");
    others.clear();
    xdotool("key super+Tab");
    EXPECT_GE(countUpdates(2000, &others), 1) << "no updates once the window is back";
    EXPECT_EQ(linesOf("visible ", others), std::vector<std::string>{"visible 1"}) << "back";
    expectChangesEndingIn(linesOf("focus ", others), "focus 1");
    xdotool("key Escape");
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "end 0", &line, waitMs));
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

// weston drops an unset_fullscreen sent before it has answered the set_fullscreen before it: F
// pressed quickly must toggle every time all the same. Each row's presses start from the state
// the row before left; an odd number ends in full screen (the output's 1024 x 768).
TEST_P(WaylandProbe, QuickFullScreenPressesEachToggle) {
    struct Case {
        int presses;
        bool fullScreenAfter;
    };
    const Case cases[] = {{2, false}, {9, true}, {40, true}, {41, false}, {301, true}};
    ASSERT_NO_FATAL_FAILURE(start());
    std::string size = "resize 640 480";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.presses << " presses");
        std::string keys = "key --delay 0";
        for (int press = 0; press < c.presses; press++) {
            keys += " f";
        }
        xdotool(keys);
        size = settledSize(size);
        EXPECT_EQ(size, c.fullScreenAfter ? "resize 1024 768" : "resize 640 480");
    }
    quit();
}

// zyr paces the frames on Wayland itself, so vertical sync shows: at 2 every other one of weston's
// frame callbacks, about half the updates of 1; off, many more than at 1. A busy moment spoils a
// round, never all three.
TEST_P(WaylandProbe, VerticalSyncNSwapsOnEveryNthFrameCallback) {
    ASSERT_NO_FATAL_FAILURE(start());
    std::string rounds;
    bool kept = false;
    for (int round = 0; round < 3 && !kept; round++) {
        const double one = updateRate(1), two = updateRate(2), off = updateRate(0);
        kept = one > 0.0 && two / one > 0.35 && two / one < 0.65 && off > 2.0 * one;
        rounds +=
            "\n  sync 1: " + std::to_string(one) + ", sync 2: " + std::to_string(two) + ", off: " + std::to_string(off);
    }
    EXPECT_TRUE(kept) << "updates a second:" << rounds;
    quit();
}

// Two outputs side by side, of scale 1 and 2. Before the surface is on either, its first buffer
// has the highest scale announced (1280 x 960); weston shows it on the first, of scale 1, and the
// drawable becomes 640 x 480. Dragged (Super and the left button, weston's move) onto the second,
// its drawable becomes 1280 x 960 again and, in the event mode, it is drawn anew at that size.
TEST_P(WaylandProbe, MovedToAnOutputOfAnotherScaleTheWindowIsDrawnAtTheNewSize) {
    ASSERT_NO_FATAL_FAILURE(restartScaledWeston({1, 2}));
    const Weston& weston = *testWeston();
    spawn({"--event"});
    ASSERT_NO_FATAL_FAILURE(openWindow());
    expectLine("init");
    expectLine("resize 1280 960");
    std::string line;
    ASSERT_TRUE(waitForLine(&probe, "resize ", &line, waitMs));
    EXPECT_EQ(line, "resize 640 480") << "on the output of scale 1";
    westonPointerTo(weston, 512, 400); // the window covers it, wherever weston put it
    xdotool("keydown super mousedown 1");
    for (int x = 600; x <= 1900; x += 100) {
        xdotool("mousemove " + std::to_string(x) + " 400"); // on the X screen, past the first output
    }
    xdotool("mouseup 1 keyup super");
    ASSERT_TRUE(waitForLine(&probe, "resize ", &line, waitMs));
    EXPECT_EQ(line, "resize 1280 960");
    EXPECT_TRUE(waitForLine(&probe, "update ", &line, waitMs)) << "the window was not drawn at its new size";
    xdotool("key Escape"); // after the lines of the drag's motion and of Super
    EXPECT_TRUE(waitForLine(&probe, "end 0", &line, waitMs));
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

} // namespace
