// Key codes of the GLFW platform files.
#ifndef ZYR_GLFW_KEYS_H
#define ZYR_GLFW_KEYS_H

// The zyr code of a GLFW key. keyName is what the user's keyboard layout prints on that key
// (glfwGetKeyName), or null for keys that print nothing; letters and digits follow it.
int zyrKeyCode(int glfwKey, const char* keyName);

#endif
