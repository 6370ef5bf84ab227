// zyr's Wayland open, cut at each of its steps: a proxy between the probe and weston passes the
// first n messages of the connection and then stops passing anything (a stopped compositor) or
// closes both ends (a killed one), for every n through the open and a few past it. Whether the
// open was done is what the probe printed ("init"). Before it, the run ends within zyr's bound
// (5 s) with status 1 and zyr's one line, or with DISPLAY set falls back to X11 without a word;
// after it, a stopped compositor makes the run wait and a closed one ends it with zyr's line.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "support/process.h"
#include "tests/support/wayland_cut_proxy.h"
#include "support/weston.h"

namespace {

const int kOpenBoundMs = 5000; // zyr's bound for the answers of an open
const int kSlackMs = 5000;     // a loaded machine, a sanitizer build: starting takes that much more

class WaylandStart : public ::testing::Test {
  protected:
    Weston weston;
    std::string display; // the X server weston runs in, for the fallback

    void SetUp() override {
        if (!westonInstalled()) {
            GTEST_SKIP() << "weston is not installed";
        }
        std::string why;
        ASSERT_TRUE(startWeston(&weston, nullptr, &why)) << why;
        display = getenv("DISPLAY");
    }
    void TearDown() override { stopWeston(&weston); }

    std::vector<std::string> environment(const std::string& socket, bool withDisplay) const {
        return {"XDG_SESSION_TYPE", "ZYR_PLATFORM", "WAYLAND_DISPLAY=" + socket, "XDG_RUNTIME_DIR=" + weston.runtimeDir,
                withDisplay ? "DISPLAY=" + display : "DISPLAY"};
    }
    std::string upstream() const { return weston.runtimeDir + "/" + weston.socket; }
    void runCuts(Cut cut, int displayEvery, int atOnce);
};

bool printedInit(const Child& child) { return child.out.rfind("init\n", 0) == 0; }

int linesOf(const std::string& text) { return (int)std::count(text.begin(), text.end(), '\n'); }

struct CutRun {
    Cut cut = Cut::kNever;
    int messages = 0;
    bool withDisplay = false;
    CutProxy proxy;
    Child probe;
    long long startedMs = 0;
};

const char* cutName(Cut cut) { return cut == Cut::kStop ? "stopped" : cut == Cut::kClose ? "closed" : "never cut"; }

// What a run must have ended in, given how far it got; "" when it did.
std::string judge(CutRun* run, int status, long long tookMs) {
    const Child& probe = run->probe;
    std::ostringstream seen;
    seen << "status " << status << " after " << tookMs << " ms, stdout \"" << probe.out.substr(0, 200)
         << "\", stderr \"" << probe.err.substr(0, 2000) << "\"";
    const bool oneZyrLine =
        linesOf(probe.err) == 1 && probe.err.rfind("zyr: ", 0) == 0 && probe.err.find("Success") == std::string::npos;
    const bool lostLine = oneZyrLine && probe.err.rfind("zyr: lost the connection to the Wayland compositor: ", 0) == 0;
    if (status == -1) { // still running at the bound, and killed
        if (run->cut == Cut::kStop && printedInit(probe) && probe.err.empty()) {
            return ""; // a stopped compositor, once the window is open: the run waits for it
        }
        return "still running past the open's bound: " + seen.str();
    }
    if (status == 0 && probe.err.empty()) {
        return ""; // done before the cut mattered, or fallen back to X11 without a word
    }
    if (status == 1 && lostLine && printedInit(probe)) {
        return ""; // the window was open, and the connection went
    }
    if (status == 1 && oneZyrLine && !run->withDisplay && !printedInit(probe)) {
        return ""; // the open failed: zyr's one line
    }
    return "not how its phase ends: " + seen.str();
}

// How many messages an open takes: those passed by the time the probe reports its init.
int messagesOfAnOpen(const std::vector<std::string>& env, const std::string& upstream, const std::string& runtimeDir) {
    CutProxy proxy;
    std::string why;
    EXPECT_TRUE(startCutProxy(&proxy, runtimeDir, "zyr-count", upstream, Cut::kNever, 0, &why)) << why;
    Child probe;
    std::vector<std::string> counted = env;
    counted.push_back("WAYLAND_DISPLAY=zyr-count");
    EXPECT_TRUE(spawnChild(&probe, {ZYR_PROBE_PATH, "--exit-after", "3"}, counted));
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "init", &line, kOpenBoundMs + kSlackMs)) << probe.err;
    const int messages = cutProxyPassed(proxy);
    EXPECT_EQ(waitChild(&probe, kOpenBoundMs + kSlackMs), 0) << probe.err;
    stopCutProxy(&proxy, runtimeDir);
    return messages;
}

// Runs the probe cut after each n of 0 to a few past the open's messages, without DISPLAY, and
// with it for every displayEvery-th n; atOnce side by side.
void WaylandStart::runCuts(Cut cut, int displayEvery, int atOnce) {
    const int openMessages = messagesOfAnOpen(environment("", false), upstream(), weston.runtimeDir);
    ASSERT_GT(openMessages, 10) << "an open passes more messages than that";
    std::vector<CutRun> runs;
    for (int messages = 0; messages <= openMessages + 4; messages++) {
        for (bool withDisplay : {false, true}) {
            if (!withDisplay || messages % displayEvery == 0) {
                CutRun run;
                run.cut = cut;
                run.messages = messages;
                run.withDisplay = withDisplay;
                runs.push_back(run);
            }
        }
    }
    int firstOpened = -1; // the first n whose open was done
    for (size_t first = 0; first < runs.size(); first += (size_t)atOnce) {
        const size_t end = std::min(runs.size(), first + (size_t)atOnce);
        for (size_t i = first; i < end; i++) {
            CutRun& run = runs[i];
            const std::string socket = "zyr-cut-" + std::to_string(i);
            std::string why;
            ASSERT_TRUE(startCutProxy(&run.proxy, weston.runtimeDir, socket, upstream(), cut, run.messages, &why))
                << why;
            run.startedMs = nowMs();
            ASSERT_TRUE(
                spawnChild(&run.probe, {ZYR_PROBE_PATH, "--exit-after", "3"}, environment(socket, run.withDisplay)));
        }
        for (size_t i = first; i < end; i++) {
            CutRun& run = runs[i];
            SCOPED_TRACE(testing::Message() << cutName(cut) << " after " << run.messages << " of " << openMessages
                                            << " messages, " << (run.withDisplay ? "with" : "without") << " DISPLAY");
            const long long left = run.startedMs + kOpenBoundMs + kSlackMs - nowMs();
            const int status = waitChild(&run.probe, (int)std::max(left, 1LL));
            EXPECT_EQ(judge(&run, status, nowMs() - run.startedMs), "");
            stopCutProxy(&run.proxy, weston.runtimeDir);
            if (!run.withDisplay && printedInit(run.probe) && firstOpened < 0) {
                firstOpened = run.messages;
            }
        }
    }
    std::cout << "An open took " << openMessages << " messages; the first " << cutName(cut)
              << " run whose open was done was cut after " << firstOpened << "\n";
}

TEST_F(WaylandStart, EveryStepOfTheOpenClosedEndsAsItsPhaseMust) { runCuts(Cut::kClose, 1, 4); }

// A stopped compositor holds each run before the open is done for the whole bound: these wait
// side by side, and with DISPLAY every eighth step is enough to see the fallback.
TEST_F(WaylandStart, EveryStepOfTheOpenStoppedEndsAsItsPhaseMust) { runCuts(Cut::kStop, 8, 32); }

// Under a low limit of descriptors each step of the open that runs out says so, wherever it runs
// out (the event loop's descriptors, EGL's driver, libwayland's requests), rather than the
// cause a later call left in errno; with a few more the window opens.
TEST_F(WaylandStart, ALowLimitOfDescriptorsIsTheCauseGiven) {
    int refused = 0;
    for (int limit = 5; limit <= 12; limit++) {
        SCOPED_TRACE(testing::Message() << "ulimit -n " << limit);
        Child velmo;
        ASSERT_TRUE(spawnChild(&velmo,
                               {"/bin/sh", "-c", "ulimit -n " + std::to_string(limit) + " && exec " VELMO_PATH " 3"},
                               environment(weston.socket, false)));
        const int status = waitChild(&velmo, kOpenBoundMs + kSlackMs);
        if (status == 0) {
            continue; // enough to open
        }
        EXPECT_EQ(status, 1) << velmo.err;
        refused++;
        // Mesa may print a warning of its own first; zyr's line is the last.
        const size_t last = velmo.err.rfind("zyr: ");
        ASSERT_NE(last, std::string::npos) << velmo.err;
        EXPECT_EQ(linesOf(velmo.err.substr(last)), 1) << velmo.err;
        EXPECT_NE(velmo.err.find("Too many open files", last), std::string::npos) << velmo.err;
    }
    EXPECT_GT(refused, 0) << "velmo opened with 5 descriptors";
}

// A smoke test of the same by the clock: weston killed a few milliseconds into velmo's start, at
// whatever step that is on this machine, ends velmo with status 1 and zyr's one line.
TEST_F(WaylandStart, WestonKilledEarlyEndsVelmoWithOneLine) {
    for (int delayMs : {15, 35}) {
        SCOPED_TRACE(testing::Message() << "killed after " << delayMs << " ms");
        stopWeston(&weston);
        std::string why;
        ASSERT_TRUE(startWeston(&weston, nullptr, &why)) << why;
        Child velmo;
        ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "5"}, environment(weston.socket, false)));
        usleep((useconds_t)delayMs * 1000);
        killCompositor(&weston);
        EXPECT_EQ(waitChild(&velmo, kOpenBoundMs + kSlackMs), 1) << velmo.err;
        EXPECT_EQ(linesOf(velmo.err), 1) << velmo.err;
        EXPECT_EQ(velmo.err.rfind("zyr: ", 0), 0u) << velmo.err;
        EXPECT_EQ(velmo.err.find("Success"), std::string::npos) << velmo.err;
    }
}

} // namespace
