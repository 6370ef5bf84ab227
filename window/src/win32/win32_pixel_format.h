// The pixel format every Win32 window of zyr draws in, also taken by the bare Win32 loop that
// velmo.exe is measured against.
#ifndef ZYR_WIN32_PIXEL_FORMAT_H
#define ZYR_WIN32_PIXEL_FORMAT_H

#include <windows.h>

// A double-buffered RGBA format with at least a 24-bit depth buffer for dc, or 0 with the failing
// call's error in code (ERROR_INVALID_PIXEL_FORMAT when the closest the driver has falls short).
int zyrWin32ChoosePixelFormat(HDC dc, DWORD* code);

#endif
