// A private weston for the Wayland tests and the bench: nested in an Xvfb of its own (started with
// -noreset, so that the keymap stays when the last X client leaves), with a runtime folder of its
// own, and driven through its X window with xdotool. Its clients get no DISPLAY, so nothing they
// do can fall back to X unseen.
#ifndef ZYR_TEST_WESTON_H
#define ZYR_TEST_WESTON_H

#include <sys/types.h>

#include <string>
#include <vector>

struct Weston {
    pid_t xServer = -1;
    pid_t compositor = -1;
    std::string runtimeDir; // XDG_RUNTIME_DIR of weston and its clients
    std::string socket;     // WAYLAND_DISPLAY of its clients
    std::string window;     // weston's X window, where xdotool sends the input
    std::string window2;    // the second output's X window, when weston has two
    int outsideX = 1124;    // a place on the X screen off weston's windows
    int outsideY = 868;
    std::string log; // weston's own messages
};

// The output's size: weston's X window, and a client in full screen.
const int kWestonWidth = 1024;
const int kWestonHeight = 768;

// Whether weston can be run here (the tests skip without it, naming it).
bool westonInstalled();

// Starts Xvfb and points DISPLAY at it; sets the X keyboard layout when given ("fr", "ru", "us,ru"),
// which weston takes as its keymap; starts weston with the desktop shell, which lets a window keep
// its own size; waits for its socket and its X window. On failure, says why.
bool startWeston(Weston* weston, const char* layout, std::string* why);

// A weston of scaled outputs, each kWestonWidth x kWestonHeight in window units: one of
// outputScales[0], or, given two, a second output right of the first (its X window is moved
// there). An output of scale 2 has an X window twice as wide and high; the Xvfb is made large
// enough for them.
bool startScaledWeston(Weston* weston, const std::vector<int>& outputScales, std::string* why);

// Ends weston (SIGTERM, then SIGKILL) and the X server, reaps both and removes the runtime folder.
void stopWeston(Weston* weston);

// At most this much processor time (in ticks of 10 ms) in the seconds a window is hidden: the loop
// sleeps. Here a hidden velmo took 0 in 2 s; one drawing on at 25 frames a second took 10 to 12.
const long kMostTicksWhileHidden = 3;

// Ends weston alone at once, as a crash would; the X server stays.
void killCompositor(Weston* weston);

// The environment entries (as spawnChild takes them) of a client of this weston.
std::vector<std::string> westonClientEnvironment(const Weston& weston);

// Puts weston's pointer at (x, y) of an output's X window (its device pixels; output 1 is the
// second). The X backend moves its pointer by the X pointer's motion, so the X pointer leaves
// weston's windows and comes back in at that place.
void westonPointerTo(const Weston& weston, int x, int y, int output = 0);

// The xdotool arguments that move the X pointer to (x, y) of an output's X window, once the two
// pointers agree (after westonPointerTo): for drags, where the pointer must not leave.
std::string westonMotionTo(const Weston& weston, int x, int y, int output = 0);

// The display of the Wayland target (target.h): the programs' windows on weston's output.
struct DisplayKind;
DisplayKind compositorOutputDisplay();

// The toplevel requests that the program of this process id, started on the Wayland target, sent
// for its title and application id, one a line, as libwayland's trace prints them.
std::string requestLogOf(pid_t program);

// The weston of the running test on the Wayland target, for the tests that act on it.
Weston* testWeston();

// The test's weston replaced by one of these output scales (startScaledWeston), failing the
// calling test when it does not start.
void restartScaledWeston(const std::vector<int>& outputScales);

#endif
