// Key codes of the GLFW platform files.
#ifndef ZYR_GLFW_KEYS_H
#define ZYR_GLFW_KEYS_H

// What the user's keyboard layout prints on a GLFW key (glfwGetKeyName), or null for keys that
// print nothing or that the keyboard lacks.
typedef const char* (*ZyrGlfwKeyName)(int glfwKey);

// The zyr code of a GLFW key, by the shared key rule (zyr_keys.h). keyName is the layout's
// unshifted label of that key (null for keys that print nothing); layoutName reads the labels of
// the other keys, which decide whether a letter place without a Latin letter is its own letter.
int zyrGlfwKeyCode(int glfwKey, const char* keyName, ZyrGlfwKeyName layoutName);

#endif
