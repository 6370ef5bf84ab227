/*
 * Turns GLFW key numbers into the facts zyr's key table holds: a place, a label and the platform's
 * own number. Building the table and handling a key press both go through factsOf, so a pressed
 * key is described by the same rules as the table's entries. The table belongs to the caller, and
 * the layout's names come in through a function pointer, so nothing here keeps state between
 * calls.
 */
#include "x11_keys.h"

#include <GLFW/glfw3.h>

#include "zyr.h"
#include "core/zyr_keys.h"
#include "core/zyr_text.h"

namespace {

// One row pairing a GLFW key with its zyr code, for keys whose code is not worked out by
// arithmetic in placeOf.
struct NamedKey {
    int glfwKey;
    int code;
};

// GLFW's keys are places (its keypad keys stay keypad keys with NumLock off).
const NamedKey kNamedKeys[] = {
    {GLFW_KEY_ESCAPE, ZYR_KEY_ESCAPE},
    {GLFW_KEY_SPACE, ZYR_KEY_SPACE},
    {GLFW_KEY_ENTER, ZYR_KEY_ENTER},
    {GLFW_KEY_TAB, ZYR_KEY_TAB},
    {GLFW_KEY_BACKSPACE, ZYR_KEY_BACKSPACE},
    {GLFW_KEY_INSERT, ZYR_KEY_INSERT},
    {GLFW_KEY_DELETE, ZYR_KEY_DELETE},
    {GLFW_KEY_HOME, ZYR_KEY_HOME},
    {GLFW_KEY_END, ZYR_KEY_END},
    {GLFW_KEY_PAGE_UP, ZYR_KEY_PAGE_UP},
    {GLFW_KEY_PAGE_DOWN, ZYR_KEY_PAGE_DOWN},
    {GLFW_KEY_LEFT, ZYR_KEY_LEFT},
    {GLFW_KEY_RIGHT, ZYR_KEY_RIGHT},
    {GLFW_KEY_UP, ZYR_KEY_UP},
    {GLFW_KEY_DOWN, ZYR_KEY_DOWN},
    {GLFW_KEY_LEFT_SHIFT, ZYR_KEY_LEFT_SHIFT},
    {GLFW_KEY_RIGHT_SHIFT, ZYR_KEY_RIGHT_SHIFT},
    {GLFW_KEY_LEFT_CONTROL, ZYR_KEY_LEFT_CTRL},
    {GLFW_KEY_RIGHT_CONTROL, ZYR_KEY_RIGHT_CTRL},
    {GLFW_KEY_LEFT_ALT, ZYR_KEY_LEFT_ALT},
    {GLFW_KEY_RIGHT_ALT, ZYR_KEY_RIGHT_ALT},
    {GLFW_KEY_LEFT_SUPER, ZYR_KEY_LEFT_SUPER},
    {GLFW_KEY_RIGHT_SUPER, ZYR_KEY_RIGHT_SUPER},
    {GLFW_KEY_CAPS_LOCK, ZYR_KEY_CAPS_LOCK},
    {GLFW_KEY_KP_DECIMAL, ZYR_KEY_KP_DECIMAL},
    {GLFW_KEY_KP_DIVIDE, ZYR_KEY_KP_DIVIDE},
    {GLFW_KEY_KP_MULTIPLY, ZYR_KEY_KP_MULTIPLY},
    {GLFW_KEY_KP_SUBTRACT, ZYR_KEY_KP_SUBTRACT},
    {GLFW_KEY_KP_ADD, ZYR_KEY_KP_ADD},
    {GLFW_KEY_KP_ENTER, ZYR_KEY_KP_ENTER},
    {GLFW_KEY_GRAVE_ACCENT, ZYR_KEY_GRAVE},
    {GLFW_KEY_MINUS, ZYR_KEY_MINUS},
    {GLFW_KEY_EQUAL, ZYR_KEY_EQUAL},
    {GLFW_KEY_LEFT_BRACKET, ZYR_KEY_LEFT_BRACKET},
    {GLFW_KEY_RIGHT_BRACKET, ZYR_KEY_RIGHT_BRACKET},
    {GLFW_KEY_BACKSLASH, ZYR_KEY_BACKSLASH},
    {GLFW_KEY_SEMICOLON, ZYR_KEY_SEMICOLON},
    {GLFW_KEY_APOSTROPHE, ZYR_KEY_APOSTROPHE},
    {GLFW_KEY_COMMA, ZYR_KEY_COMMA},
    {GLFW_KEY_PERIOD, ZYR_KEY_PERIOD},
    {GLFW_KEY_SLASH, ZYR_KEY_SLASH},
    {GLFW_KEY_WORLD_2, ZYR_KEY_NON_US_BACKSLASH}, // GLFW's name for the ISO key beside the left Shift
};

// Gives the zyr code of a key's place, whatever the layout prints on it. Returns 0 for keys
// without one, such as F13 or GLFW_KEY_UNKNOWN.
int placeOf(int glfwKey) {
    if ((glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) || (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9)) {
        return glfwKey; // GLFW numbers these places by their US characters, as zyr does
    }
    if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) {
        // Relies on both sides numbering F1 to F12 without gaps: F5 is 4 past GLFW_KEY_F1, so it
        // becomes ZYR_KEY_F1 + 4.
        return ZYR_KEY_F1 + (glfwKey - GLFW_KEY_F1);
    }
    if (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_9) {
        return ZYR_KEY_KP_0 + (glfwKey - GLFW_KEY_KP_0);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.glfwKey == glfwKey) {
            return named.code;
        }
    }
    return 0;
}

ZyrKeyFacts factsOf(int glfwKey, const char* label) {
    ZyrKeyFacts facts = {};
    facts.place = placeOf(glfwKey);
    facts.label = zyrUtf8SingleCodePoint(label);
    // GLFW_KEY_UNKNOWN is -1 and is stored as 0.
    facts.platformNumber = glfwKey > 0 ? glfwKey : 0;
    return facts;
}

// gatherKeys uses the GLFW key number itself as the slot, so the highest number must stay below
// the slot count.
static_assert(GLFW_KEY_LAST < ZYR_KEY_TABLE_SLOTS, "a slot for every GLFW key");

// The context is the address of a ZyrX11KeyName, not the function pointer itself, as C++ does not
// promise that a function pointer fits in a void*.
void gatherKeys(ZyrKeyTable* table, void* context) {
    ZyrX11KeyName layoutName = *(const ZyrX11KeyName*)context;
    // GLFW_KEY_SPACE is GLFW's lowest key number. The range has gaps, and numbers in them are put
    // too, with place 0.
    for (int key = GLFW_KEY_SPACE; key <= GLFW_KEY_LAST; key++) {
        ZyrKeyFacts facts = factsOf(key, layoutName(key));
        zyrKeyTablePut(table, key, &facts);
    }
}

} // namespace

void zyrX11KeyTableBuild(ZyrKeyTable* table, ZyrX11KeyName layoutName) {
    // The address is that of a parameter, so it is good only until this call returns.
    zyrKeyTableBuild(table, gatherKeys, &layoutName);
}

ZyrKey zyrX11Key(ZyrKeyTable* table, int glfwKey, const char* keyName, ZyrX11KeyName layoutName) {
    ZyrKeyFacts press = factsOf(glfwKey, keyName);
    return zyrKeyTablePress(table, glfwKey, &press, gatherKeys, &layoutName);
}
