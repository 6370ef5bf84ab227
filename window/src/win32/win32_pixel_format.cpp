// The pixel format of zyr's Win32 windows, checked against what the driver gives.
#include "win32_pixel_format.h"

int zyrWin32ChoosePixelFormat(HDC dc, DWORD* code) {
    PIXELFORMATDESCRIPTOR wanted = {};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 24;
    wanted.cDepthBits = 24;
    wanted.iLayerType = PFD_MAIN_PLANE;
    // Cleared first, so a code read after a failure is not left over from an earlier call.
    SetLastError(ERROR_SUCCESS);
    int format = ChoosePixelFormat(dc, &wanted);
    PIXELFORMATDESCRIPTOR got = {};
    // ChoosePixelFormat settles for the closest match, so the format's real properties are read
    // back before it is accepted.
    if (format == 0 || DescribePixelFormat(dc, format, sizeof got, &got) == 0) {
        *code = GetLastError();
        return 0;
    }
    const DWORD needed = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    // Every needed flag must be set; a 16-bit depth buffer fails, a 32-bit one passes.
    if ((got.dwFlags & needed) != needed || got.iPixelType != PFD_TYPE_RGBA || got.cDepthBits < 24) {
        *code = ERROR_INVALID_PIXEL_FORMAT;
        return 0;
    }
    return format;
}
