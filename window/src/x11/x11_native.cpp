// The X11 platform's side channel: a window destroyed by another client, and modifier keys that
// were pressed before the window had the focus (GLFW only knows keys it saw go down).
#include "x11_native.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "zyr.h"
#include "core/zyr_internal.h"
#include "core/zyr_keys.h"

namespace {

struct X11Watch {
    Display* display = nullptr;
    Window window = 0;
    int gone = 0;
    int connectionLost = 0;           // the X server went away (killed, or the connection broke)
    XErrorHandler previous = nullptr; // the handler to pass other clients' errors on to
    XIOErrorHandler previousIO = nullptr;
    KeyCode shift[2] = {0, 0};
    KeyCode ctrl[2] = {0, 0};
    KeyCode alt[2] = {0, 0};
};

X11Watch x11;

// Requests on a window that no longer exists fail with these; each one is that loss, not a fault
// to end the process over.
int onXError(Display* display, XErrorEvent* error) {
    bool aboutOurWindow = x11.window != 0 && error->resourceid == x11.window;
    if (aboutOurWindow && (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        x11.gone = 1;
        return 0;
    }
    if (x11.gone) {
        return 0; // what is left of the window fails in many ways while it is taken down
    }
    return x11.previous != nullptr ? x11.previous(display, error) : 0;
}

// A broken connection: Xlib's own handlers would print their line and end the process inside
// Xlib. These return, so that Xlib marks the display dead (its calls then return at once) and the
// loop ends with zyr's line.
// While the window is being opened, GLFW and the driver cannot go on without their connection
// (they crash): Xlib's own exit follows, after zyr's line.
int onIOError(Display*) {
    if (x11.window == 0) {
        zyrPrintLine("lost the connection to the X server");
    }
    x11.connectionLost = 1;
    x11.gone = 1;
    return 0;
}

void onIOErrorExit(Display*, void*) {
    x11.connectionLost = 1;
    x11.gone = 1;
}

// Xlib takes the handler back whenever GLFW installs and releases its own, so set it again
// before anything that may meet the loss.
void guard() {
    XErrorHandler current = XSetErrorHandler(onXError);
    if (current != onXError) {
        x11.previous = current;
    }
}

void keyPair(KeySym left, KeySym right, KeyCode* codes) {
    codes[0] = XKeysymToKeycode(x11.display, left);
    codes[1] = XKeysymToKeycode(x11.display, right);
}

bool down(const char keys[32], const KeyCode* codes) {
    for (int i = 0; i < 2; i++) {
        if (codes[i] != 0 && (keys[codes[i] / 8] & (1 << (codes[i] % 8)))) {
            return true;
        }
    }
    return false;
}

} // namespace

void zyrX11GuardConnection(void) {
    x11 = {};
    x11.previousIO = XSetIOErrorHandler(onIOError);
}

void zyrX11Watch(GLFWwindow* window) {
    x11.display = glfwGetX11Display();
    if (x11.display == nullptr) {
        return;
    }
    x11.window = glfwGetX11Window(window);
    XSetIOErrorExitHandler(x11.display, onIOErrorExit, nullptr);
    keyPair(XK_Shift_L, XK_Shift_R, x11.shift);
    keyPair(XK_Control_L, XK_Control_R, x11.ctrl);
    keyPair(XK_Alt_L, XK_Alt_R, x11.alt);
    guard();
}

void zyrX11Unwatch(void) {
    if (x11.window != 0) {
        XSetErrorHandler(x11.previous);
    }
    XSetIOErrorHandler(x11.previousIO);
    x11 = {};
}

int zyrX11ConnectionLost(void) { return x11.connectionLost; }

int zyrX11WindowAlive(int ask) {
    if (x11.display == nullptr) {
        return 1;
    }
    guard();
    if (ask && !x11.gone) {
        XWindowAttributes attributes;
        XGetWindowAttributes(x11.display, x11.window, &attributes); // fails through onXError when gone
    }
    return !x11.gone;
}

int zyrX11HeldModifiers(void) {
    if (x11.display == nullptr) {
        return -1;
    }
    char keys[32];
    XQueryKeymap(x11.display, keys);
    return zyrModifierFlags(down(keys, x11.shift), down(keys, x11.ctrl), down(keys, x11.alt));
}

int zyrX11ManagerFullscreen(void) {
    if (x11.display == nullptr || x11.gone) {
        return 0;
    }
    guard();
    Atom state = XInternAtom(x11.display, "_NET_WM_STATE", False);
    Atom fullscreen = XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int found = 0;
    if (XGetWindowProperty(x11.display, x11.window, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32) {
            const Atom* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; i++) {
                found |= atoms[i] == fullscreen;
            }
        }
        XFree(data);
    }
    return found;
}

void zyrX11LeaveManagerFullscreen(void) {
    if (x11.display == nullptr || x11.gone) {
        return;
    }
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = x11.window;
    event.xclient.message_type = XInternAtom(x11.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 0; // remove
    event.xclient.data.l[1] = (long)XInternAtom(x11.display, "_NET_WM_STATE_FULLSCREEN", False);
    event.xclient.data.l[3] = 1; // asked by the program itself
    XSendEvent(x11.display, DefaultRootWindow(x11.display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &event);
    XFlush(x11.display);
}
