// The Win32 platform of zyr: the window, its WGL context, the message loop, input and full
// screen, with nothing beyond user32, gdi32 and opengl32.
#include <windows.h>
#include <windowsx.h>

#include <stdio.h>
#include <string.h>

#include "win32_key_input.h"
#include "win32_keys.h"
#include "win32_pixel_format.h"
#include "win32_pointer.h"
#include "core/zyr_internal.h"
#include "core/zyr_keys.h"
#include "core/zyr_text.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");

namespace {

const wchar_t kClassName[] = L"zyr";
const DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
const DWORD kWindowExStyle = WS_EX_APPWINDOW;
// While the system's modal move or size loop has control, this timer draws the frames.
const UINT_PTR kFrameTimer = 1;
const UINT kFrameTimerMs = USER_TIMER_MINIMUM;

// The DPI calls of newer Windows, looked up when the window opens: older systems lack them.
typedef BOOL(WINAPI* SetAwarenessContextProc)(HANDLE context);
typedef BOOL(WINAPI* SetProcessDpiAwareProc)(void);
typedef UINT(WINAPI* DpiForWindowProc)(HWND window);
typedef BOOL(WINAPI* AdjustForDpiProc)(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);
// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, by value so that older headers do.
const HANDLE kPerMonitorAwareV2 = (HANDLE)(LONG_PTR)-4;
const int kBaseDpi = 96; // the DPI at which a window unit is one device pixel

typedef BOOL(WINAPI* SwapIntervalProc)(int interval);
typedef const char*(WINAPI* ExtensionsStringExtProc)(void);
typedef const char*(WINAPI* ExtensionsStringArbProc)(HDC dc);

struct Win32State {
    HINSTANCE instance;
    HWND window;
    HDC dc;
    HGLRC context;
    int destroying; // the window is being destroyed by closeWindow, not by someone else
    int minimised;
    int havePointer; // a position was reported, so an unmoved pointer can be left out
    int pointerX;
    int pointerY;
    int fullscreen;
    int inSizeMove;            // the system's modal move or size loop runs
    int endingSizeMove;        // and has been told to end, since the loop is ending
    WINDOWPLACEMENT placement; // where the window was before full screen
    // Another program (a window manager under Wine) made the window cover its monitor.
    int coveredByOthers;
    char16_t pendingUnit; // a WM_CHAR's high surrogate, until its low one comes
    int haveWindowed;
    WINDOWPLACEMENT windowed; // the last placement at which the window did not cover its monitor
    LONG_PTR style;
    LONG_PTR exStyle;
    SwapIntervalProc swapInterval;
    int dpi; // the window's DPI now: device pixels per window unit times 96
    DpiForWindowProc dpiForWindow;
    AdjustForDpiProc adjustForDpi;
};

Win32State w32 = {};

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// The system's text for an error code, on one line.
void describeError(DWORD code, char* out, size_t outSize) {
    DWORD length = code == 0 ? 0
                             : FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                              0, out, (DWORD)outSize, nullptr);
    while (length > 0 &&
           (out[length - 1] == '\n' || out[length - 1] == '\r' || out[length - 1] == ' ' || out[length - 1] == '.')) {
        length--;
    }
    if (length == 0) {
        snprintf(out, outSize, "error %lu", (unsigned long)code);
        return;
    }
    out[length] = '\0';
}

// code is the failing call's own error, read right after it (0 where the call set none): read
// later, the thread's last error may be that of any call since.
void reportStartFailure(const char* what, DWORD code, char* reason, size_t reasonSize) {
    char cause[256] = "the system gave no reason";
    if (code != 0) {
        describeError(code, cause, sizeof cause);
    }
    snprintf(reason, reasonSize, "%s: %s", what, cause);
}

bool altHeld() { return GetKeyState(VK_MENU) < 0; }

// Device pixels to window units, rounded down (also left of and above the window, while captured).
int toUnits(int devicePixels) {
    long long dpi = w32.dpi > 0 ? w32.dpi : kBaseDpi;
    long long scaled = (long long)devicePixels * kBaseDpi;
    long long units = scaled / dpi;
    if (scaled % dpi != 0 && scaled < 0) {
        units--;
    }
    return (int)units;
}

int messageFlags(WPARAM wParam) {
    unsigned keyState = GET_KEYSTATE_WPARAM(wParam);
    return zyrWin32Flags(keyState, altHeld()) | zyrWin32SideButtonFlags(keyState);
}

// A drag that leaves the window keeps its button: the pointer stays ours while any is held.
void followCapture(HWND window, WPARAM wParam) {
    const WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
    if ((GET_KEYSTATE_WPARAM(wParam) & buttons) != 0) {
        SetCapture(window);
    } else if (GetCapture() == window) {
        ReleaseCapture();
    }
}

void buttonChanged(HWND window, WPARAM wParam, LPARAM lParam, int event) {
    followCapture(window, wParam);
    zyrInputButton(toUnits(GET_X_LPARAM(lParam)), toUnits(GET_Y_LPARAM(lParam)), event, messageFlags(wParam));
}

// The system repeats WM_MOUSEMOVE for a pointer that did not move (after a click, on capture).
// Moves within one window unit are left out too.
void pointerMoved(WPARAM wParam, LPARAM lParam) {
    int x = toUnits(GET_X_LPARAM(lParam));
    int y = toUnits(GET_Y_LPARAM(lParam));
    if (w32.havePointer && x == w32.pointerX && y == w32.pointerY) {
        return;
    }
    w32.havePointer = 1;
    w32.pointerX = x;
    w32.pointerY = y;
    zyrInputMove(x, y, messageFlags(wParam));
}

// A wheel message carries the pointer in screen coordinates; WM_MOUSEHWHEEL counts right as
// positive, in the vertical wheel's deltas. Wine 8 puts its pointer off by the frame's size, so
// that one is placed where the message found the pointer (GetMessagePos), the same on Windows.
void wheelTurned(HWND window, WPARAM wParam, LPARAM lParam, bool horizontal) {
    LPARAM place = horizontal ? (LPARAM)GetMessagePos() : lParam;
    POINT point = {GET_X_LPARAM(place), GET_Y_LPARAM(place)};
    ScreenToClient(window, &point);
    double offset = zyrWin32WheelOffset(GET_WHEEL_DELTA_WPARAM(wParam));
    if (horizontal) {
        zyrInputHScroll(toUnits(point.x), toUnits(point.y), offset, messageFlags(wParam));
    } else {
        zyrInputScroll(toUnits(point.x), toUnits(point.y), offset, messageFlags(wParam));
    }
}

// The loop was asked to end while the system's modal move or size loop has the thread: that loop
// must end too, or the run would wait for the user to let go. Windows ends it when the capture
// goes; under Wine only a Return does (it keeps the window where it is now, as the user's own
// Return would). A Return that arrives after the loop has ended reaches no handler, since the
// loop is ending.
void endSizeMoveForExit(HWND window) {
    if (!w32.inSizeMove || !zyrExitRequested() || w32.endingSizeMove) {
        return;
    }
    w32.endingSizeMove = 1;
    ReleaseCapture();
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
}

// Inside the modal move or size loop the program's loop gets no control: frames are drawn from
// its timer instead, for about one timer period each time or until input or a message waits (the
// timer's own turn does not count), so that continuous drawing goes on at its own rate and the
// modal loop still answers at once.
void drawDuringSizeMove(HWND window) {
    DWORD start = GetTickCount();
    while (!zyrExitRequested() && zyrFrameStep()) {
        bool messageWaits = HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) != 0;
        if (messageWaits || GetTickCount() - start >= kFrameTimerMs) {
            break;
        }
    }
    endSizeMoveForExit(window);
}

void beginSizeMove(HWND window) {
    if (!w32.inSizeMove) {
        w32.inSizeMove = 1;
        SetTimer(window, kFrameTimer, kFrameTimerMs, nullptr);
    }
}

void endSizeMove(HWND window) {
    if (w32.inSizeMove) {
        w32.inSizeMove = 0;
        w32.endingSizeMove = 0;
        KillTimer(window, kFrameTimer);
    }
}

// Grows a client rectangle to the window's outer one, with the frame of the window's DPI.
void clientToOuter(RECT* rect, DWORD style, DWORD exStyle) {
    if (w32.adjustForDpi != nullptr && w32.dpi > 0) {
        w32.adjustForDpi(rect, style, FALSE, exStyle, (UINT)w32.dpi);
    } else {
        AdjustWindowRectEx(rect, style, FALSE, exStyle);
    }
}

bool monitorArea(HWND window, RECT* area) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return false;
    }
    *area = monitor.rcMonitor;
    return true;
}

// The outer size whose client area is the whole monitor may be taken, beyond the system's usual
// limit of the screen and the borders. Under Wine a window manager's full screen asks for that
// size; cut to the limit, the client area would stop short of the screen's bottom edge.
void allowClientOverMonitor(HWND window, MINMAXINFO* info) {
    RECT outer = {};
    if (!monitorArea(window, &outer)) {
        return;
    }
    clientToOuter(&outer, (DWORD)GetWindowLongPtrW(window, GWL_STYLE), (DWORD)GetWindowLongPtrW(window, GWL_EXSTYLE));
    if (info->ptMaxTrackSize.x < outer.right - outer.left) {
        info->ptMaxTrackSize.x = outer.right - outer.left;
    }
    if (info->ptMaxTrackSize.y < outer.bottom - outer.top) {
        info->ptMaxTrackSize.y = outer.bottom - outer.top;
    }
}

// The client area covers the whole monitor: how a window manager's full screen shows under Wine.
// The style and the state stay those of a normal window, the frame hangs over the screen's edges
// and the system keeps this rectangle as the window's normal placement.
bool coversMonitor(HWND window) {
    RECT client = {};
    RECT area = {};
    if (!GetClientRect(window, &client) || !monitorArea(window, &area)) {
        return false;
    }
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    return topLeft.x <= area.left && topLeft.y <= area.top && bottomRight.x >= area.right &&
           bottomRight.y >= area.bottom;
}

// Remembers where the window was until something other than zyr or the user's own sizing made
// it cover its monitor, since the system then forgets it.
void placementChanged(HWND window) {
    if (w32.fullscreen || IsIconic(window)) {
        return;
    }
    if (!IsZoomed(window) && coversMonitor(window)) {
        if (!w32.inSizeMove) {
            w32.coveredByOthers = 1;
        }
        return;
    }
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (GetWindowPlacement(window, &placement)) {
        w32.windowed = placement;
        w32.haveWindowed = 1;
    }
    w32.coveredByOthers = 0;
}

void sizeChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    if (wParam == SIZE_MINIMIZED) {
        w32.minimised = 1;
        zyrInputIconified(1);
        return;
    }
    placementChanged(window);
    zyrInputFramebufferSize(LOWORD(lParam), HIWORD(lParam));
    if (w32.inSizeMove) {
        zyrFrameStep(); // the new size is drawn while the border is still being dragged
        endSizeMoveForExit(window);
    }
}

// The system suggests a rectangle that keeps the window's size in window units at the new DPI
// (and its place under the pointer, when a drag took it to another monitor). A full-screen window
// stays over its monitor.
void dpiChanged(HWND window, WPARAM wParam, LPARAM lParam) {
    int dpi = LOWORD(wParam);
    if (dpi > 0) {
        w32.dpi = dpi;
    }
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (suggested != nullptr && !w32.fullscreen) {
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A restored window is painted next: the restore counts with that paint, so that the event mode
// draws the window once and not once for each.
void paintAsked(HWND window) {
    ValidateRect(window, nullptr); // or the system asks again at once
    if (w32.minimised && !IsIconic(window)) {
        w32.minimised = 0;
        zyrInputIconified(0);
    }
    zyrInputRefresh();
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: // with Alt held, and F10
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        ZyrKey key = zyrWin32MessageKey(message, wParam, lParam);
        if (key.code >= 0) {
            bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
            zyrInputKey(key.code, key.place, up ? ZYR_EVENT_UP : ZYR_EVENT_DOWN);
        }
        break; // on to DefWindowProcW, which keeps Alt+F4
    }
    case WM_CHAR: // after dead keys and AltGr; Alt with a key is a shortcut (WM_SYSCHAR), not text
        zyrInputText(zyrUtf16Join(&w32.pendingUnit, (char16_t)wParam));
        return 0;
    case WM_INPUTLANGCHANGE:
        zyrWin32LayoutChanged();
        break;
    case WM_SYSCOMMAND:
        // Alt alone (or Alt with a letter) would open the window menu and swallow the next key.
        if ((wParam & 0xFFF0) == SC_KEYMENU) {
            return 0;
        }
        // The modal loop runs inside DefWindowProcW until the move or size ends. A size from the
        // keyboard first waits there for the border to move, before WM_ENTERSIZEMOVE.
        if ((wParam & 0xFFF0) == SC_MOVE || (wParam & 0xFFF0) == SC_SIZE) {
            beginSizeMove(window);
            LRESULT result = DefWindowProcW(window, message, wParam, lParam);
            endSizeMove(window);
            return result;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        buttonChanged(window, wParam, lParam, ZYR_EVENT_DOWN);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        buttonChanged(window, wParam, lParam, ZYR_EVENT_UP);
        return 0;
    case WM_XBUTTONDOWN:
        buttonChanged(window, wParam, lParam, ZYR_EVENT_DOWN);
        return TRUE;
    case WM_XBUTTONUP:
        buttonChanged(window, wParam, lParam, ZYR_EVENT_UP);
        return TRUE;
    case WM_MOUSEMOVE:
        pointerMoved(wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        wheelTurned(window, wParam, lParam, false);
        return 0;
    case WM_MOUSEHWHEEL:
        wheelTurned(window, wParam, lParam, true);
        return 0;
    case WM_SIZE:
        sizeChanged(window, wParam, lParam);
        return 0;
    case WM_SETFOCUS:
        zyrInputFocus(1);
        return 0;
    case WM_KILLFOCUS:
        zyrInputFocus(0);
        return 0;
    case WM_MOVE:
        placementChanged(window);
        return 0;
    case WM_DPICHANGED:
        dpiChanged(window, wParam, lParam);
        return 0;
    case WM_GETMINMAXINFO:
        allowClientOverMonitor(window, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_ENTERSIZEMOVE:
        beginSizeMove(window);
        break;
    case WM_EXITSIZEMOVE:
        endSizeMove(window);
        break;
    case WM_TIMER:
        if (wParam == kFrameTimer) {
            if (w32.inSizeMove) {
                drawDuringSizeMove(window);
            }
            return 0;
        }
        break;
    case WM_PAINT:
        paintAsked(window);
        return 0;
    case WM_ERASEBKGND:
        return 1; // every frame covers the whole client area
    case WM_CLOSE:
        zyrInputClose(); // the loop ends and closeWindow destroys the window
        return 0;
    case WM_DESTROY:
        if (!w32.destroying) {
            w32.window = nullptr;
            zyrInputWindowLost("the window was destroyed by another program");
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool hasExtension(const char* list, const char* name) {
    size_t length = strlen(name);
    for (const char* at = list; at != nullptr && (at = strstr(at, name)) != nullptr; at += length) {
        bool starts = at == list || at[-1] == ' ';
        bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// wglSwapIntervalEXT where the driver lists WGL_EXT_swap_control, else none.
SwapIntervalProc findSwapInterval(HDC dc) {
    const char* extensions = nullptr;
    ExtensionsStringArbProc arb = (ExtensionsStringArbProc)(void*)wglGetProcAddress("wglGetExtensionsStringARB");
    ExtensionsStringExtProc ext = (ExtensionsStringExtProc)(void*)wglGetProcAddress("wglGetExtensionsStringEXT");
    if (arb != nullptr) {
        extensions = arb(dc);
    } else if (ext != nullptr) {
        extensions = ext();
    }
    if (!hasExtension(extensions, "WGL_EXT_swap_control")) {
        return nullptr;
    }
    return (SwapIntervalProc)(void*)wglGetProcAddress("wglSwapIntervalEXT");
}

void closeWindow();

FARPROC user32Proc(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr ? GetProcAddress(user32, name) : nullptr;
}

// Every program on zyr draws in the monitor's own pixels and follows a change of monitor: the
// system then neither stretches its picture nor its pointer positions. Where Windows is too old
// for per-monitor awareness, the system's DPI at least is honoured. A program whose manifest
// declared an awareness keeps it (the call then fails, which changes nothing).
void declareDpiAwareness() {
    SetAwarenessContextProc setContext = (SetAwarenessContextProc)(void*)user32Proc("SetProcessDpiAwarenessContext");
    if (setContext != nullptr) {
        setContext(kPerMonitorAwareV2);
        return;
    }
    SetProcessDpiAwareProc setAware = (SetProcessDpiAwareProc)(void*)user32Proc("SetProcessDPIAware");
    if (setAware != nullptr) {
        setAware();
    }
}

// The DPI of the monitor the window is on, or the system's where Windows cannot say.
int windowDpi(HWND window) {
    UINT dpi = w32.dpiForWindow != nullptr ? w32.dpiForWindow(window) : 0;
    if (dpi == 0) {
        HDC screen = GetDC(nullptr);
        dpi = screen != nullptr ? (UINT)GetDeviceCaps(screen, LOGPIXELSX) : 0;
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? (int)dpi : kBaseDpi;
}

// Sizes the window so that its client area is width x height window units at its DPI.
void sizeForDpi(HWND window, int width, int height) {
    RECT outer = {0, 0, MulDiv(width, w32.dpi, kBaseDpi), MulDiv(height, w32.dpi, kBaseDpi)};
    clientToOuter(&outer, kWindowStyle, kWindowExStyle);
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int openWindow(int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    w32 = Win32State{};
    w32.instance = GetModuleHandleW(nullptr);
    w32.dpi = kBaseDpi;
    declareDpiAwareness();
    w32.dpiForWindow = (DpiForWindowProc)(void*)user32Proc("GetDpiForWindow");
    w32.adjustForDpi = (AdjustForDpiProc)(void*)user32Proc("AdjustWindowRectExForDpi");
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = w32.instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    windowClass.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32512));     // IDI_APPLICATION
    windowClass.lpszClassName = kClassName;
    SetLastError(ERROR_SUCCESS);
    if (RegisterClassExW(&windowClass) == 0) {
        reportStartFailure("cannot register the window class", GetLastError(), reason, reasonSize);
        return 0;
    }
    // The outer size that gives the client area asked for at 96 DPI; the window's own DPI, known
    // once it exists, sizes it again before it is shown.
    RECT outer = {0, 0, width, height};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);
    SetLastError(ERROR_SUCCESS);
    w32.window =
        CreateWindowExW(kWindowExStyle, kClassName, wide(title.utf16), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, w32.instance, nullptr);
    if (w32.window == nullptr) {
        reportStartFailure("cannot create the window", GetLastError(), reason, reasonSize);
        closeWindow();
        return 0;
    }
    w32.dpi = windowDpi(w32.window);
    sizeForDpi(w32.window, width, height);
    zyrWin32LayoutChanged(); // the key codes of the layout in use, before the first key
    w32.dc = GetDC(w32.window);
    if (w32.dc == nullptr) {
        reportStartFailure("cannot get the window's device context", ERROR_DC_NOT_FOUND, reason, reasonSize);
        closeWindow();
        return 0;
    }
    DWORD code = ERROR_SUCCESS;
    int format = zyrWin32ChoosePixelFormat(w32.dc, &code);
    if (format == 0) {
        reportStartFailure("no double-buffered RGBA pixel format with a 24-bit depth buffer", code, reason, reasonSize);
        closeWindow();
        return 0;
    }
    PIXELFORMATDESCRIPTOR chosen = {};
    DescribePixelFormat(w32.dc, format, sizeof chosen, &chosen);
    SetLastError(ERROR_SUCCESS);
    if (!SetPixelFormat(w32.dc, format, &chosen)) {
        reportStartFailure("cannot set the pixel format", GetLastError(), reason, reasonSize);
        closeWindow();
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    w32.context = wglCreateContext(w32.dc);
    if (w32.context == nullptr) {
        reportStartFailure("cannot create the OpenGL context", GetLastError(), reason, reasonSize);
        closeWindow();
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    if (!wglMakeCurrent(w32.dc, w32.context)) {
        reportStartFailure("cannot make the OpenGL context current", GetLastError(), reason, reasonSize);
        closeWindow();
        return 0;
    }
    w32.swapInterval = findSwapInterval(w32.dc);
    ShowWindow(w32.window, SW_SHOWNORMAL);
    // The new window takes the keyboard, as a program started from a console expects.
    SetForegroundWindow(w32.window);
    SetFocus(w32.window);
    return 1;
}

void closeWindow() {
    if (w32.context != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(w32.context);
    }
    if (w32.window != nullptr) {
        if (GetCapture() == w32.window) {
            ReleaseCapture();
        }
        ReleaseDC(w32.window, w32.dc);
        w32.destroying = 1;
        DestroyWindow(w32.window);
    }
    UnregisterClassW(kClassName, w32.instance);
    w32 = Win32State{};
}

void setTitle(ZyrTitle title) { SetWindowTextW(w32.window, wide(title.utf16)); }

void setSwapInterval(int interval) {
    if (w32.swapInterval != nullptr) {
        w32.swapInterval(interval);
    }
}

// Device pixels per window unit: the window's DPI over 96.
double scale() { return (double)w32.dpi / kBaseDpi; }

// The performance counter, which never goes back and needs no window.
double seconds() {
    LARGE_INTEGER frequency = {};
    LARGE_INTEGER count = {};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return (double)count.QuadPart / (double)frequency.QuadPart;
}

void framebufferSize(int* width, int* height) {
    RECT client = {0, 0, 0, 0};
    GetClientRect(w32.window, &client);
    *width = client.right - client.left;
    *height = client.bottom - client.top;
}

void pollEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void waitEvents() {
    WaitMessage(); // sleeps until something arrives in the queue
    pollEvents();
}

void wake() { PostMessageW(w32.window, WM_NULL, 0, 0); }

void swapBuffers() { SwapBuffers(w32.dc); }

// Full screen is a borderless window over the monitor that shows most of the window.
void toggleFullscreen() {
    HWND window = w32.window;
    if (w32.fullscreen) {
        SetWindowLongPtrW(window, GWL_STYLE, w32.style);
        SetWindowLongPtrW(window, GWL_EXSTYLE, w32.exStyle);
        SetWindowPlacement(window, &w32.placement);
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        w32.fullscreen = 0;
        return;
    }
    // Full screen by another hand: F ends it where the window was before (the window's first
    // placement is seen as it opens). Taken for the windowed placement, the covering one would stay.
    if (w32.coveredByOthers && w32.haveWindowed && coversMonitor(window)) {
        w32.coveredByOthers = 0;
        SetWindowPlacement(window, &w32.windowed);
        return;
    }
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    w32.placement = WINDOWPLACEMENT{};
    w32.placement.length = sizeof w32.placement;
    if (!GetWindowPlacement(window, &w32.placement) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    w32.style = GetWindowLongPtrW(window, GWL_STYLE);
    w32.exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (w32.style & ~(LONG_PTR)WS_OVERLAPPEDWINDOW) | WS_POPUP);
    SetWindowLongPtrW(window, GWL_EXSTYLE, w32.exStyle & ~(LONG_PTR)WS_EX_APPWINDOW);
    const RECT& area = monitor.rcMonitor;
    w32.fullscreen = 1; // before the move, so that its size and place are not taken for the windowed ones
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

// zyr's own full screen, or a window another program (a window manager under Wine) made cover its
// monitor.
int isFullscreen() { return w32.fullscreen || (w32.coveredByOthers && coversMonitor(w32.window)) ? 1 : 0; }

void resize(int width, int height) {
    if (!isFullscreen() && !IsZoomed(w32.window) && !IsIconic(w32.window)) {
        sizeForDpi(w32.window, width, height);
    }
}

// Windows has no other platform to choose from: every session is Win32's.
int suits(const ZyrPlatformEnvironment*, int) { return 1; }

} // namespace

const ZyrPlatform zyrWin32Platform = {
    "win32",    suits, openWindow,  closeWindow,      setTitle, setSwapInterval, framebufferSize, pollEvents,
    waitEvents, wake,  swapBuffers, toggleFullscreen, scale,    seconds,         isFullscreen,    resize};
