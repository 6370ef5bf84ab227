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

// Whether a key of the layout other than this one prints that letter.
bool letterElsewhere(int letter, int glfwKey, ZyrGlfwKeyName layoutName) {
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; key++) {
        if (key != glfwKey && labelCode(layoutName(key)) == letter) {
            return true;
        }
    }
    return false;
}

} // namespace

int zyrGlfwKeyCode(int glfwKey, const char* keyName, ZyrGlfwKeyName layoutName) {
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
        // A letter position labelled otherwise (Cyrillic, Greek, an accent, or the punctuation
        // that Hebrew and Greek put on the Q place) is its own letter when no key of the layout
        // prints that letter, as on Russian. Where the letter has moved to another key, as French
        // moves M off the comma's key, that key has it and this one stays clear, so that no letter
        // ever comes from two keys. Without a label the position is all there is to go by.
        if (isLetterKey(glfwKey) && (keyName == nullptr || !letterElsewhere(glfwKey, glfwKey, layoutName))) {
            return glfwKey;
        }
        return ZYR_KEY_OTHER + glfwKey;
    }
}
