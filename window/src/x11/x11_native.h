// What the X11 platform asks of the X server underneath, where GLFW itself does not tell.
#ifndef ZYR_X11_NATIVE_H
#define ZYR_X11_NATIVE_H

#include <GLFW/glfw3.h>

// Starts watching the window for destruction by another program (call after creating it).
void zyrX11Watch(GLFWwindow* window);

// Stops watching; call after glfwTerminate.
void zyrX11Unwatch(void);

// 0 once the window is known to be gone; asks the server when ask is set, which costs a round trip.
int zyrX11WindowAlive(int ask);

// The Shift, Ctrl and Alt flags (ZYR_MOD_*) of the keys held now, however long ago they were
// pressed; -1 where the system cannot tell.
int zyrX11HeldModifiers(void);

// 1 while the window manager shows the window full screen by its own means (the user asked it to),
// else 0, also where the system cannot tell.
int zyrX11ManagerFullscreen(void);

// Asks the window manager to end that full screen and show the window as it was before.
void zyrX11LeaveManagerFullscreen(void);

#endif
