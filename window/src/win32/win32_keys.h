// The pure translations of the Win32 platform: key codes, held flags and wheel steps. They take
// the numbers a window message carries, so they build and are tested anywhere.
#ifndef ZYR_WIN32_KEYS_H
#define ZYR_WIN32_KEYS_H

#include <stdint.h>

struct ZyrKeyTable;
struct ZyrKey;

// What the active layout has on the key of a scan code: its virtual key (MapVirtualKeyEx) and
// what it prints with no modifier held, as ToUnicodeEx tells it (0 when it prints nothing);
// levelThree is 1 when the system names the key ISO_Level3_Shift, as Wine names AltGr on an X
// layout it does not know (GetKeyNameText), where Windows never does.
struct ZyrWin32LayoutKey {
    unsigned virtualKey;
    uint32_t label;
    int levelThree;
};
typedef struct ZyrWin32LayoutKey (*ZyrWin32LayoutOf)(unsigned scanCode);

// Builds the code table (zyr_keys.h) from the keys layoutOf tells of, by scan code: when the
// layout changes (WM_INPUTLANGCHANGE) or before the first key.
void zyrWin32KeyTableBuild(struct ZyrKeyTable* table, ZyrWin32LayoutOf layoutOf);

// The zyr code and place of a key message: its virtual key (wParam), its scan code and extended
// bit (bits 16-23 and 24 of lParam). The scan code is the key's place; Wine's made-up codes (from
// 0x60, for the keys of an X layout it does not know) take the main block's places it left
// without a code, in X's order, and its ISO_Level3_Shift is the right Alt. A key the layout labels is a lookup in
// table, built again first when its virtual key or label (layoutOf, this key alone) differs from the table's: a layout
// changed without a message.
struct ZyrKey zyrWin32Key(struct ZyrKeyTable* table, unsigned virtualKey, unsigned scanCode, int extended,
                          ZyrWin32LayoutOf layoutOf);

// One key message as the window procedure or the queue holds it.
struct ZyrWin32KeyMessage {
    unsigned message; // WM_KEYDOWN, WM_SYSKEYUP, ...; anything else for a message that is no key's
    unsigned virtualKey;
    uint32_t lParam;
    int32_t time; // GetMessageTime
};

// Whether a left Ctrl message is the one Windows makes up in front of AltGr (the right Alt of
// layouts that type with it): the next message in the queue is then the right Alt's own, in the
// same direction and at the same time. next is null when the queue holds nothing.
int zyrWin32IsAltGrCtrl(const struct ZyrWin32KeyMessage* now, const struct ZyrWin32KeyMessage* next);

// The zyr flags of a mouse message: its MK_* bits (low word of wParam) and whether Alt is held.
int zyrWin32Flags(unsigned keyState, int altHeld);

// A wheel message's delta (120 a notch) as the wheel offset the loop accumulates.
double zyrWin32WheelOffset(int delta);

#endif
