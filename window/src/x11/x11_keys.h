// Key codes of the X11 platform files.
#ifndef ZYR_X11_KEYS_H
#define ZYR_X11_KEYS_H

// What the user's keyboard layout prints on a GLFW key (glfwGetKeyName), or null for keys that
// print nothing or that the keyboard lacks.
typedef const char* (*ZyrX11KeyName)(int glfwKey);

// The zyr code of a GLFW key, by the shared key rule (zyr_keys.h). keyName is the layout's
// unshifted label of that key (null for keys that print nothing); layoutName reads the labels of
// the other keys, which decide whether a letter place without a Latin letter is its own letter.
int zyrX11KeyCode(int glfwKey, const char* keyName, ZyrX11KeyName layoutName);

#endif
