/*
 * Turns the browser's key, button and wheel values into zyr's, with keys found by a linear search
 * of one table of places. A place's index ties the parts together: plus one it is the platform
 * number, and unchanged it is the slot in both the layout's labels and its code table.
 * zyrWebLayoutSet records a label and drops the codes built from the old ones; zyrWebKey then
 * hands the core gatherPlaces, so that the table can be filled again from the labels. With no map
 * recorded, the pressed character itself serves as the label.
 */
#include "web_keys.h"

#include <string.h>

#include "zyr.h"
#include "core/zyr_keys.h"
#include "core/zyr_text.h"

const double kWebWheelPixelsPerStep = 120.0; // Chromium's notch on Linux
const double kWebWheelLinesPerStep = 3.0;    // Firefox's notch

namespace {

// A place and what it is: a letter or digit of the US layout, a portable named code, a
// punctuation place, or 0 for a key that only has its platform number.
struct Place {
    // Matched by strcmp, so the spelling and case must be exactly the browser's.
    const char* code;
    int zyrCode;
};

// The order of the rows sets the platform numbers: KeyA is 1, KeyZ 26, Digit0 27. A row put in the
// middle shifts the number of each row after it. MetaLeft and OSLeft share a zyr code but still
// have numbers of their own.
const Place kPlaces[] = {
    {"KeyA", 'A'},
    {"KeyB", 'B'},
    {"KeyC", 'C'},
    {"KeyD", 'D'},
    {"KeyE", 'E'},
    {"KeyF", 'F'},
    {"KeyG", 'G'},
    {"KeyH", 'H'},
    {"KeyI", 'I'},
    {"KeyJ", 'J'},
    {"KeyK", 'K'},
    {"KeyL", 'L'},
    {"KeyM", 'M'},
    {"KeyN", 'N'},
    {"KeyO", 'O'},
    {"KeyP", 'P'},
    {"KeyQ", 'Q'},
    {"KeyR", 'R'},
    {"KeyS", 'S'},
    {"KeyT", 'T'},
    {"KeyU", 'U'},
    {"KeyV", 'V'},
    {"KeyW", 'W'},
    {"KeyX", 'X'},
    {"KeyY", 'Y'},
    {"KeyZ", 'Z'},
    {"Digit0", '0'},
    {"Digit1", '1'},
    {"Digit2", '2'},
    {"Digit3", '3'},
    {"Digit4", '4'},
    {"Digit5", '5'},
    {"Digit6", '6'},
    {"Digit7", '7'},
    {"Digit8", '8'},
    {"Digit9", '9'},
    {"Escape", ZYR_KEY_ESCAPE},
    {"Space", ZYR_KEY_SPACE},
    {"Enter", ZYR_KEY_ENTER},
    {"Tab", ZYR_KEY_TAB},
    {"Backspace", ZYR_KEY_BACKSPACE},
    {"Insert", ZYR_KEY_INSERT},
    {"Delete", ZYR_KEY_DELETE},
    {"Home", ZYR_KEY_HOME},
    {"End", ZYR_KEY_END},
    {"PageUp", ZYR_KEY_PAGE_UP},
    {"PageDown", ZYR_KEY_PAGE_DOWN},
    {"ArrowLeft", ZYR_KEY_LEFT},
    {"ArrowRight", ZYR_KEY_RIGHT},
    {"ArrowUp", ZYR_KEY_UP},
    {"ArrowDown", ZYR_KEY_DOWN},
    {"F1", ZYR_KEY_F1},
    {"F2", ZYR_KEY_F1 + 1},
    {"F3", ZYR_KEY_F1 + 2},
    {"F4", ZYR_KEY_F1 + 3},
    {"F5", ZYR_KEY_F1 + 4},
    {"F6", ZYR_KEY_F1 + 5},
    {"F7", ZYR_KEY_F1 + 6},
    {"F8", ZYR_KEY_F1 + 7},
    {"F9", ZYR_KEY_F1 + 8},
    {"F10", ZYR_KEY_F1 + 9},
    {"F11", ZYR_KEY_F1 + 10},
    {"F12", ZYR_KEY_F1 + 11},
    {"ShiftLeft", ZYR_KEY_LEFT_SHIFT},
    {"ShiftRight", ZYR_KEY_RIGHT_SHIFT},
    {"ControlLeft", ZYR_KEY_LEFT_CTRL},
    {"ControlRight", ZYR_KEY_RIGHT_CTRL},
    {"AltLeft", ZYR_KEY_LEFT_ALT},
    {"AltRight", ZYR_KEY_RIGHT_ALT},
    {"MetaLeft", ZYR_KEY_LEFT_SUPER},
    {"MetaRight", ZYR_KEY_RIGHT_SUPER},
    {"OSLeft", ZYR_KEY_LEFT_SUPER},
    {"OSRight", ZYR_KEY_RIGHT_SUPER},
    {"CapsLock", ZYR_KEY_CAPS_LOCK},
    {"Numpad0", ZYR_KEY_KP_0},
    {"Numpad1", ZYR_KEY_KP_0 + 1},
    {"Numpad2", ZYR_KEY_KP_0 + 2},
    {"Numpad3", ZYR_KEY_KP_0 + 3},
    {"Numpad4", ZYR_KEY_KP_0 + 4},
    {"Numpad5", ZYR_KEY_KP_0 + 5},
    {"Numpad6", ZYR_KEY_KP_0 + 6},
    {"Numpad7", ZYR_KEY_KP_0 + 7},
    {"Numpad8", ZYR_KEY_KP_0 + 8},
    {"Numpad9", ZYR_KEY_KP_0 + 9},
    {"NumpadEnter", ZYR_KEY_KP_ENTER},
    {"NumpadDecimal", ZYR_KEY_KP_DECIMAL},
    {"NumpadAdd", ZYR_KEY_KP_ADD},
    {"NumpadSubtract", ZYR_KEY_KP_SUBTRACT},
    {"NumpadMultiply", ZYR_KEY_KP_MULTIPLY},
    {"NumpadDivide", ZYR_KEY_KP_DIVIDE},
    // Punctuation places: their code follows the label, or is ZYR_KEY_OTHER + their number.
    {"Minus", ZYR_KEY_MINUS},
    {"Equal", ZYR_KEY_EQUAL},
    {"BracketLeft", ZYR_KEY_LEFT_BRACKET},
    {"BracketRight", ZYR_KEY_RIGHT_BRACKET},
    {"Backslash", ZYR_KEY_BACKSLASH},
    {"Semicolon", ZYR_KEY_SEMICOLON},
    {"Quote", ZYR_KEY_APOSTROPHE},
    {"Backquote", ZYR_KEY_GRAVE},
    {"Comma", ZYR_KEY_COMMA},
    {"Period", ZYR_KEY_PERIOD},
    {"Slash", ZYR_KEY_SLASH},
    {"IntlBackslash", ZYR_KEY_NON_US_BACKSLASH},
    // Keys without a portable place: ZYR_KEY_OTHER + their number.
    {"IntlRo", 0},
    {"IntlYen", 0},
    {"NumLock", 0},
    {"ScrollLock", 0},
    {"Pause", 0},
    {"PrintScreen", 0},
    {"ContextMenu", 0},
    {"NumpadEqual", 0},
    {"NumpadComma", 0},
    {"F13", 0},
    {"F14", 0},
    {"F15", 0},
    {"F16", 0},
    {"F17", 0},
    {"F18", 0},
    {"F19", 0},
    {"F20", 0},
    {"F21", 0},
    {"F22", 0},
    {"F23", 0},
    {"F24", 0},
};

const int kPlaceCount = (int)(sizeof kPlaces / sizeof kPlaces[0]);
// Labels are indexed by place with no check at run time, so a longer table has to fail here.
static_assert(kPlaceCount <= (int)(sizeof(ZyrWebLayout::labels) / sizeof(uint32_t)), "a label for every place");
static_assert(kPlaceCount <= ZYR_KEY_TABLE_SLOTS, "a slot for every place");

// The context must be the ZyrWebLayout whose code table is being filled, as zyrWebKey passes it.
void gatherPlaces(ZyrKeyTable* table, void* context) {
    const ZyrWebLayout* layout = (const ZyrWebLayout*)context;
    for (int i = 0; i < kPlaceCount; i++) {
        // Slot i carries number i + 1, the same number zyrWebPlaceNumber gives, so a press and its
        // slot agree.
        ZyrKeyFacts facts = {kPlaces[i].zyrCode, layout->labels[i], 0, i + 1};
        zyrKeyTablePut(table, i, &facts);
    }
}

} // namespace

int zyrWebPlaceCount(void) { return kPlaceCount; }

int zyrWebPlaceNumber(const char* code) {
    if (code == nullptr) {
        return 0;
    }
    for (int i = 0; i < kPlaceCount; i++) {
        if (strcmp(kPlaces[i].code, code) == 0) {
            return i + 1;
        }
    }
    // Real numbers start at 1, which leaves 0 free to mean no place.
    return 0;
}

void zyrWebLayoutSet(ZyrWebLayout* layout, const char* code, const char* label) {
    int number = zyrWebPlaceNumber(code);
    // An unknown place returns before known is set, so a map of nothing but unknown places still
    // counts as no map.
    if (number == 0) {
        return;
    }
    layout->known = 1;
    layout->labels[number - 1] = zyrUtf8SingleCodePoint(label);
    // The codes were decided from the old labels; left marked as built, they would outlive the
    // change.
    layout->codes.built = 0;
}

ZyrKey zyrWebKey(const char* code, const char* key, ZyrWebLayout* layout) {
    int number = zyrWebPlaceNumber(code);
    ZyrKeyFacts press = {};
    // Number 0 must not reach the table, where it would read index -1.
    press.place = number != 0 ? kPlaces[number - 1].zyrCode : 0;
    press.platformNumber = number;
    // The map's label is the unshifted one, and where it has none the place prints nothing;
    // KeyboardEvent.key may be shifted, which only changes a letter's case or takes a number-row
    // symbol to its digit.
    bool mapped = layout != nullptr && layout->known && number != 0;
    if (!mapped) {
        press.label = zyrUtf8SingleCodePoint(key);
        // Without a map there is no table to look in, hence no slot and no gatherer.
        return zyrKeyTablePress(nullptr, -1, &press, nullptr, nullptr);
    }
    press.label = layout->labels[number - 1];
    // The slot is the number less one: KeyQ has number 17 and looks in slot 16.
    return zyrKeyTablePress(&layout->codes, number - 1, &press, gatherPlaces, layout);
}

int zyrWebKeyTellsOfNewLayout(const char* code, const char* key, const ZyrWebLayout* layout) {
    int number = zyrWebPlaceNumber(code);
    if (layout == nullptr || !layout->known || number == 0) {
        return 0;
    }
    uint32_t mapped = layout->labels[number - 1];
    uint32_t printed = zyrUtf8SingleCodePoint(key);
    // A named key such as Enter prints no single character, and a place without a label has
    // nothing to compare with; neither tells of a change.
    if (mapped == 0 || printed == 0 || printed == mapped) {
        return 0;
    }
    int letter = zyrKeyLabelLetter(printed);
    // Two labels that are not letters would both give 0 and seem equal, so a printed non-letter
    // that differs counts at once. On a place mapped to q, Q is the same letter and gives 0, while
    // a gives 1.
    return letter == 0 || letter != zyrKeyLabelLetter(mapped);
}

// Reads only the lowest three button bits: 5 gives left and middle. The side buttons' bits 8 and
// 16 are dropped here, and flagsOf adds them from zyrWebSideButtonFlags.
int zyrWebFlags(int buttons, int shift, int ctrl, int alt) {
    int flags = 0;
    if (buttons & 1) {
        flags |= ZYR_MOD_LEFT;
    }
    if (buttons & 2) {
        flags |= ZYR_MOD_RIGHT;
    }
    if (buttons & 4) {
        flags |= ZYR_MOD_MIDDLE;
    }
    return flags | zyrModifierFlags(shift, ctrl, alt);
}

double zyrWebWheelOffset(double deltaY, int deltaMode) {
    // The browser counts down as positive; zyr counts up.
    switch (deltaMode) {
    case 0:
        // Fractions are kept: 120 pixels down is -1 step, 60 pixels up is 0.5.
        return -deltaY / kWebWheelPixelsPerStep;
    case 1:
        return -deltaY / kWebWheelLinesPerStep;
    // Pages, and any other mode, count one step a unit.
    default:
        return -deltaY;
    }
}
