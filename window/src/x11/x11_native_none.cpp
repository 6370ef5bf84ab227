// The X11 platform where GLFW has no X11 side to ask: GLFW's own view of things is used.
#include "x11_native.h"

void zyrX11GuardConnection(void) {}
void zyrX11Watch(GLFWwindow*) {}
void zyrX11Unwatch(void) {}
int zyrX11WindowAlive(int) { return 1; }
int zyrX11HeldModifiers(void) { return -1; }
int zyrX11ManagerFullscreen(void) { return 0; }
void zyrX11LeaveManagerFullscreen(void) {}
int zyrX11ConnectionLost(void) { return 0; }
void zyrX11BoundOpen(void) {}
void zyrX11OpenDone(void) {}
