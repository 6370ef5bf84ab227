// The fake zyr: every function of window/zyr.h, so that a handler calling one more of them still links.
#include "doubles.h"

#include <stdio.h>

namespace {

// Nothing here clears these two, so records and handlers carry over from one test to the next
// until a test resets them through the references that zyrCalls() and fakeZyr() return.
std::vector<std::string> calls;
FakeZyr zyr;

void record(const std::string& text) { calls.push_back(text); }

// Handlers are shown only as set or cleared: their addresses mean nothing to a test.
const char* setOrNull(bool set) { return set ? "set" : "null"; }

} // namespace

std::vector<std::string>& zyrCalls() { return calls; }
FakeZyr& fakeZyr() { return zyr; }

extern "C" {

// Each setter keeps the handler so that a test can call it through fakeZyr(), and records only
// whether there was one: a null handler gives "zyrSetInitFunc(null)".
void zyrSetInitFunc(ZyrInitFunc handler) {
    zyr.init = handler;
    record(std::string("zyrSetInitFunc(") + setOrNull(handler) + ")");
}
void zyrSetUpdateFunc(ZyrUpdateFunc handler) {
    zyr.update = handler;
    record(std::string("zyrSetUpdateFunc(") + setOrNull(handler) + ")");
}
void zyrSetResizeFunc(ZyrResizeFunc handler) {
    zyr.resize = handler;
    record(std::string("zyrSetResizeFunc(") + setOrNull(handler) + ")");
}
void zyrSetKeyboardFunc(ZyrKeyboardFunc handler) {
    zyr.keyboard = handler;
    record(std::string("zyrSetKeyboardFunc(") + setOrNull(handler) + ")");
}
void zyrSetMouseFunc(ZyrMouseFunc handler) {
    zyr.mouse = handler;
    record(std::string("zyrSetMouseFunc(") + setOrNull(handler) + ")");
}
void zyrSetMouseMoveFunc(ZyrMouseMoveFunc handler) {
    zyr.mouseMove = handler;
    record(std::string("zyrSetMouseMoveFunc(") + setOrNull(handler) + ")");
}
void zyrSetMouseWheelFunc(ZyrMouseWheelFunc handler) {
    zyr.mouseWheel = handler;
    record(std::string("zyrSetMouseWheelFunc(") + setOrNull(handler) + ")");
}
void zyrSetEndFunc(ZyrEndFunc handler) {
    zyr.end = handler;
    record(std::string("zyrSetEndFunc(") + setOrNull(handler) + ")");
}
void zyrSetUpdateMode(int mode) { record("zyrSetUpdateMode(" + std::to_string(mode) + ")"); }

// The title as text: ASCII as it is, every other UTF-16 unit as \uXXXX.
void zyrSetWindowTitle(const char16_t* title) {
    // A null title has to be caught here, because the loop below reads through the pointer at
    // once.
    if (title == nullptr) {
        record("zyrSetWindowTitle(null)");
        return;
    }
    std::string text;
    for (; *title != 0; title++) {
        if (*title >= 0x20 && *title < 0x7F) {
            text += (char)*title;
        } else {
            // Six characters and the closing null need seven bytes; a 16-bit unit never takes more
            // than four hex digits.
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04X", (unsigned)*title);
            text += escaped;
        }
    }
    record("zyrSetWindowTitle(" + text + ")");
}

int zyrMainLoop(void) {
    record("zyrMainLoop()");
    return zyr.mainLoopResult;
}
// Only recorded: it returns to its caller like the others and leaves mainLoopResult alone.
void zyrExit(int reason) { record("zyrExit(" + std::to_string(reason) + ")"); }
void zyrRedisplay(void) { record("zyrRedisplay()"); }
void zyrToggleFullscreen(void) { record("zyrToggleFullscreen()"); }
void zyrSetVSync(int interval) { record("zyrSetVSync(" + std::to_string(interval) + ")"); }
double zyrGetScale(void) {
    record("zyrGetScale()");
    return 1.0;
}

} // extern "C"
