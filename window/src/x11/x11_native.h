// What the X11 platform asks of the X server underneath, where GLFW itself does not tell.
#ifndef ZYR_X11_NATIVE_H
#define ZYR_X11_NATIVE_H

#include <GLFW/glfw3.h>

// Call before glfwInit: a connection to the X server that breaks while the window is opened ends
// the process (with status 1) after zyr's line rather than Xlib's.
void zyrX11GuardConnection(void);

// The longest the open may take (glfwInit and glfwCreateWindow) before the process ends with
// zyr's line and status 1: long enough for a driver under valgrind on a busy machine.
const int kZyrX11OpenBound = 20; // seconds
void zyrX11BoundOpen(void);
void zyrX11OpenDone(void);

// Starts watching the window for destruction by another program (call after creating it), and
// the connection: once it breaks, Xlib no longer ends the process, its calls return at once and
// zyrX11ConnectionLost tells.
void zyrX11Watch(GLFWwindow* window);

// Stops watching the window and the connection; call after glfwTerminate.
void zyrX11Unwatch(void);

// 0 once the window is known to be gone; asks the server when ask is set, which costs a round trip.
int zyrX11WindowAlive(int ask);

// 1 once the connection to the X server is broken: every Xlib call then returns at once, and
// nothing more can be drawn or closed there.
int zyrX11ConnectionLost(void);

// The Shift, Ctrl and Alt flags (ZYR_MOD_*) of the keys held now, however long ago they were
// pressed; -1 where the system cannot tell.
int zyrX11HeldModifiers(void);

// 1 while the window manager shows the window full screen by its own means (the user asked it to),
// else 0, also where the system cannot tell.
int zyrX11ManagerFullscreen(void);

// Asks the window manager to end that full screen and show the window as it was before.
void zyrX11LeaveManagerFullscreen(void);

#endif
