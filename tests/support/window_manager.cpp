/*
 * Runs openbox on the X server the tests use and checks how a probe program's window behaves under
 * it: focus, minimising, full screen, size and closing. The checks act through xdotool and wmctrl,
 * then compare the lines the probe prints with what xprop and xwininfo report. startWindowManager
 * comes first, and openManagedWindow must fill window before the checks on the probe use it. Those
 * checks share the probe's one stream of lines, so what one has read the next does not see.
 */
#include "window_manager.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <ostream>
#include <sstream>

#include "zyr.h"

namespace {

std::string pathOf(const char* tool) {
    std::string path = runShell(std::string("command -v ") + tool + " 2>/dev/null");
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) {
        path.pop_back();
    }
    return path;
}

bool isResize(const std::string& line) { return line.compare(0, 7, "resize ") == 0; }

// The probe's focus and visibility lines among lines (--window-state), without a console's CR.
std::vector<std::string> windowStateLines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.compare(0, 6, "focus ") == 0 || line.compare(0, 8, "visible ") == 0) {
            kept.push_back(line.substr(0, line.find('\r')));
        }
    }
    return kept;
}

// The placement reaches expected within 5 s: a manager may move the frame after the resize.
bool placementBecomes(const std::string& window, const Placement& expected, Placement* seen) {
    for (int attempt = 0; attempt < 50; attempt++) {
        *seen = placementOf(window);
        if (*seen == expected) {
            return true;
        }
        usleep(100 * 1000);
    }
    return false;
}

// Whether the manager's full-screen state of the window becomes wanted within 5 s.
bool managerFullScreenBecomes(const std::string& window, bool wanted) {
    for (int attempt = 0; attempt < 50; attempt++) {
        std::string state = runShell("xprop -id " + window + " _NET_WM_STATE 2>/dev/null");
        if ((state.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos) == wanted) {
            return true;
        }
        usleep(100 * 1000);
    }
    return false;
}

std::string buttonLine(int x, int y, int event, int flags) {
    return "button " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(event) + " " +
           std::to_string(flags);
}

} // namespace

bool haveWindowManagerTools(std::string* missing) {
    for (const char* tool : {"openbox", "wmctrl", "xlogo", "xwininfo", "xprop"}) {
        if (pathOf(tool).empty()) {
            *missing = tool;
            return false;
        }
    }
    return true;
}

// Gives up after about 10 s, 200 tries 50 ms apart. On failure the reason is in failure, while
// home and pid may already be set, so stopWindowManager is what clears them away.
bool startWindowManager(WindowManager* manager) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/velmo-openbox-XXXXXX";
    // mkdtemp writes the folder's real name over the six X's, so pattern is the path from here on.
    if (mkdtemp(&pattern[0]) == nullptr) {
        manager->failure = "no folder " + pattern;
        return false;
    }
    manager->home = pattern;
    // A server with no client resets when the last one leaves, and one starting then is turned
    // away: this connection keeps it up until openbox holds one of its own.
    Display* keepUp = XOpenDisplay(nullptr);
    if (keepUp == nullptr) {
        manager->failure = "no connection to the X server";
        return false;
    }
    // openbox gets the new, empty folder as its HOME. With its output sent to /dev/null, the shell
    // prints only the pid; atoi makes 0 of an empty answer, which skips the wait below.
    std::string pid = runShell("HOME='" + manager->home + "' openbox >/dev/null 2>&1 & echo $!");
    manager->pid = atoi(pid.c_str());
    // wmctrl answers once the manager has announced itself on the root window.
    bool started = false;
    for (int attempt = 0; manager->pid > 0 && attempt < 200 && !started; attempt++) {
        int status = -1;
        runShell("wmctrl -m >/dev/null 2>&1", &status);
        started = status == 0;
        if (!started) {
            usleep(50 * 1000);
        }
    }
    XCloseDisplay(keepUp);
    if (!started) {
        manager->failure = manager->pid > 0 ? "openbox did not announce itself within 10 s" : "openbox did not start";
    }
    return started;
}

void stopWindowManager(WindowManager* manager) {
    // A pid of 0 must not reach kill, where it means the caller's own process group. The wait
    // lasts up to about 2 s, 100 times 20 ms, so that the process is normally gone before its home
    // is deleted.
    if (manager->pid > 0) {
        kill(manager->pid, SIGTERM);
        // Started from a shell that has ended, it is not this process's child: wait until it is gone.
        for (int attempt = 0; attempt < 100 && kill(manager->pid, 0) == 0; attempt++) {
            usleep(20 * 1000);
        }
    }
    if (!manager->home.empty()) {
        runShell("rm -rf '" + manager->home + "'");
    }
    *manager = WindowManager();
}

// window holds the id in decimal and wmctrl lists it in hexadecimal, so both are compared as
// numbers: 2097165 matches a line that starts with 0x0020000d. strtoul stops at the space after
// the id. The 200 tries 50 ms apart make about 10 s.
bool waitUntilManaged(const std::string& window) {
    const unsigned long id = strtoul(window.c_str(), nullptr, 10);
    for (int attempt = 0; attempt < 200; attempt++) {
        std::istringstream clients(runShell("wmctrl -l 2>/dev/null"));
        std::string line;
        while (std::getline(clients, line)) {
            if (strtoul(line.c_str(), nullptr, 16) == id) {
                return true;
            }
        }
        usleep(50 * 1000);
    }
    return false;
}

// Tries each line against the four patterns. One that does not match writes nothing, so a window
// xwininfo cannot find gives the default Placement. The blank at the start of a pattern takes any
// indentation.
Placement placementOf(const std::string& window) {
    Placement p;
    std::istringstream lines(runShell("xwininfo -id " + window + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        sscanf(line.c_str(), " Absolute upper-left X: %d", &p.x);
        sscanf(line.c_str(), " Absolute upper-left Y: %d", &p.y);
        sscanf(line.c_str(), " Width: %d", &p.width);
        sscanf(line.c_str(), " Height: %d", &p.height);
    }
    return p;
}

bool operator==(const Placement& a, const Placement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << p.width << " x " << p.height << " at (" << p.x << ", " << p.y << ")";
}

void WindowManagerProbeTest::TearDown() {
    if (other.pid > 0) {
        kill(other.pid, SIGTERM);
        waitChild(&other, waitMs);
    }
    ProbeWindowTest::TearDown();
}

// An ASSERT here returns only from this method, so a caller that goes on after a failure may have
// an empty window. The opening's init and resize are expected here, ahead of the checks that look
// for later resizes.
void WindowManagerProbeTest::openManagedWindow() {
    window = waitForWindow("^zyr probe$", waitMs);
    ASSERT_FALSE(window.empty()) << "no window; the probe is " << childState(&probe, 1000);
    ASSERT_TRUE(waitUntilManaged(window)) << "openbox did not manage the window within 10 s";
    expectLine("init");
    expectLine("resize 640 480");
}

// Succeeds at the first of up to 40 counts that finds no update. One quiet count does not show
// that they stay stopped, so checkMinimiseAndRestore counts again over a longer span.
bool WindowManagerProbeTest::updatesStop(std::vector<std::string>* others) {
    for (int attempt = 0; attempt < 40; attempt++) {
        if (countUpdates(250, others) == 0) {
            return true;
        }
    }
    return false;
}

// The i key makes the probe say whether it is full screen, so the window needs the keyboard. A
// missing answer becomes a text that equals neither of the two expected lines, so the caller's
// comparison fails and shows it.
std::string WindowManagerProbeTest::fullscreenAnswer() {
    xdotool("key i");
    std::string line;
    if (!waitForLine(&probe, "fullscreen ", &line, waitMs)) {
        return "no answer";
    }
    return line.substr(0, line.find('\r'));
}

void WindowManagerProbeTest::quitAfterAll() {
    xdotool("key Escape");
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "end ", &line, waitMs));
    EXPECT_EQ(line.substr(0, 5), "end 0");
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

// Needs a probe that updates continuously and whose opening focus line has not been read yet.
void WindowManagerProbeTest::checkMinimiseAndRestore() {
    std::vector<std::string> others;
    ASSERT_GT(countUpdates(500, &others), 0) << "continuous updates before minimising";
    EXPECT_EQ(windowStateLines(others), std::vector<std::string>{"focus 1"}) << "the window opened with the focus";
    others.clear();
    xdotoolWithin("windowminimize --sync " + window, waitMs);
    ASSERT_TRUE(updatesStop(&others)) << "the updates go on while minimised";
    EXPECT_EQ(countUpdates(1000, &others), 0) << "and stay stopped";
    for (const std::string& line : others) {
        EXPECT_FALSE(isResize(line)) << "while minimised: " << line;
    }
    std::vector<std::string> told = windowStateLines(others);
    // The two lines may come in either order, so they are sorted before the comparison.
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"focus 0", "visible 0"})) << "minimised";
    others.clear();
    xdotoolWithin("windowactivate --sync " + window, waitMs);
    EXPECT_TRUE(waitForLine(&probe, "update ", nullptr, waitMs, &others)) << "updates resume once restored";
    EXPECT_GT(countUpdates(500, &others), 0) << "and go on";
    told = windowStateLines(others);
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::string>{"focus 1", "visible 1"})) << "restored";
    int resizes = 0;
    for (const std::string& line : others) {
        if (isResize(line)) {
            resizes++;
            EXPECT_EQ(line.substr(0, line.find('\r')), "resize 640 480");
        }
    }
    // One resize on the way back is allowed, as long as it repeats 640 480.
    EXPECT_LE(resizes, 1);
}

// The probe must be in a mode without continuous updates. The first wait lets the earlier paints
// end, since one late update would spoil the count of 0 below.
void WindowManagerProbeTest::checkEventModeRestoreRepaintsAndWaits() {
    std::vector<std::string> others;
    ASSERT_TRUE(updatesStop(&others));
    xdotoolWithin("windowminimize --sync " + window, waitMs);
    EXPECT_EQ(countUpdates(1000, &others), 0) << "nothing asks for a frame while minimised";
    others.clear();
    xdotoolWithin("windowactivate --sync " + window, waitMs);
    EXPECT_TRUE(waitForLine(&probe, "update ", nullptr, waitMs, &others)) << "the restored window is painted";
    // The system may ask again, when an exposure of the window comes after the first paint.
    const int more = countUpdates(1500, &others);
    std::string seen;
    for (const std::string& line : others) {
        EXPECT_FALSE(isResize(line)) << line;
        seen += line.substr(0, line.find('\r')) + "; ";
    }
    EXPECT_LE(more, 1) << "after the restore's paint: " << seen;
    EXPECT_TRUE(updatesStop(&others)) << "the restore started continuous updates";
}

// Counts on a 1280 x 1024 screen and a window of 640 x 480. The return must restore the position
// as well as the size, since before holds both.
void WindowManagerProbeTest::checkFullScreenAndBack() {
    const Placement before = placementOf(window);
    ASSERT_EQ(before.width, 640);
    ASSERT_EQ(before.height, 480);
    Placement seen;
    xdotool("key f");
    EXPECT_TRUE(waitForLine(&probe, "resize 1280 1024", nullptr, waitMs));
    EXPECT_TRUE(placementBecomes(window, {0, 0, 1280, 1024}, &seen)) << "full screen covers the monitor: " << seen;
    EXPECT_EQ(fullscreenAnswer(), "fullscreen 1");
    xdotool("key f");
    EXPECT_TRUE(waitForLine(&probe, "resize 640 480", nullptr, waitMs));
    EXPECT_TRUE(placementBecomes(window, before, &seen)) << "back at " << seen << ", was " << before;
    EXPECT_EQ(fullscreenAnswer(), "fullscreen 0");
}

// Here the manager, not the program, makes the window full screen, and the first F has to leave
// that state instead of entering the program's own. The second F shows that nothing of it lingers,
// and the window is left full screen when the check ends.
void WindowManagerProbeTest::checkManagerFullScreenEndsWithF() {
    const Placement before = placementOf(window);
    Placement seen;
    runShell("wmctrl -i -r " + window + " -b add,fullscreen");
    EXPECT_TRUE(waitForLine(&probe, "resize 1280 1024", nullptr, waitMs)) << "the manager's full screen";
    EXPECT_TRUE(managerFullScreenBecomes(window, true));
    EXPECT_EQ(fullscreenAnswer(), "fullscreen 1") << "by the manager's hand";
    xdotool("key f");
    EXPECT_TRUE(waitForLine(&probe, "resize 640 480", nullptr, waitMs));
    EXPECT_TRUE(placementBecomes(window, before, &seen)) << "back at " << seen << ", was " << before;
    EXPECT_TRUE(managerFullScreenBecomes(window, false)) << "the manager keeps the window full screen";
    EXPECT_EQ(fullscreenAnswer(), "fullscreen 0");
    xdotool("key f");
    EXPECT_TRUE(waitForLine(&probe, "resize 1280 1024", nullptr, waitMs)) << "the next F is zyr's own full screen";
    EXPECT_TRUE(placementBecomes(window, {0, 0, 1280, 1024}, &seen)) << "full screen covers the monitor: " << seen;
}

void WindowManagerProbeTest::checkFocusAwayAndBack() {
    ASSERT_TRUE(spawnChild(&other, {runShell("command -v xlogo | tr -d '\\n'")}));
    const std::string otherWindow = waitForWindow("^xlogo$", waitMs);
    ASSERT_FALSE(otherWindow.empty());
    std::vector<std::string> others;
    std::string line;
    xdotoolWithin("windowactivate --sync " + otherWindow, waitMs);
    EXPECT_TRUE(waitForLine(&probe, "focus 0", &line, waitMs, &others)) << "the focus went to xlogo";
    xdotool("key b"); // xlogo's
    xdotoolWithin("windowactivate --sync " + window, waitMs);
    EXPECT_TRUE(waitForLine(&probe, "focus 1", &line, waitMs, &others)) << "the focus came back";
    EXPECT_EQ(windowStateLines(others), std::vector<std::string>{"focus 1"})
        << "the opening's focus only: the window was never hidden, and no focus twice";
    // The window system may pass the keyboard on a while after the window is active (Wine does).
    waitForKeyboard();
    xdotool("key a");
    ASSERT_TRUE(waitForLine(&probe, "key ", &line, waitMs));
    // The b was typed while xlogo had the focus; the next key line from the probe must be a's.
    EXPECT_EQ(line.substr(0, 10), "key 65 256") << "the first key after the focus came back";
    xdotool("mousemove --window " + window + " 100 100");
    xdotool("keydown shift click 1 keyup shift");
    ASSERT_TRUE(waitForLine(&probe, "button ", &line, waitMs));
    // The flags tell what is held after the event: at the press the left button and shift, at the
    // release shift alone.
    EXPECT_EQ(line.substr(0, line.find('\r')), buttonLine(100, 100, ZYR_EVENT_DOWN, ZYR_MOD_LEFT | ZYR_MOD_SHIFT));
    ASSERT_TRUE(waitForLine(&probe, "button ", &line, waitMs));
    EXPECT_EQ(line.substr(0, line.find('\r')), buttonLine(100, 100, ZYR_EVENT_UP, ZYR_MOD_SHIFT));
}

// The g key makes the probe take 500 x 360. Only the size is compared, for up to about 5 s, so the
// manager may put the window anywhere.
void WindowManagerProbeTest::checkProgramsSizeTaken() {
    xdotool("key g");
    EXPECT_TRUE(waitForLine(&probe, "resize 500 360", nullptr, waitMs));
    Placement seen = placementOf(window);
    for (int attempt = 0; attempt < 50 && (seen.width != 500 || seen.height != 360); attempt++) {
        usleep(100 * 1000);
        seen = placementOf(window);
    }
    EXPECT_EQ(seen.width, 500) << seen;
    EXPECT_EQ(seen.height, 360) << seen;
}

// wmctrl asks the manager to close the window, and the program itself must then end in order, as
// it does for Escape in quitAfterAll.
void WindowManagerProbeTest::checkManagerClose() {
    runShell("wmctrl -i -c " + window);
    std::string line;
    EXPECT_TRUE(waitForLine(&probe, "end ", &line, waitMs));
    EXPECT_EQ(line.substr(0, 5), "end 0");
    EXPECT_EQ(waitChild(&probe, waitMs), 0);
}

// The window must be managed first because the close request goes through the manager. velmo then
// has to exit with 0 and leave nothing on its error output.
void WindowManagerProbeTest::checkManagerCloseEndsVelmo(const std::vector<std::string>& command) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, command));
    const std::string velmoWindow = waitForWindow("^Velmo 1 - ", waitMs);
    ASSERT_FALSE(velmoWindow.empty());
    ASSERT_TRUE(waitUntilManaged(velmoWindow));
    runShell("wmctrl -i -c " + velmoWindow);
    EXPECT_EQ(waitChild(&velmo, waitMs), 0);
    EXPECT_EQ(velmo.err, "");
}
