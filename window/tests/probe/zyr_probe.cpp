// A zyr client that prints every handler call, one line each, for the layer tests to read.
// Keys: Escape quits, C and E switch the update mode, F toggles full screen (then prints "after
// toggle"), R asks for three redisplays, T retitles the window, L calls zyrMainLoop from inside the
// loop and prints "reentry N" with what it returned. M and S start the system's modal move and
// size loops on Windows, as the window menu's Move and Size do, and nothing elsewhere.
// The digits 0 to 3 set vertical sync to that interval. K prints "clock N" with the milliseconds
// zyrGetTime() has moved on since the probe started. I prints "fullscreen N" with zyrIsFullscreen();
// G asks for a window of 500 x 360 window units.
// --window-state prints the focus and visibility handlers' calls as "focus N" and "visible N";
// --size W H opens the window W x H window units large.
// W starts the move loop too and ends the loop 50 updates later, while the move loop still runs.
// D (Windows) tells the window that its DPI became 192, as Windows does when it reaches a monitor of
// that DPI, suggesting the size that keeps 640 x 480 window units, and prints "scale N" with
// zyrGetScale() in hundredths. With --report-end the end handler prints "finish"; with --places
// the key place handler prints "place KEY PLACE EVENT" after each key's line. U retitles the
// window from UTF-8 with a byte that is no UTF-8. With --text each typed character prints "text N"
// with its code point.
// A handler that starts while another one runs prints "NESTED <inner> inside <outer>" first.
#ifdef _WIN32
#include <windows.h>
#endif

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "zyr.h"

namespace {

struct ProbeState {
    int updates = 0;
    int exitAfter = 0;           // zyrExit on this update, 0 for never
    const char* running[8] = {}; // the handlers now running, outermost first
    int depth = 0;
    double startTime = 0.0; // zyrGetTime() as the probe starts
};

ProbeState probe;

void report(const char* format, int a = 0, int b = 0, int c = 0, int d = 0) {
    printf(format, a, b, c, d);
    putchar('\n');
    fflush(stdout);
}

// Each handler starts with enter and ends with leave: one that starts while another runs says so.
void enter(const char* name) {
    if (probe.depth > 0) {
        printf("NESTED %s inside %s\n", name, probe.running[(probe.depth < 8 ? probe.depth : 8) - 1]);
        fflush(stdout);
    }
    if (probe.depth < 8) {
        probe.running[probe.depth] = name;
    }
    probe.depth++;
}

void leave() { probe.depth--; }

#ifdef _WIN32
void startModalLoop(WPARAM command) { PostMessageW(GetActiveWindow(), WM_SYSCOMMAND, command, 0); }
const WPARAM kMove = SC_MOVE, kSize = SC_SIZE;

// Wine never sends WM_DPICHANGED: the probe sends it as Windows would, suggesting a rectangle
// whose client area is 640 x 480 at 192 DPI, at the window's place. Wine keeps the frame's
// thickness of the system's DPI, so the frame stays as it is.
void changeDpiTo192() {
    HWND window = GetActiveWindow();
    RECT suggested = {};
    RECT client = {};
    GetWindowRect(window, &suggested);
    GetClientRect(window, &client);
    suggested.right += 1280 - (client.right - client.left);
    suggested.bottom += 960 - (client.bottom - client.top);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), (LPARAM)&suggested);
}
#else
void startModalLoop(int) {}
const int kMove = 0, kSize = 0;
#endif
#ifndef _WIN32
void changeDpiTo192() {}
#endif

void probeInit() {
    enter("init");
    report("init");
    leave();
}

void probeResize(int width, int height) {
    enter("resize");
    report("resize %d %d", width, height);
    leave();
}

void probeUpdate() {
    enter("update");
    probe.updates++;
    report("update %d", probe.updates);
    if (probe.updates == probe.exitAfter) {
        zyrExit(7);
    }
    leave();
}

// What a key press asks of zyr.
void keyPressed(int key) {
    switch (key) {
    case ZYR_KEY_ESCAPE:
        zyrExit(key);
        break;
    case 'C':
        zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
        break;
    case 'E':
        zyrSetUpdateMode(ZYR_UPDATE_EVENT);
        break;
    case 'F':
        zyrToggleFullscreen();
        report("after toggle");
        break;
    case 'L':
        report("reentry %d", zyrMainLoop());
        break;
    case 'M':
        startModalLoop(kMove);
        break;
    case 'S':
        startModalLoop(kSize);
        break;
    case 'W':
        startModalLoop(kMove);
        probe.exitAfter = probe.updates + 50;
        break;
    case 'D':
        changeDpiTo192();
        report("scale %d", (int)(zyrGetScale() * 100.0 + 0.5));
        break;
    case 'K':
        report("clock %d", (int)((zyrGetTime() - probe.startTime) * 1000.0));
        break;
    case 'I':
        report("fullscreen %d", zyrIsFullscreen());
        break;
    case 'G':
        zyrSetWindowSize(500, 360);
        break;
    case 'R':
        zyrRedisplay();
        zyrRedisplay();
        zyrRedisplay();
        break;
    case 'T':
        zyrSetWindowTitle(u"zyr \u00e9\U0001D11E");
        break;
    case 'U':
        zyrSetWindowTitleUtf8("zyr \xE2\x82\xAC\xFF");
        break;
    case '0':
    case '1':
    case '2':
    case '3':
        zyrSetVSync(key - '0');
        break;
    default:
        break;
    }
}

void probeKey(int key, int event) {
    enter("key");
    report("key %d %d", key, event);
    if (event == ZYR_EVENT_DOWN) {
        keyPressed(key);
    }
    leave();
}

void probeKeyPlace(int key, int place, int event) {
    enter("place");
    report("place %d %d %d", key, place, event);
    leave();
}

void probeText(char32_t codePoint) {
    enter("text");
    report("text %d", (int)codePoint);
    leave();
}

void probeButton(int x, int y, int event, int flags) {
    enter("button");
    report("button %d %d %d %d", x, y, event, flags);
    leave();
}

void probeMove(int x, int y, int flags) {
    enter("move");
    report("move %d %d %d", x, y, flags);
    leave();
}

void probeEnd() {
    enter("end");
    report("finish");
    leave();
}

void probeWheel(int x, int y, int amount, int flags) {
    enter("wheel");
    report("wheel %d %d %d %d", x, y, amount, flags);
    leave();
}

void probeHWheel(int x, int y, int amount, int flags) {
    enter("hwheel");
    report("hwheel %d %d %d %d", x, y, amount, flags);
    leave();
}

void probeFocus(int focused) {
    enter("focus");
    report("focus %d", focused);
    leave();
}

void probeVisibility(int visible) {
    enter("visible");
    report("visible %d", visible);
    leave();
}

} // namespace

int main(int argc, char** argv) {
    probe.startTime = zyrGetTime();
    zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--event") == 0) {
            zyrSetUpdateMode(ZYR_UPDATE_EVENT);
        } else if (strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) {
            probe.exitAfter = atoi(argv[++i]);
        } else if (strcmp(argv[i], "--report-end") == 0) {
            zyrSetEndFunc(probeEnd);
        } else if (strcmp(argv[i], "--places") == 0) {
            zyrSetKeyPlaceFunc(probeKeyPlace);
        } else if (strcmp(argv[i], "--text") == 0) {
            zyrSetTextFunc(probeText);
        } else if (strcmp(argv[i], "--window-state") == 0) {
            zyrSetFocusFunc(probeFocus);
            zyrSetVisibilityFunc(probeVisibility);
        } else if (strcmp(argv[i], "--size") == 0 && i + 2 < argc) {
            zyrSetWindowSize(atoi(argv[i + 1]), atoi(argv[i + 2]));
            i += 2;
        }
    }
    zyrSetInitFunc(probeInit);
    zyrSetUpdateFunc(probeUpdate);
    zyrSetResizeFunc(probeResize);
    zyrSetKeyboardFunc(probeKey);
    zyrSetMouseFunc(probeButton);
    zyrSetMouseMoveFunc(probeMove);
    zyrSetMouseWheelFunc(probeWheel);
    zyrSetMouseHWheelFunc(probeHWheel);
    zyrSetWindowTitle(u"zyr probe");
    int status = zyrMainLoop();
    report("end %d", status);
    return status;
}
