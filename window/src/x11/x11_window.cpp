// The X11 platform of zyr: the window, its context, input and full screen. It runs on GLFW.
#include <math.h>
#include <stdio.h>
#include <time.h>

#include <GLFW/glfw3.h>

#include "x11_keys.h"
#include "x11_native.h"
#include "core/zyr_internal.h"
#include "core/zyr_keys.h"

namespace {

struct X11State {
    GLFWwindow* window = nullptr;
    int opening = 0; // while starting, errors are kept for the one failure line
    char startupError[512] = "";
    GLFWmonitor* fullscreenMonitor = nullptr; // the monitor the window covers, or null when windowed
    int savedX = 0;                           // window placement to return to from full screen
    int savedY = 0;
    int savedWidth = 0;
    int savedHeight = 0;
    int minimised = 0;       // from minimising until the restore is passed on
    int paintAsked = 0;      // the system asked for a paint since the window was minimised
    double restoredAt = 0.0; // glfwGetTime of a restore not passed on yet, or 0
    ZyrKeyTable keys = {};   // the codes of the layout in use
};

// How long a restore waits for the system's paint request before it counts without one.
const double kRestorePaintWait = 1.0;

X11State x11;

void reportError(int code, const char* description) {
    if (x11.opening) {
        snprintf(x11.startupError, sizeof x11.startupError, "%s", description);
        return;
    }
    char line[768];
    snprintf(line, sizeof line, "GLFW error 0x%X: %s", (unsigned)code, description);
    zyrPrintLine(line);
}

void reportStartFailure(const char* what, char* reason, size_t reasonSize) {
    snprintf(reason, reasonSize, "%s: %s", what, x11.startupError[0] ? x11.startupError : "no reason given");
    x11.opening = 0;
}

bool held(GLFWwindow* window, int leftKey, int rightKey) {
    return glfwGetKey(window, leftKey) == GLFW_PRESS || glfwGetKey(window, rightKey) == GLFW_PRESS;
}

// Rebuilt from the current state: X reports the modifiers as they were before the event.
int heldFlags(GLFWwindow* window) {
    int flags = 0;
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS) {
        flags |= ZYR_MOD_LEFT;
    }
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT) == GLFW_PRESS) {
        flags |= ZYR_MOD_RIGHT;
    }
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_MIDDLE) == GLFW_PRESS) {
        flags |= ZYR_MOD_MIDDLE;
    }
    // X's buttons 8 and 9, after the wheel's four.
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_4) == GLFW_PRESS) {
        flags |= ZYR_MOD_BACK;
    }
    if (glfwGetMouseButton(window, GLFW_MOUSE_BUTTON_5) == GLFW_PRESS) {
        flags |= ZYR_MOD_FORWARD;
    }
    // The system's key state also knows keys pressed before the window had the focus, which GLFW
    // never saw go down; GLFW's own state covers systems that cannot tell.
    int modifiers = zyrX11HeldModifiers();
    if (modifiers > 0) {
        flags |= modifiers;
    }
    return flags | zyrModifierFlags(held(window, GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_SHIFT),
                                    held(window, GLFW_KEY_LEFT_CONTROL, GLFW_KEY_RIGHT_CONTROL),
                                    held(window, GLFW_KEY_LEFT_ALT, GLFW_KEY_RIGHT_ALT));
}

void pointerPosition(GLFWwindow* window, int* x, int* y) {
    double px = 0.0;
    double py = 0.0;
    glfwGetCursorPos(window, &px, &py);
    *x = (int)floor(px);
    *y = (int)floor(py);
}

// Keys the keyboard lacks have no scancode, and GLFW reports asking for their name as an error.
const char* layoutName(int key) { return glfwGetKeyScancode(key) > 0 ? glfwGetKeyName(key, 0) : nullptr; }

void keyChanged(GLFWwindow*, int key, int scancode, int action, int) {
    const char* name = key != GLFW_KEY_UNKNOWN ? glfwGetKeyName(key, scancode) : nullptr;
    ZyrKey pressed = zyrX11Key(&x11.keys, key, name, layoutName);
    zyrInputKey(pressed.code, pressed.place, action == GLFW_RELEASE ? ZYR_EVENT_UP : ZYR_EVENT_DOWN);
}

// GLFW's input method has applied dead keys and compose sequences.
void charTyped(GLFWwindow*, unsigned int codePoint) { zyrInputText(codePoint); }

void buttonChanged(GLFWwindow* window, int, int action, int) {
    int x;
    int y;
    pointerPosition(window, &x, &y);
    zyrInputButton(x, y, action == GLFW_RELEASE ? ZYR_EVENT_UP : ZYR_EVENT_DOWN, heldFlags(window));
}

void pointerMoved(GLFWwindow* window, double x, double y) {
    zyrInputMove((int)floor(x), (int)floor(y), heldFlags(window));
}

// GLFW's horizontal offset is positive to the left (X's button 6).
void wheelTurned(GLFWwindow* window, double leftOffset, double upOffset) {
    int x;
    int y;
    pointerPosition(window, &x, &y);
    if (upOffset != 0.0) {
        zyrInputScroll(x, y, upOffset, heldFlags(window));
    }
    if (leftOffset != 0.0) {
        zyrInputHScroll(x, y, -leftOffset, heldFlags(window));
    }
}

void framebufferResized(GLFWwindow*, int width, int height) { zyrInputFramebufferSize(width, height); }
void finishRestore() {
    x11.minimised = 0;
    x11.paintAsked = 0;
    x11.restoredAt = 0.0;
    zyrInputIconified(0);
}

// A window manager may tell of a restore before it shows the window again (openbox first plays
// its animation), and the system asks for the paint once it is shown: passed on one by one, each
// would draw a frame in the event mode, the first one into a window not shown yet. So the restore
// is passed on with the paint request, at once if that came first, or after kRestorePaintWait
// should none come at all.
void iconifyChanged(GLFWwindow*, int iconified) {
    if (iconified) {
        x11.minimised = 1;
        x11.paintAsked = 0;
        x11.restoredAt = 0.0;
        zyrInputIconified(1);
    } else if (!x11.minimised || x11.paintAsked) {
        finishRestore();
    } else {
        x11.restoredAt = glfwGetTime();
    }
}

void focusChanged(GLFWwindow*, int focused) { zyrInputFocus(focused == GLFW_TRUE); }

void refreshNeeded(GLFWwindow*) {
    if (x11.minimised) {
        x11.paintAsked = 1;
        if (x11.restoredAt > 0.0) {
            finishRestore();
        }
    }
    zyrInputRefresh();
}

void closeRequested(GLFWwindow*) { zyrInputClose(); }

// Ends the loop once another program has destroyed the window; asking costs a round trip.
void checkWindowAlive(int ask) {
    if (zyrX11ConnectionLost()) {
        zyrInputWindowLost("lost the connection to the X server");
    } else if (!zyrX11WindowAlive(ask)) {
        zyrInputWindowLost("the window was destroyed by another program");
    }
}

// The monitor that shows the largest part of the window, or the primary one.
GLFWmonitor* monitorUnderWindow(GLFWwindow* window) {
    int x, y, width, height;
    glfwGetWindowPos(window, &x, &y);
    glfwGetWindowSize(window, &width, &height);
    int count = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    GLFWmonitor* best = glfwGetPrimaryMonitor();
    long bestArea = 0;
    for (int i = 0; i < count; i++) {
        int mx, my;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode == nullptr) {
            continue;
        }
        long overlapX = fmin(x + width, mx + mode->width) - fmax(x, mx);
        long overlapY = fmin(y + height, my + mode->height) - fmax(y, my);
        if (overlapX > 0 && overlapY > 0 && overlapX * overlapY > bestArea) {
            bestArea = overlapX * overlapY;
            best = monitors[i];
        }
    }
    return best;
}

void leaveFullscreen() {
    x11.fullscreenMonitor = nullptr;
    glfwSetWindowMonitor(x11.window, nullptr, x11.savedX, x11.savedY, x11.savedWidth, x11.savedHeight, 0);
}

// A monitor taken away under the full-screen window leaves the window where GLFW puts it, at the
// monitor's size: it goes back to its placement from before full screen instead.
void monitorChanged(GLFWmonitor* monitor, int event) {
    if (event == GLFW_DISCONNECTED && x11.window != nullptr && monitor == x11.fullscreenMonitor) {
        leaveFullscreen();
    }
}

int openWindow(int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    x11 = {};
    x11.opening = 1;
    glfwSetErrorCallback(reportError);
    zyrX11GuardConnection();
    zyrX11BoundOpen();
    if (!glfwInit()) {
        zyrX11OpenDone();
        reportStartFailure("cannot start GLFW", reason, reasonSize);
        zyrX11Unwatch();
        return 0;
    }
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_ANY_PROFILE); // 1.x: the compatibility context
    glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);                // full screen stays when the focus goes elsewhere
    x11.window = glfwCreateWindow(width, height, title.utf8, nullptr, nullptr);
    zyrX11OpenDone();
    if (x11.window == nullptr) {
        reportStartFailure("cannot create the window and its OpenGL context", reason, reasonSize);
        glfwTerminate();
        zyrX11Unwatch();
        return 0;
    }
    glfwMakeContextCurrent(x11.window);
    zyrX11Watch(x11.window);
    glfwSetKeyCallback(x11.window, keyChanged);
    glfwSetCharCallback(x11.window, charTyped);
    zyrX11KeyTableBuild(&x11.keys, layoutName);
    glfwSetMouseButtonCallback(x11.window, buttonChanged);
    glfwSetCursorPosCallback(x11.window, pointerMoved);
    glfwSetScrollCallback(x11.window, wheelTurned);
    glfwSetFramebufferSizeCallback(x11.window, framebufferResized);
    glfwSetWindowIconifyCallback(x11.window, iconifyChanged);
    glfwSetWindowFocusCallback(x11.window, focusChanged);
    zyrInputFocus(glfwGetWindowAttrib(x11.window, GLFW_FOCUSED)); // given before the callback was there
    glfwSetWindowRefreshCallback(x11.window, refreshNeeded);
    glfwSetWindowCloseCallback(x11.window, closeRequested);
    glfwSetMonitorCallback(monitorChanged);
    x11.opening = 0;
    return 1;
}

void closeWindow() {
    glfwDestroyWindow(x11.window);
    glfwTerminate();
    zyrX11Unwatch();
    x11 = {};
}

void setTitle(ZyrTitle title) { glfwSetWindowTitle(x11.window, title.utf8); }
void setSwapInterval(int interval) { glfwSwapInterval(interval); }
void framebufferSize(int* width, int* height) { glfwGetFramebufferSize(x11.window, width, height); }
bool restoreWaiting() { return x11.minimised && x11.restoredAt > 0.0; }

void finishLateRestore() {
    if (restoreWaiting() && glfwGetTime() - x11.restoredAt >= kRestorePaintWait) {
        finishRestore();
    }
}

void pollEvents() {
    glfwPollEvents();
    finishLateRestore();
    checkWindowAlive(0);
}

// Woken by the window's destruction too, which GLFW passes over in silence: so ask.
void waitEvents() {
    if (restoreWaiting()) {
        double left = kRestorePaintWait - (glfwGetTime() - x11.restoredAt);
        glfwWaitEventsTimeout(left > 0.0 ? left : 0.0);
    } else {
        glfwWaitEvents();
    }
    finishLateRestore();
    checkWindowAlive(1);
}
void wake() { glfwPostEmptyEvent(); }
void swapBuffers() {
    checkWindowAlive(0);
    if (!zyrX11ConnectionLost()) {
        glfwSwapBuffers(x11.window);
    }
}

void toggleFullscreen() {
    if (x11.fullscreenMonitor != nullptr) {
        leaveFullscreen();
        return;
    }
    // Full screen by the window manager's hand: F ends it there, which puts the window back where
    // the manager had it; taken for the windowed placement, the screen-sized one would stay.
    if (zyrX11ManagerFullscreen()) {
        zyrX11LeaveManagerFullscreen();
        return;
    }
    GLFWmonitor* monitor = monitorUnderWindow(x11.window);
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        return;
    }
    glfwGetWindowPos(x11.window, &x11.savedX, &x11.savedY);
    glfwGetWindowSize(x11.window, &x11.savedWidth, &x11.savedHeight);
    int refresh = mode->refreshRate > 0 ? mode->refreshRate : GLFW_DONT_CARE;
    x11.fullscreenMonitor = monitor;
    glfwSetWindowMonitor(x11.window, monitor, 0, 0, mode->width, mode->height, refresh);
}

int isFullscreen() { return x11.fullscreenMonitor != nullptr || zyrX11ManagerFullscreen(); }

void resize(int width, int height) {
    if (!isFullscreen() && !x11.minimised && !glfwGetWindowAttrib(x11.window, GLFW_MAXIMIZED)) {
        glfwSetWindowSize(x11.window, width, height);
    }
}

// X11 gives a window no scale of its own: drawable and pointer are both in the screen's pixels.
double scale() { return 1.0; }

// The counter GLFW's own timer reads, which needs no open window.
double seconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// After another platform only with an X display to fall back to: without one, the other's reason
// is the line. Tried first, or alone, it gives its own.
int suits(const ZyrPlatformEnvironment* environment, int fallback) {
    return zyrIsSet(environment->x11Display) || !fallback;
}

} // namespace

const ZyrPlatform zyrX11Platform = {
    "x11",      suits, openWindow,  closeWindow,      setTitle, setSwapInterval, framebufferSize, pollEvents,
    waitEvents, wake,  swapBuffers, toggleFullscreen, scale,    seconds,         isFullscreen,    resize};
