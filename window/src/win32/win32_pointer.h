// The Win32 platform's pure translation of the mouse's side buttons.
#ifndef ZYR_WIN32_POINTER_H
#define ZYR_WIN32_POINTER_H

// The side-button flags of a mouse message's key state: MK_XBUTTON1 is ZYR_MOD_BACK, MK_XBUTTON2
// ZYR_MOD_FORWARD.
int zyrWin32SideButtonFlags(unsigned keyState);

#endif
