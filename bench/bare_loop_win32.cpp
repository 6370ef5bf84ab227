// The bare loop on Windows, for comparison with velmo.exe: the same drawing from the same starting
// view in a plain Win32 window with a WGL context, 640 x 480 client pixels, vertical sync off where
// the driver can say so. No window layer, no timer, no meter.   bare_gears_win32 FRAMES
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <GL/gl.h>

#include "app/app_state.h"
#include "render/scene.h"
#include "win32/win32_pixel_format.h"

namespace {

// Opens one window with a current GL context, then draws a fixed number of frames into it as fast
// as the swap returns. The window procedure and main meet only in the shared bare record: a close
// request sets a flag there, and the frame loop reads it before the next frame. The scene calls
// need the context current, so openWindow has to succeed before any of them.
const wchar_t kClassName[] = L"velmo bare loop";

struct BareWindow {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    int closed = 0;
};

BareWindow bare;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered here because DefWindowProcW would destroy the window at once, while the loop may
    // still draw to its DC; main destroys it after the loop.
    if (message == WM_CLOSE) {
        bare.closed = 1;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int openWindow() {
    WNDCLASSW windowClass = {};
    // The window keeps one DC of its own for its whole life, so the pixel format and the context
    // stay tied to bare.dc.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassW(&windowClass)) {
        return 0;
    }
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    RECT outer = {0, 0, 640, 480};
    // Grows the client rectangle by the frame, so left and top turn negative: with 8 pixel
    // borders, left -8 and right 648 give a width of 656.
    AdjustWindowRect(&outer, style, FALSE);
    bare.window = CreateWindowW(kClassName, L"bare loop", style, CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (bare.window == nullptr) {
        return 0;
    }
    bare.dc = GetDC(bare.window);
    // The pixel format of velmo.exe's window, so that both draw the same.
    DWORD code = ERROR_SUCCESS;
    int format = zyrWin32ChoosePixelFormat(bare.dc, &code);
    PIXELFORMATDESCRIPTOR chosen = {};
    // The format must be set before wglCreateContext, and a window's format can be set only once.
    if (format == 0 || DescribePixelFormat(bare.dc, format, sizeof chosen, &chosen) == 0 ||
        !SetPixelFormat(bare.dc, format, &chosen)) {
        return 0;
    }
    bare.context = wglCreateContext(bare.dc);
    if (bare.context == nullptr || !wglMakeCurrent(bare.dc, bare.context)) {
        return 0;
    }
    ShowWindow(bare.window, SW_SHOW);
    typedef BOOL(WINAPI * SwapIntervalProc)(int);
    // wglGetProcAddress answers only while a context is current, and gives null when the driver
    // lacks the function; the interval then stays at the driver's default.
    SwapIntervalProc swapInterval = (SwapIntervalProc)(void*)wglGetProcAddress("wglSwapIntervalEXT");
    if (swapInterval != nullptr) {
        swapInterval(0);
    }
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number gives 0, so no frame is drawn.
    int frames = argc > 1 ? atoi(argv[1]) : 1000;
    if (!openWindow()) {
        fprintf(stderr, "bare loop: cannot open the window (error %lu)\n", GetLastError());
        return 1;
    }
    RECT client = {};
    GetClientRect(bare.window, &client);
    const AppState start = initialAppState();
    uint32_t lists[kGearCount] = {};
    float angle = start.gears.angle;
    sceneSetUp(lists);
    sceneProject(client.right - client.left, client.bottom - client.top);
    for (int frame = 0; frame < frames && !bare.closed; frame++) {
        angle = sceneTurn(angle);
        sceneDraw(start.view, angle, lists);
        SwapBuffers(bare.dc);
        MSG message;
        // Empties the queue without waiting, so an idle window never holds up the next frame.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The context is released before it is deleted, and the DC before its window goes.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(bare.context);
    ReleaseDC(bare.window, bare.dc);
    DestroyWindow(bare.window);
    return 0;
}
