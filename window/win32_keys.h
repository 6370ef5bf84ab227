// The pure translations of the Win32 platform: key codes, held flags and wheel steps. They take
// the numbers a window message carries, so they build and are tested anywhere.
#ifndef ZYR_WIN32_KEYS_H
#define ZYR_WIN32_KEYS_H

// The zyr code of a virtual-key code (a key message's wParam). Letters and digits keep theirs:
// the system already gives a letter key the code of its label in the active layout.
int zyrWin32KeyCode(unsigned virtualKey);

// The zyr flags of a mouse message: its MK_* bits (low word of wParam) and whether Alt is held.
int zyrWin32Flags(unsigned keyState, int altHeld);

// A wheel message's delta (120 a notch) as the wheel offset the loop accumulates.
double zyrWin32WheelOffset(int delta);

#endif
