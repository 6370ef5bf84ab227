#include "win32_keys.h"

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

// The main block's places by set-1 scan code: the number row, the three letter rows and their
// punctuation.
struct BlockPlace {
    unsigned scanCode;
    int place;
};
const BlockPlace kBlockPlaces[] = {
    {0x02, '1'},
    {0x03, '2'},
    {0x04, '3'},
    {0x05, '4'},
    {0x06, '5'},
    {0x07, '6'},
    {0x08, '7'},
    {0x09, '8'},
    {0x0A, '9'},
    {0x0B, '0'},
    {0x0C, ZYR_KEY_MINUS},
    {0x0D, ZYR_KEY_EQUAL},
    {0x10, 'Q'},
    {0x11, 'W'},
    {0x12, 'E'},
    {0x13, 'R'},
    {0x14, 'T'},
    {0x15, 'Y'},
    {0x16, 'U'},
    {0x17, 'I'},
    {0x18, 'O'},
    {0x19, 'P'},
    {0x1A, ZYR_KEY_LEFT_BRACKET},
    {0x1B, ZYR_KEY_RIGHT_BRACKET},
    {0x1E, 'A'},
    {0x1F, 'S'},
    {0x20, 'D'},
    {0x21, 'F'},
    {0x22, 'G'},
    {0x23, 'H'},
    {0x24, 'J'},
    {0x25, 'K'},
    {0x26, 'L'},
    {0x27, ZYR_KEY_SEMICOLON},
    {0x28, ZYR_KEY_APOSTROPHE},
    {0x29, ZYR_KEY_GRAVE},
    {0x2B, ZYR_KEY_BACKSLASH},
    {0x2C, 'Z'},
    {0x2D, 'X'},
    {0x2E, 'C'},
    {0x2F, 'V'},
    {0x30, 'B'},
    {0x31, 'N'},
    {0x32, 'M'},
    {0x33, ZYR_KEY_COMMA},
    {0x34, ZYR_KEY_PERIOD},
    {0x35, ZYR_KEY_SLASH},
    {0x56, ZYR_KEY_NON_US_BACKSLASH},
};

// The order in which X numbers the main block's keys (the number row, the three letter rows, the
// grave after the A row's apostrophe, the backslash before the Z row): Wine hands out its made-up
// scan codes in that order. The ISO key is not among them: X numbers its level-three key before
// it, which has a made-up code on every layout.
const unsigned kXOrder[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
                            0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,
                            0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,
                            0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35};

// Wine gives the keys of an X layout it cannot match to its own tables scan codes of its own,
// one after another from this one, where Windows has none.
const unsigned kFirstMadeUpScanCode = 0x60;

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
// some keys of layouts it does not know codes after them (0x60 for the French 2 key, up to 0x80
// for the Russian letters).
const unsigned kLastLabelledScanCode = 0xFF;

int mainBlockPlace(unsigned scanCode) {
    for (const BlockPlace& key : kBlockPlaces) {
        if (key.scanCode == scanCode) {
            return key.place;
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

// A named key is known by place alone; letters, digits and punctuation are labelled by layouts.
bool isNamed(int place) {
    return place != 0 && !(place >= 'A' && place <= 'Z') && !(place >= '0' && place <= '9') &&
           !(place >= ZYR_KEY_GRAVE && place <= ZYR_KEY_NON_US_BACKSLASH);
}

ZyrKeyFacts factsOf(unsigned virtualKey, unsigned scanCode, int extended) {
    ZyrKeyFacts facts = {};
    facts.place = placeOf(virtualKey, scanCode, extended);
    facts.platformNumber = virtualKey < kVkUnassigned ? (int)virtualKey : 0;
    return facts;
}

// Windows gives every key of the main block its scan code on every layout, so there each of
// those keys has a virtual key. Under Wine the keys it left without one have the made-up codes
// instead, in X's order: those codes, taken in turn from the first, are those places. A run of
// made-up codes that does not start at the first one is none of Wine's, and changes nothing.
void placeMadeUpScanCodes(ZyrKeyTable* table) {
    unsigned madeUp = kFirstMadeUpScanCode;
    for (unsigned scanCode : kXOrder) {
        if (table->keys[scanCode].platformNumber != 0) {
            continue;
        }
        if (madeUp > kLastLabelledScanCode || table->keys[madeUp].platformNumber == 0) {
            return;
        }
        table->keys[madeUp].place = mainBlockPlace(scanCode);
        madeUp++;
    }
}

void gatherKeys(ZyrKeyTable* table, void* context) {
    static_assert(kLastLabelledScanCode < ZYR_KEY_TABLE_SLOTS, "a slot for every labelled scan code");
    ZyrWin32LayoutOf layoutOf = *(const ZyrWin32LayoutOf*)context;
    for (unsigned scanCode = 1; scanCode <= kLastLabelledScanCode; scanCode++) {
        ZyrWin32LayoutKey key = layoutOf(scanCode);
        ZyrKeyFacts facts = factsOf(key.virtualKey, scanCode, 0);
        facts.label = key.label;
        if (key.levelThree && scanCode >= kFirstMadeUpScanCode) {
            facts.place = ZYR_KEY_RIGHT_ALT;
        }
        zyrKeyTablePut(table, (int)scanCode, &facts);
    }
    placeMadeUpScanCodes(table);
}

bool isKeyMessage(unsigned message) {
    return message == kWmKeyDown || message == kWmKeyUp || message == kWmSysKeyDown || message == kWmSysKeyUp;
}
bool isRelease(unsigned message) { return message == kWmKeyUp || message == kWmSysKeyUp; }

} // namespace

void zyrWin32KeyTableBuild(ZyrKeyTable* table, ZyrWin32LayoutOf layoutOf) {
    zyrKeyTableBuild(table, gatherKeys, &layoutOf);
}

ZyrKey zyrWin32Key(ZyrKeyTable* table, unsigned virtualKey, unsigned scanCode, int extended,
                   ZyrWin32LayoutOf layoutOf) {
    ZyrKeyFacts press = factsOf(virtualKey, scanCode, extended);
    // A named key is known by its place, whatever the layout (the keypad's virtual keys change
    // with NumLock), and an extended key is none that a layout labels.
    bool labelled = !isNamed(press.place) && !extended && scanCode != 0 && scanCode <= kLastLabelledScanCode;
    if (!labelled) {
        return zyrKeyTablePress(table, -1, &press, gatherKeys, &layoutOf);
    }
    press.label = layoutOf(scanCode).label;
    if (scanCode >= kFirstMadeUpScanCode) {
        // A made-up code's place is known from the whole layout only: the table's, built again
        // first when the key is not the one it holds. A key the layout's walk does not know keeps
        // what its virtual key tells.
        const ZyrKeyFacts& held = table->keys[scanCode];
        auto holdsPress = [&]() { return held.platformNumber == press.platformNumber && held.label == press.label; };
        if (!table->built || !holdsPress()) {
            zyrWin32KeyTableBuild(table, layoutOf);
        }
        if (holdsPress()) {
            press.place = held.place;
        }
    }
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
