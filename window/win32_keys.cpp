#include "win32_keys.h"

#include "zyr.h"

namespace {

// The Windows values, written out so this file needs no system header.
const unsigned kVkEscape = 0x1B;
const unsigned kVkNumpad0 = 0x60;        // to VK_NUMPAD9 at 0x69
const unsigned kVkUnassigned = 0xFF;     // keyboards send it for keys with no virtual key
const unsigned kMkButtonsAndKeys = 0x1F; // MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL, MK_MBUTTON
const double kWheelDelta = 120.0;

bool isLetter(unsigned virtualKey) { return virtualKey >= 'A' && virtualKey <= 'Z'; }
bool isDigit(unsigned virtualKey) { return virtualKey >= '0' && virtualKey <= '9'; }
bool isKeypadDigit(unsigned virtualKey) { return virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad0 + 9; }

} // namespace

int zyrWin32KeyCode(unsigned virtualKey) {
    switch (virtualKey) {
    case kVkEscape:
        return ZYR_KEY_ESCAPE;
    case 0:
    case kVkUnassigned:
        return ZYR_KEY_OTHER; // no key the system can name
    default:
        if (isLetter(virtualKey) || isDigit(virtualKey)) {
            return (int)virtualKey;
        }
        if (isKeypadDigit(virtualKey)) {
            return '0' + (int)(virtualKey - kVkNumpad0); // the digit printed on it, as elsewhere
        }
        if (virtualKey < kVkUnassigned) {
            return ZYR_KEY_OTHER + (int)virtualKey;
        }
        return ZYR_KEY_OTHER; // beyond the one-byte codes: unknown
    }
}

// The MK_* bits are zyr's own button and Shift/Ctrl bits; the X buttons have none.
int zyrWin32Flags(unsigned keyState, int altHeld) {
    return (int)(keyState & kMkButtonsAndKeys) | (altHeld ? ZYR_MOD_ALT : 0);
}

double zyrWin32WheelOffset(int delta) { return delta / kWheelDelta; }
