#include "glfw_keys.h"

#include <GLFW/glfw3.h>

#include "zyr.h"

namespace {

// The letter or digit a layout prints on a key, or 0 for anything else.
int labelCode(const char* keyName) {
    if (keyName == nullptr || keyName[0] == '\0' || keyName[1] != '\0') {
        return 0;
    }
    char c = keyName[0];
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 'A';
    }
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return c;
    }
    return 0;
}

bool isLetterKey(int glfwKey) { return glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z; }
bool isDigitKey(int glfwKey) { return glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9; }

} // namespace

int zyrKeyCode(int glfwKey, const char* keyName) {
    int label = labelCode(keyName);
    if (label != 0) {
        return label;
    }
    switch (glfwKey) {
    case GLFW_KEY_ESCAPE:
        return ZYR_KEY_ESCAPE;
    case GLFW_KEY_UNKNOWN:
        return ZYR_KEY_OTHER;
    default:
        // The number row carries its digit even where the layout needs Shift to type it.
        if (isDigitKey(glfwKey)) {
            return glfwKey;
        }
        // Without a layout name the key's US position is all there is to go by.
        if (isLetterKey(glfwKey) && keyName == nullptr) {
            return glfwKey;
        }
        // Everything else, including a letter position labelled with punctuation, stays clear
        // of the letter and digit codes.
        return ZYR_KEY_OTHER + glfwKey;
    }
}
