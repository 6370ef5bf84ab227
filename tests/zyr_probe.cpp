// A zyr client that prints every handler call, one line each, for the layer tests to read.
// Keys: Escape quits, C and E switch the update mode, F toggles full screen, R asks for three
// redisplays and T retitles the window. On Wayland, M minimises it.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "window/zyr.h"
#ifdef ZYR_HAVE_WAYLAND
#include "window/wayland_window.h"
#endif

namespace {

struct ProbeState {
    int updates;
    int exitAfter; // zyrExit on this update, 0 for never
};

ProbeState probe = {0, 0};

void report(const char* format, int a = 0, int b = 0, int c = 0, int d = 0) {
    printf(format, a, b, c, d);
    putchar('\n');
    fflush(stdout);
}

void probeInit() { report("init"); }
void probeResize(int width, int height) { report("resize %d %d", width, height); }

void probeUpdate() {
    probe.updates++;
    report("update %d", probe.updates);
    if (probe.updates == probe.exitAfter) {
        zyrExit(7);
    }
}

void probeKey(int key, int event) {
    report("key %d %d", key, event);
    if (event != ZYR_EVENT_DOWN) {
        return;
    }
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
        break;
    case 'R':
        zyrRedisplay();
        zyrRedisplay();
        zyrRedisplay();
        break;
    case 'T':
        zyrSetWindowTitle(u"zyr \u00e9\U0001D11E");
        break;
#ifdef ZYR_HAVE_WAYLAND
    case 'M':
        zyrWaylandMinimize(); // the compositor then sends no more frame callbacks
        break;
#endif
    default:
        break;
    }
}

void probeButton(int x, int y, int event, int flags) { report("button %d %d %d %d", x, y, event, flags); }
void probeMove(int x, int y, int flags) { report("move %d %d %d", x, y, flags); }
void probeWheel(int x, int y, int amount, int flags) { report("wheel %d %d %d %d", x, y, amount, flags); }

} // namespace

int main(int argc, char** argv) {
    zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--event") == 0) {
            zyrSetUpdateMode(ZYR_UPDATE_EVENT);
        } else if (strcmp(argv[i], "--exit-after") == 0 && i + 1 < argc) {
            probe.exitAfter = atoi(argv[++i]);
        }
    }
    zyrSetInitFunc(probeInit);
    zyrSetUpdateFunc(probeUpdate);
    zyrSetResizeFunc(probeResize);
    zyrSetKeyboardFunc(probeKey);
    zyrSetMouseFunc(probeButton);
    zyrSetMouseMoveFunc(probeMove);
    zyrSetMouseWheelFunc(probeWheel);
    zyrSetWindowTitle(u"zyr probe");
    int status = zyrMainLoop();
    report("end %d", status);
    return status;
}
