#include "win32_key_input.h"

#include <windows.h>

#include "win32_keys.h"
#include "core/zyr_keys.h"
#include "core/zyr_text.h"

namespace {

const int kLabelRoom = 8;
const UINT kKeepKeyboardState = 0x4; // ToUnicodeEx leaves dead keys alone (Windows 10 1607 on)
const UINT kDeadKeyBit = 0x80000000; // MapVirtualKeyEx's mark of a dead key

// The codes of the active layout.
ZyrKeyTable keyTable = {};

// What the active layout prints on a virtual key with no modifier held, or 0. A dead key is read
// from the layout's table alone: ToUnicodeEx on one would spend a dead key pending for the text
// (older Windows keep no keyboard state apart, whatever the flags say).
uint32_t labelOf(UINT virtualKey, unsigned scanCode, HKL layout) {
    UINT mapped = MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_CHAR, layout);
    if (mapped & kDeadKeyBit) {
        return mapped & 0xFFFF;
    }
    BYTE nothingHeld[256] = {};
    WCHAR text[kLabelRoom] = {};
    int length = ToUnicodeEx(virtualKey, scanCode, nothingHeld, text, kLabelRoom, kKeepKeyboardState, layout);
    if (length <= 0) {
        return 0;
    }
    char16_t units[kLabelRoom];
    for (int i = 0; i < length; i++) {
        units[i] = (char16_t)text[i];
    }
    // One character, of one unit or a surrogate pair; not a ligature of several.
    size_t taken = 0;
    uint32_t code = zyrUtf16CodePoint(units, (size_t)length, &taken);
    return taken == (size_t)length ? code : 0;
}

// Whether the system names the key of a scan code as X names AltGr (Wine does, for the keys of
// an X layout it does not know).
int namedLevelThree(unsigned scanCode) {
    WCHAR name[32] = {};
    return GetKeyNameTextW((LONG)(scanCode << 16), name, 32) > 0 && lstrcmpW(name, L"ISO_Level3_Shift") == 0;
}

ZyrWin32LayoutKey layoutKey(unsigned scanCode) {
    HKL layout = GetKeyboardLayout(0);
    UINT virtualKey = MapVirtualKeyExW(scanCode, MAPVK_VSC_TO_VK, layout);
    ZyrWin32LayoutKey key = {virtualKey, 0, 0};
    if (virtualKey != 0) {
        key.label = labelOf(virtualKey, scanCode, layout);
        key.levelThree = namedLevelThree(scanCode);
    }
    return key;
}

} // namespace

void zyrWin32LayoutChanged(void) { zyrWin32KeyTableBuild(&keyTable, layoutKey); }

ZyrKey zyrWin32MessageKey(unsigned message, uintptr_t wParam, intptr_t lParam) {
    unsigned virtualKey = (unsigned)wParam;
    ZyrWin32KeyMessage now = {message, virtualKey, (uint32_t)lParam, (int32_t)GetMessageTime()};
    // Input only: a sent message dispatched from inside the window procedure would run it again.
    MSG queued;
    ZyrWin32KeyMessage next = {};
    bool haveNext = PeekMessageW(&queued, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE | PM_QS_INPUT) != 0;
    if (haveNext) {
        next = {queued.message, (unsigned)queued.wParam, (uint32_t)queued.lParam, (int32_t)queued.time};
    }
    if (zyrWin32IsAltGrCtrl(&now, haveNext ? &next : nullptr)) {
        return ZyrKey{-1, 0};
    }
    unsigned scanCode = ((uint32_t)lParam >> 16) & 0xFF;
    int extended = ((uint32_t)lParam >> 24) & 1;
    if (scanCode == 0) { // a message made up by a program, with the virtual key alone
        scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    }
    return zyrWin32Key(&keyTable, virtualKey, scanCode, extended, layoutKey);
}
