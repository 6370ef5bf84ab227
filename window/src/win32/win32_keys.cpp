#include "win32_keys.h"

#include <string.h>

#include "zyr.h"
#include "core/zyr_keys.h"

namespace {

// The Windows values, written out so this file needs no system header.
const unsigned kVkBack = 0x08;
const unsigned kVkTab = 0x09;
const unsigned kVkClear = 0x0C; // keypad 5 with NumLock off
const unsigned kVkReturn = 0x0D;
const unsigned kVkShift = 0x10;
const unsigned kVkControl = 0x11;
const unsigned kVkMenu = 0x12;
const unsigned kVkCapital = 0x14;
const unsigned kVkEscape = 0x1B;
const unsigned kVkSpace = 0x20;
const unsigned kVkPrior = 0x21;
const unsigned kVkNext = 0x22;
const unsigned kVkEnd = 0x23;
const unsigned kVkHome = 0x24;
const unsigned kVkLeft = 0x25;
const unsigned kVkUp = 0x26;
const unsigned kVkRight = 0x27;
const unsigned kVkDown = 0x28;
const unsigned kVkInsert = 0x2D;
const unsigned kVkDelete = 0x2E;
const unsigned kVkLeftWin = 0x5B;
const unsigned kVkRightWin = 0x5C;
const unsigned kVkNumpad0 = 0x60; // to VK_NUMPAD9 at 0x69
const unsigned kVkMultiply = 0x6A;
const unsigned kVkAdd = 0x6B;
const unsigned kVkSubtract = 0x6D;
const unsigned kVkDecimal = 0x6E;
const unsigned kVkDivide = 0x6F;
const unsigned kVkF1 = 0x70; // to VK_F12 at 0x7B
const unsigned kVkLeftShift = 0xA0;
const unsigned kVkRightShift = 0xA1;
const unsigned kVkLeftControl = 0xA2;
const unsigned kVkRightControl = 0xA3;
const unsigned kVkLeftMenu = 0xA4;
const unsigned kVkRightMenu = 0xA5;
const unsigned kVkUnassigned = 0xFF; // keyboards send it for keys with no virtual key
const unsigned kScanRightShift = 0x36;
const unsigned kWmKeyDown = 0x100;
const unsigned kWmKeyUp = 0x101;
const unsigned kWmSysKeyDown = 0x104;
const unsigned kWmSysKeyUp = 0x105;
const uint32_t kExtendedBit = 1u << 24;

const unsigned kMkButtonsAndKeys = 0x1F; // MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL, MK_MBUTTON
const double kWheelDelta = 120.0;

// The main block's places by set-1 scan code: the number row and the three letter rows.
struct PlaceRow {
    unsigned first;
    const char* places;
};
const PlaceRow kPlaceRows[] = {{0x02, "1234567890"}, {0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};

// The keypad's scan codes, which its keys keep with NumLock off, when their virtual keys are the
// navigation keys' (the dedicated navigation keys have the same scan codes, extended).
struct KeypadKey {
    unsigned scanCode;
    int code;
};
const KeypadKey kKeypad[] = {{0x47, ZYR_KEY_KP_7}, {0x48, ZYR_KEY_KP_8},      {0x49, ZYR_KEY_KP_9},
                             {0x4B, ZYR_KEY_KP_4}, {0x4C, ZYR_KEY_KP_5},      {0x4D, ZYR_KEY_KP_6},
                             {0x4F, ZYR_KEY_KP_1}, {0x50, ZYR_KEY_KP_2},      {0x51, ZYR_KEY_KP_3},
                             {0x52, ZYR_KEY_KP_0}, {0x53, ZYR_KEY_KP_DECIMAL}};

// The last scan code a layout labels: the main block and the keypad end at 0x58, and Wine gives
// some keys of layouts it does not know codes after them (0x60 for the French 2 key).
const unsigned kLastLabelledScanCode = 0x7F;

int mainBlockPlace(unsigned scanCode) {
    for (const PlaceRow& row : kPlaceRows) {
        unsigned length = (unsigned)strlen(row.places);
        if (scanCode >= row.first && scanCode < row.first + length) {
            return row.places[scanCode - row.first];
        }
    }
    return 0;
}

int keypadPlace(unsigned scanCode) {
    for (const KeypadKey& key : kKeypad) {
        if (key.scanCode == scanCode) {
            return key.code;
        }
    }
    return 0;
}

// A navigation key is the keypad's when its message is not extended.
int navigation(int code, unsigned scanCode, int extended) {
    if (extended) {
        return code;
    }
    int keypad = keypadPlace(scanCode);
    return keypad != 0 ? keypad : code;
}

int placeOf(unsigned virtualKey, unsigned scanCode, int extended) {
    if (virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad0 + 9) {
        return ZYR_KEY_KP_0 + (int)(virtualKey - kVkNumpad0);
    }
    if (virtualKey >= kVkF1 && virtualKey <= kVkF1 + 11) {
        return ZYR_KEY_F1 + (int)(virtualKey - kVkF1);
    }
    switch (virtualKey) {
    case kVkBack:
        return ZYR_KEY_BACKSPACE;
    case kVkTab:
        return ZYR_KEY_TAB;
    case kVkReturn:
        return extended ? ZYR_KEY_KP_ENTER : ZYR_KEY_ENTER;
    case kVkEscape:
        return ZYR_KEY_ESCAPE;
    case kVkSpace:
        return ZYR_KEY_SPACE;
    case kVkCapital:
        return ZYR_KEY_CAPS_LOCK;
    case kVkShift:
        return scanCode == kScanRightShift ? ZYR_KEY_RIGHT_SHIFT : ZYR_KEY_LEFT_SHIFT;
    case kVkControl:
        return extended ? ZYR_KEY_RIGHT_CTRL : ZYR_KEY_LEFT_CTRL;
    case kVkMenu:
        return extended ? ZYR_KEY_RIGHT_ALT : ZYR_KEY_LEFT_ALT;
    case kVkLeftShift:
        return ZYR_KEY_LEFT_SHIFT;
    case kVkRightShift:
        return ZYR_KEY_RIGHT_SHIFT;
    case kVkLeftControl:
        return ZYR_KEY_LEFT_CTRL;
    case kVkRightControl:
        return ZYR_KEY_RIGHT_CTRL;
    case kVkLeftMenu:
        return ZYR_KEY_LEFT_ALT;
    case kVkRightMenu:
        return ZYR_KEY_RIGHT_ALT;
    case kVkLeftWin:
        return ZYR_KEY_LEFT_SUPER;
    case kVkRightWin:
        return ZYR_KEY_RIGHT_SUPER;
    case kVkMultiply:
        return ZYR_KEY_KP_MULTIPLY;
    case kVkAdd:
        return ZYR_KEY_KP_ADD;
    case kVkSubtract:
        return ZYR_KEY_KP_SUBTRACT;
    case kVkDecimal:
        return ZYR_KEY_KP_DECIMAL;
    case kVkDivide:
        return ZYR_KEY_KP_DIVIDE;
    case kVkClear:
        return navigation(0, scanCode, extended);
    case kVkPrior:
        return navigation(ZYR_KEY_PAGE_UP, scanCode, extended);
    case kVkNext:
        return navigation(ZYR_KEY_PAGE_DOWN, scanCode, extended);
    case kVkEnd:
        return navigation(ZYR_KEY_END, scanCode, extended);
    case kVkHome:
        return navigation(ZYR_KEY_HOME, scanCode, extended);
    case kVkLeft:
        return navigation(ZYR_KEY_LEFT, scanCode, extended);
    case kVkUp:
        return navigation(ZYR_KEY_UP, scanCode, extended);
    case kVkRight:
        return navigation(ZYR_KEY_RIGHT, scanCode, extended);
    case kVkDown:
        return navigation(ZYR_KEY_DOWN, scanCode, extended);
    case kVkInsert:
        return navigation(ZYR_KEY_INSERT, scanCode, extended);
    case kVkDelete:
        return navigation(ZYR_KEY_DELETE, scanCode, extended);
    default:
        break;
    }
    int blockPlace = mainBlockPlace(scanCode);
    if (blockPlace != 0) {
        return extended ? 0 : blockPlace;
    }
    // Wine, when the X layout matches none of its own tables exactly, gives some keys scan codes
    // off the main block (0x60 for the French 2 key); their letter or digit virtual key still
    // names the place.
    bool letterOrDigitKey = (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
    return letterOrDigitKey ? (int)virtualKey : 0;
}

bool isNamed(int place) { return place != 0 && !(place >= 'A' && place <= 'Z') && !(place >= '0' && place <= '9'); }

ZyrKeyFacts factsOf(unsigned virtualKey, unsigned scanCode, int extended) {
    ZyrKeyFacts facts = {};
    facts.place = placeOf(virtualKey, scanCode, extended);
    facts.platformNumber = virtualKey < kVkUnassigned ? (int)virtualKey : 0;
    return facts;
}

void gatherKeys(ZyrKeyTable* table, void* context) {
    static_assert(kLastLabelledScanCode < ZYR_KEY_TABLE_SLOTS, "a slot for every labelled scan code");
    ZyrWin32LayoutOf layoutOf = *(const ZyrWin32LayoutOf*)context;
    for (unsigned scanCode = 1; scanCode <= kLastLabelledScanCode; scanCode++) {
        ZyrWin32LayoutKey key = layoutOf(scanCode);
        ZyrKeyFacts facts = factsOf(key.virtualKey, scanCode, 0);
        facts.label = key.label;
        zyrKeyTablePut(table, (int)scanCode, &facts);
    }
}

bool isKeyMessage(unsigned message) {
    return message == kWmKeyDown || message == kWmKeyUp || message == kWmSysKeyDown || message == kWmSysKeyUp;
}
bool isRelease(unsigned message) { return message == kWmKeyUp || message == kWmSysKeyUp; }

} // namespace

void zyrWin32KeyTableBuild(ZyrKeyTable* table, ZyrWin32LayoutOf layoutOf) {
    zyrKeyTableBuild(table, gatherKeys, &layoutOf);
}

int zyrWin32KeyCode(ZyrKeyTable* table, unsigned virtualKey, unsigned scanCode, int extended,
                    ZyrWin32LayoutOf layoutOf) {
    ZyrKeyFacts press = factsOf(virtualKey, scanCode, extended);
    // A named key is known by its place, whatever the layout (the keypad's virtual keys change
    // with NumLock), and an extended key is none that a layout labels.
    bool labelled = !isNamed(press.place) && !extended && scanCode != 0 && scanCode <= kLastLabelledScanCode;
    if (!labelled) {
        return zyrKeyTablePress(table, -1, &press, gatherKeys, &layoutOf);
    }
    press.label = layoutOf(scanCode).label;
    return zyrKeyTablePress(table, (int)scanCode, &press, gatherKeys, &layoutOf);
}

int zyrWin32IsAltGrCtrl(const ZyrWin32KeyMessage* now, const ZyrWin32KeyMessage* next) {
    if (!isKeyMessage(now->message) || now->virtualKey != kVkControl || (now->lParam & kExtendedBit) != 0) {
        return 0;
    }
    return next != nullptr && isKeyMessage(next->message) && next->virtualKey == kVkMenu &&
           (next->lParam & kExtendedBit) != 0 && isRelease(next->message) == isRelease(now->message) &&
           next->time == now->time;
}

// The MK_* bits are zyr's own button and Shift/Ctrl bits; the X buttons have none.
int zyrWin32Flags(unsigned keyState, int altHeld) {
    return (int)(keyState & kMkButtonsAndKeys) | (altHeld ? ZYR_MOD_ALT : 0);
}

double zyrWin32WheelOffset(int delta) { return delta / kWheelDelta; }
