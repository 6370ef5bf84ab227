// Shared part of zyr: handler registration, the main loop and its rules, and the input funnels.
#include <math.h>
#include <stdio.h>

#include "zyr_internal.h"

namespace {

// Keeps the program's handlers and settings in one static record and runs the loop that turns
// platform events into handler calls. Setters store their value and pass it to the platform only
// while the loop runs; otherwise zyrMainLoop applies the stored values when it opens the window.
// Each pass either draws and swaps a frame, then polls, or waits for events. The zyrInput* funnels
// call handlers or set flags that the loop reads on its next pass, so an exit request takes effect
// between passes.
const int kStartWidth = 640;
const int kStartHeight = 480;

struct ZyrState {
    ZyrInitFunc onInit;
    ZyrUpdateFunc onUpdate;
    ZyrResizeFunc onResize;
    ZyrKeyboardFunc onKey;
    ZyrMouseFunc onButton;
    ZyrMouseMoveFunc onMove;
    ZyrMouseWheelFunc onWheel;
    ZyrEndFunc onEnd;
    int updateMode;
    int swapInterval;
    char title[1024];         // UTF-8
    char16_t titleWide[1024]; // the same title as the program gave it
    const ZyrPlatform* platform;
    // Set once open succeeds and cleared just before close; the setters call the platform only
    // while it is 1.
    int running;
    int exitRequested;
    int exitStatus;
    int redisplayPending;
    int iconified;
    // 0 until a positive size arrives; width and height mean nothing before that, and no update
    // runs.
    int haveSize;
    int width;
    int height;
    ZyrWheel wheel;
};

// Positional, so the values must stay in the order of the fields above. A null platform selects
// zyrNativePlatform.
ZyrState state = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ZYR_UPDATE_CONTINUOUS,
                  1,       "zyr",   u"zyr",  nullptr, 0,       0,       0,       0,       0,
                  0,       0,       0,       {0.0}};

const ZyrPlatform& platform() { return state.platform != nullptr ? *state.platform : zyrNativePlatform; }

ZyrTitle currentTitle() { return ZyrTitle{state.title, state.titleWide}; }

// Handlers run only inside the loop and never after an exit request.
bool deliverable() { return state.running && !state.exitRequested; }

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Copies a UTF-16 title into out, cut where it fits without splitting a surrogate pair.
void copyWide(const char16_t* text, char16_t* out, size_t outSize) {
    size_t used = 0;
    for (; text[used] != 0 && used + 1 < outSize; used++) {
        // The last slot is kept for the terminator. With outSize 4, a high surrogate at index 2
        // would leave its partner no room, so the copy stops at two units.
        bool pairCut = isHighSurrogate(text[used]) && used + 2 == outSize;
        if (pairCut) {
            break;
        }
        out[used] = text[used];
    }
    out[used] = 0;
}

// Writes one code point as UTF-8; returns its length, or 0 when it does not fit.
size_t encodeUtf8(unsigned long code, char* out, size_t room) {
    unsigned char bytes[4];
    size_t length;
    if (code < 0x80) {
        bytes[0] = (unsigned char)code;
        length = 1;
    } else if (code < 0x800) {
        bytes[0] = (unsigned char)(0xC0 | (code >> 6));
        bytes[1] = (unsigned char)(0x80 | (code & 0x3F));
        length = 2;
    } else if (code < 0x10000) {
        // Example: 0x20AC gives 0xE2, 0x82, 0xAC.
        bytes[0] = (unsigned char)(0xE0 | (code >> 12));
        bytes[1] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | (code & 0x3F));
        length = 3;
    } else {
        bytes[0] = (unsigned char)(0xF0 | (code >> 18));
        bytes[1] = (unsigned char)(0x80 | ((code >> 12) & 0x3F));
        bytes[2] = (unsigned char)(0x80 | ((code >> 6) & 0x3F));
        bytes[3] = (unsigned char)(0x80 | (code & 0x3F));
        length = 4;
    }
    // Checked before anything is copied, so a character that does not fit leaves out untouched.
    if (length > room) {
        return 0;
    }
    for (size_t i = 0; i < length; i++) {
        out[i] = (char)bytes[i];
    }
    return length;
}

} // namespace

int zyrWheelAdd(ZyrWheel* wheel, double offset) {
    if ((offset > 0.0 && wheel->pending < 0.0) || (offset < 0.0 && wheel->pending > 0.0)) {
        wheel->pending = 0.0;
    }
    wheel->pending += offset;
    // With 0.5 pending, an offset of 0.75 makes 1.25: one step is returned and 0.25 stays. A
    // following -0.5 drops that 0.25 and leaves -0.5, with no step.
    double steps = trunc(wheel->pending);
    wheel->pending -= steps;
    return (int)steps;
}

size_t zyrUtf16ToUtf8(const char16_t* text, char* out, size_t outSize) {
    size_t used = 0;
    for (size_t i = 0; text[i] != 0; i++) {
        unsigned long code = text[i];
        // Reading text[i + 1] stays inside the string: text[i] is not the terminator, and the
        // terminator is not a low surrogate.
        if (isHighSurrogate(text[i]) && isLowSurrogate(text[i + 1])) {
            // Example: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + (((unsigned long)text[i] - 0xD800) << 10) + ((unsigned long)text[i + 1] - 0xDC00);
            i++;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            code = 0xFFFD;
        }
        // One byte is held back for the terminator, so used never passes outSize - 1 and the
        // subtraction cannot wrap.
        size_t length = encodeUtf8(code, out + used, outSize - 1 - used);
        if (length == 0) {
            break;
        }
        used += length;
    }
    out[used] = '\0';
    return used;
}

void zyrSetInitFunc(ZyrInitFunc handler) { state.onInit = handler; }
void zyrSetUpdateFunc(ZyrUpdateFunc handler) { state.onUpdate = handler; }
void zyrSetResizeFunc(ZyrResizeFunc handler) { state.onResize = handler; }
void zyrSetKeyboardFunc(ZyrKeyboardFunc handler) { state.onKey = handler; }
void zyrSetMouseFunc(ZyrMouseFunc handler) { state.onButton = handler; }
void zyrSetMouseMoveFunc(ZyrMouseMoveFunc handler) { state.onMove = handler; }
void zyrSetMouseWheelFunc(ZyrMouseWheelFunc handler) { state.onWheel = handler; }
void zyrSetEndFunc(ZyrEndFunc handler) { state.onEnd = handler; }

void zyrSetUpdateMode(int mode) {
    if (mode != ZYR_UPDATE_CONTINUOUS && mode != ZYR_UPDATE_EVENT) {
        return;
    }
    state.updateMode = mode;
    if (state.running) {
        // The loop may be blocked in waitEvents; waking it lets the new mode be tested at once.
        platform().wake();
    }
}

void zyrSetWindowTitle(const char16_t* title) {
    const char16_t* text = title != nullptr ? title : u"";
    // The two forms can be cut at different places: 341 three-byte characters already fill the
    // 1023 usable bytes here, while the wide copy holds 1023 units.
    zyrUtf16ToUtf8(text, state.title, sizeof state.title);
    copyWide(text, state.titleWide, sizeof state.titleWide / sizeof state.titleWide[0]);
    if (state.running) {
        platform().setTitle(currentTitle());
    }
}

void zyrExit(int reason) {
    (void)reason; // the program's own reason for quitting; a requested end is a normal end
    state.exitRequested = 1;
}

void zyrRedisplay(void) { state.redisplayPending = 1; }

void zyrToggleFullscreen(void) {
    if (state.running) {
        platform().toggleFullscreen();
    }
}

void zyrSetVSync(int interval) {
    state.swapInterval = interval > 0 ? interval : 0;
    if (state.running) {
        platform().setSwapInterval(state.swapInterval);
    }
}

// Only the pointer is kept, so the table must outlive its use. Switch outside the loop:
// zyrMainLoop binds its platform once, but the setters look it up on each call.
void zyrUsePlatform(const ZyrPlatform* replacement) { state.platform = replacement; }

int zyrMainLoop(void) {
    const ZyrPlatform& system = platform();
    // An exit requested before the loop starts is forgotten here.
    state.exitRequested = 0;
    state.exitStatus = 0;
    state.redisplayPending = 1; // a new window has to be painted once
    state.iconified = 0;
    state.haveSize = 0;
    state.wheel.pending = 0.0;
    if (!system.open(kStartWidth, kStartHeight, currentTitle())) {
        return 1;
    }
    state.running = 1;
    system.setSwapInterval(state.swapInterval);
    if (state.onInit) {
        state.onInit();
    }
    int width = 0;
    int height = 0;
    // Size reports made during open were dropped because running was still 0. Asking now delivers
    // the first resize after init and before the first update.
    system.framebufferSize(&width, &height);
    zyrInputFramebufferSize(width, height);

    while (!state.exitRequested) {
        bool visible = state.haveSize && !state.iconified;
        if (visible && (state.updateMode == ZYR_UPDATE_CONTINUOUS || state.redisplayPending)) {
            // Cleared before the handler runs, so a zyrRedisplay made inside it schedules another
            // frame.
            state.redisplayPending = 0;
            if (state.onUpdate) {
                state.onUpdate();
            }
            system.swapBuffers(); // also the frame during which zyrExit was called
            if (!state.exitRequested) {
                system.pollEvents();
            }
        } else {
            // Reached in continuous mode too while the window is minimised or has no size, so the
            // loop does not spin.
            system.waitEvents();
        }
    }
    // The window and its context are still there: the program may read its last frame.
    if (state.exitStatus == 0 && state.onEnd) {
        // exitRequested is set by now, so the funnels call no handler during this one, while
        // setters still reach the platform.
        state.onEnd();
    }
    state.running = 0;
    system.close();
    return state.exitStatus;
}

void zyrInputKey(int key, int event) {
    if (deliverable() && state.onKey) {
        state.onKey(key, event);
    }
}

void zyrInputButton(int x, int y, int event, int flags) {
    if (deliverable() && state.onButton) {
        state.onButton(x, y, event, flags);
    }
}

void zyrInputMove(int x, int y, int flags) {
    if (deliverable() && state.onMove) {
        state.onMove(x, y, flags);
    }
}

void zyrInputScroll(int x, int y, double offset, int flags) {
    // The remainder is updated even when no handler can be called; the next loop start resets it.
    int steps = zyrWheelAdd(&state.wheel, offset);
    if (steps != 0 && deliverable() && state.onWheel) {
        state.onWheel(x, y, steps, flags);
    }
}

void zyrInputFramebufferSize(int width, int height) {
    // A minimised window reports a zero size; the program never sees one.
    if (width <= 0 || height <= 0 || !deliverable()) {
        return;
    }
    // Set before the comparison: a report of an unchanged size still causes a repaint, but no
    // resize call.
    state.redisplayPending = 1;
    if (state.haveSize && width == state.width && height == state.height) {
        return;
    }
    state.haveSize = 1;
    state.width = width;
    state.height = height;
    if (state.onResize) {
        state.onResize(width, height);
    }
}

void zyrInputIconified(int iconified) {
    state.iconified = iconified;
    if (!iconified) {
        state.redisplayPending = 1;
    }
}

void zyrInputRefresh(void) { state.redisplayPending = 1; }

void zyrInputClose(void) { state.exitRequested = 1; }

void zyrInputWindowLost(const char* cause) {
    if (!state.running || state.exitStatus != 0) {
        return; // one line, however many ways the system tells of the loss
    }
    fprintf(stderr, "zyr: %s\n", cause);
    // A nonzero status makes the loop skip the end handler and becomes zyrMainLoop's result.
    state.exitStatus = 1;
    state.exitRequested = 1;
}
