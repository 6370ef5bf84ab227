#include "wayland_keys.h"

#include <string.h>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "zyr.h"

namespace {

// The US letters of the three letter rows, from the first evdev code of each.
struct LetterRow {
    uint32_t first;
    const char* letters;
};
const LetterRow kLetterRows[] = {{KEY_Q, "QWERTYUIOP"}, {KEY_A, "ASDFGHJKL"}, {KEY_Z, "ZXCVBNM"}};

int placeLetter(uint32_t evdevKey) {
    for (const LetterRow& row : kLetterRows) {
        uint32_t length = (uint32_t)strlen(row.letters);
        if (evdevKey >= row.first && evdevKey < row.first + length) {
            return row.letters[evdevKey - row.first];
        }
    }
    return 0;
}

// The number row: 1 to 9, then 0.
int placeDigit(uint32_t evdevKey) {
    if (evdevKey >= KEY_1 && evdevKey <= KEY_9) {
        return (int)('1' + (evdevKey - KEY_1));
    }
    return evdevKey == KEY_0 ? '0' : 0;
}

int labelCode(uint32_t codePoint) {
    if (codePoint >= 'a' && codePoint <= 'z') {
        return (int)(codePoint - 'a' + 'A');
    }
    if ((codePoint >= 'A' && codePoint <= 'Z') || (codePoint >= '0' && codePoint <= '9')) {
        return (int)codePoint;
    }
    return 0;
}

} // namespace

int zyrWaylandKeyCode(uint32_t evdevKey, uint32_t keysym, uint32_t codePoint) {
    int label = labelCode(codePoint);
    if (label != 0) {
        return label;
    }
    if (keysym == XKB_KEY_Escape) {
        return ZYR_KEY_ESCAPE;
    }
    // The number row carries its digit even where the layout needs Shift to type it.
    int digit = placeDigit(evdevKey);
    if (digit != 0) {
        return digit;
    }
    // A Cyrillic, Greek or Hebrew label (any that is not ASCII) on a letter place: that place's
    // letter, so that the letter commands work on every layout. ASCII punctuation there stays
    // other (the French comma in the US M place).
    int letter = placeLetter(evdevKey);
    if (letter != 0 && codePoint >= 0x80) {
        return letter;
    }
    return evdevKey == 0 ? ZYR_KEY_OTHER : ZYR_KEY_OTHER + (int)evdevKey;
}

int zyrWaylandHeldAfter(int heldButtons, uint32_t button, int pressed) {
    int bit = 0;
    switch (button) {
    case BTN_LEFT:
        bit = ZYR_MOD_LEFT;
        break;
    case BTN_RIGHT:
        bit = ZYR_MOD_RIGHT;
        break;
    case BTN_MIDDLE:
        bit = ZYR_MOD_MIDDLE;
        break;
    default:
        return heldButtons;
    }
    return pressed ? (heldButtons | bit) : (heldButtons & ~bit);
}

int zyrWaylandFlags(int heldButtons, int shift, int ctrl, int alt) {
    int flags = heldButtons & (ZYR_MOD_LEFT | ZYR_MOD_RIGHT | ZYR_MOD_MIDDLE);
    if (shift) {
        flags |= ZYR_MOD_SHIFT;
    }
    if (ctrl) {
        flags |= ZYR_MOD_CTRL;
    }
    if (alt) {
        flags |= ZYR_MOD_ALT;
    }
    return flags;
}

double zyrWaylandWheelOffset(int haveSteps, int steps, double distance) {
    // Wayland counts down and right as positive; zyr counts up.
    return haveSteps ? -(double)steps : -distance / 10.0;
}
