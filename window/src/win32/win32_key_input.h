// Key messages of the Win32 platform read against the active keyboard layout.
#ifndef ZYR_WIN32_KEY_INPUT_H
#define ZYR_WIN32_KEY_INPUT_H

#include <stdint.h>

struct ZyrKey;

// Builds the key codes of the active layout: on opening and on WM_INPUTLANGCHANGE.
void zyrWin32LayoutChanged(void);

// The zyr code and place of a key message (WM_KEYDOWN, WM_SYSKEYUP, ...); the code is -1 for the
// left Ctrl message that Windows makes up in front of AltGr, which zyr passes over so AltGr is
// the right Alt alone.
struct ZyrKey zyrWin32MessageKey(unsigned message, uintptr_t wParam, intptr_t lParam);

#endif
