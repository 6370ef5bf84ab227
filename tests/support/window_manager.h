// A real window manager (openbox) on the test's X server, and what the tests of zyr's probe check
// under it on any platform: minimising, restoring, full screen, the focus and the manager's close.
#ifndef VELMO_TEST_WINDOW_MANAGER_H
#define VELMO_TEST_WINDOW_MANAGER_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/probe_checks.h"
#include "support/process.h"

struct WindowManager {
    pid_t pid = -1;
    std::string home;    // a private HOME, so that no user's configuration is read
    std::string failure; // why startWindowManager failed
};

// Whether openbox, wmctrl, xlogo, xwininfo and xprop are installed; names the missing one in *missing.
bool haveWindowManagerTools(std::string* missing);

// Starts openbox on $DISPLAY and waits until it manages windows.
bool startWindowManager(WindowManager* manager);
void stopWindowManager(WindowManager* manager);

// Waits up to 10 s for the manager to list the window among its clients: until then it ignores
// what is asked of the window (a close, a minimise).
bool waitUntilManaged(const std::string& window);

// Where a window's client area is on the screen, and its size, whatever frame the manager put
// around it.
struct Placement {
    int x = -1, y = -1, width = -1, height = -1;
};
Placement placementOf(const std::string& window);
bool operator==(const Placement& a, const Placement& b);
std::ostream& operator<<(std::ostream& out, const Placement& p);

// The probe under openbox, which the platform's test has started on $DISPLAY. It starts the probe
// its own way: startProbe ends with the window known, the lines "init" and "resize 640 480" read
// and the keyboard on the window.
class WindowManagerProbeTest : public ProbeWindowTest {
  protected:
    explicit WindowManagerProbeTest(int waitMs) : ProbeWindowTest(waitMs) {}

    void TearDown() override;

    virtual void startProbe(const std::vector<std::string>& args) = 0;
    // For startProbe, once the probe runs: its window, once openbox manages it, and its first lines.
    void openManagedWindow();

    // Continuous mode: no update and no zero size while minimised; updates again once restored,
    // with one resize at most. With --window-state: the focus and the visibility go and come back,
    // each told once.
    void checkMinimiseAndRestore();
    // Event mode: a restore repaints (twice at most, should the system ask again), then waits.
    void checkEventModeRestoreRepaintsAndWaits();
    // F covers the monitor; F again puts the client area back where it was, frame and all. I says
    // which, each time.
    void checkFullScreenAndBack();
    // Full screen by the manager's hand (wmctrl): F ends it where the window was, and the next F
    // is zyr's own full screen.
    void checkManagerFullScreenEndsWithF();
    // Another window takes the focus and gives it back: the probe (with --window-state) is told of
    // each, and keys and modifiers reach it again.
    void checkFocusAwayAndBack();
    // G asks for 500 x 360 window units: the managed window's client area takes that size.
    void checkProgramsSizeTaken();
    // The manager's close ends the loop with status 0.
    void checkManagerClose();
    // The manager's close ends velmo, started with command, with status 0 and nothing on stderr.
    void checkManagerCloseEndsVelmo(const std::vector<std::string>& command);

    // I, and the probe's "fullscreen N" answer ("no answer" when none came).
    std::string fullscreenAnswer();

    // Escape, whatever lines are still to come before its key, and the probe ends with 0.
    void quitAfterAll();

    // Waits until the probe's updates stop for a quarter second (10 s at most); the other lines
    // go to others.
    bool updatesStop(std::vector<std::string>* others);

    Child other; // another program's window, for the focus
};

#endif
