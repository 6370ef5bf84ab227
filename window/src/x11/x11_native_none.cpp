// The GLFW platform where no window-system extras are known: GLFW's own view of things is used.
#include "x11_native.h"

void zyrNativeGuardConnection(void) {}
void zyrNativeWatch(GLFWwindow*) {}
void zyrNativeUnwatch(void) {}
int zyrNativeWindowAlive(int) { return 1; }
int zyrNativeHeldModifiers(void) { return -1; }
int zyrNativeManagerFullscreen(void) { return 0; }
void zyrNativeLeaveManagerFullscreen(void) {}
int zyrNativeConnectionLost(void) { return 0; }
void zyrNativeBoundOpen(void) {}
void zyrNativeOpenDone(void) {}
