// Starts the system's modal move loop in another program's window, as a title-bar drag that is
// never let go: finds the window by its title, posts it the window menu's Move, and reports what
// the window's thread does. Prints "in move loop" once that thread runs the move loop, then
// "window gone" once the window is destroyed; each wait is bounded.
//   hold_move_loop.exe TITLE
#include <windows.h>

#include <stdio.h>

namespace {

const DWORD kWaitMs = 30000;

bool inMoveLoop(DWORD thread) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(thread, &info) && (info.flags & GUI_INMOVESIZE) != 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: hold_move_loop TITLE\n");
        return 2;
    }
    HWND window = nullptr;
    DWORD start = GetTickCount();
    while ((window = FindWindowW(L"zyr", argv[1])) == nullptr && GetTickCount() - start < kWaitMs) {
        Sleep(10);
    }
    if (window == nullptr) {
        printf("no window\n");
        return 1;
    }
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    PostMessageW(window, WM_SYSCOMMAND, SC_MOVE, 0);
    start = GetTickCount();
    while (!inMoveLoop(thread) && IsWindow(window) && GetTickCount() - start < kWaitMs) {
        Sleep(1);
    }
    printf(inMoveLoop(thread) ? "in move loop\n" : "no move loop\n");
    fflush(stdout);
    start = GetTickCount();
    while (IsWindow(window) && GetTickCount() - start < kWaitMs) {
        Sleep(10);
    }
    printf(IsWindow(window) ? "window still there\n" : "window gone\n");
    return 0;
}
