// Shared part of zyr: handler registration, the main loop and its rules, and the input funnels.
#include <math.h>
#include <stdio.h>

#include "platform_choice.h"
#include "zyr_internal.h"
#include "zyr_text.h"

namespace {

// zyr's own opening size, in window units, until the program sets another.
const int kStartWidth = 640;
const int kStartHeight = 480;

// A window-system event that reaches a handler, kept while another handler runs.
enum class QueuedKind { key, text, button, move, wheel, hwheel, size, focus, visibility };

struct QueuedEvent {
    QueuedKind kind = QueuedKind::key;
    int key = 0;
    int place = 0;     // the key's, or 0
    char32_t text = 0; // a typed character
    int x = 0;         // the pointer's position, for a button, a move and the wheel
    int y = 0;
    int width = 0; // the drawable's size
    int height = 0;
    int event = 0;
    int flags = 0;
    int amount = 0; // whole wheel steps
    int on = 0;     // the focus or the visibility reported
};

// Platforms report events from inside calls that handlers make (a window system may answer a
// resize or a title change at once): those wait here until the running handler returns, so that
// no handler ever runs inside another. One platform call reports a handful; the room is far more
// than any system reports at once, and only when it is full does the oldest pointer motion make
// way (later motion supersedes it). An event that still finds no room is dropped, with one line.
const int kQueueSize = 256;

struct EventQueue {
    QueuedEvent events[kQueueSize];
    int first = 0; // index of the oldest
    int count = 0;
    int overflowReported = 0;
};

// What one run of the loop knows; reset as it starts.
struct ZyrRun {
    int exitRequested = 0;
    int exitStatus = 0;
    int redisplayPending = 1; // a new window has to be painted once
    int iconified = 0;
    int focused = 0;     // as the platform last reported it, from the open on
    int toldFocused = 0; // as the program was last told: it starts without the keyboard,
    int toldVisible = 1; // and shown
    int haveSize = 0;
    int width = 0;
    int height = 0;
    ZyrWheel wheel = {};
    ZyrWheel hwheel = {};
    int inHandler = 0;  // a handler of the program is running
    int endHandled = 0; // the end handler has run, or will not
    EventQueue queue;
};

struct ZyrState {
    ZyrInitFunc onInit = nullptr;
    ZyrUpdateFunc onUpdate = nullptr;
    ZyrResizeFunc onResize = nullptr;
    ZyrKeyboardFunc onKey = nullptr;
    ZyrKeyPlaceFunc onKeyPlace = nullptr;
    ZyrMouseFunc onButton = nullptr;
    ZyrMouseMoveFunc onMove = nullptr;
    ZyrMouseWheelFunc onWheel = nullptr;
    ZyrMouseHWheelFunc onHWheel = nullptr;
    ZyrTextFunc onText = nullptr;
    ZyrEndFunc onEnd = nullptr;
    ZyrFocusFunc onFocus = nullptr;
    ZyrVisibilityFunc onVisibility = nullptr;
    int width = kStartWidth; // the window's opening size
    int height = kStartHeight;
    int updateMode = ZYR_UPDATE_CONTINUOUS;
    int swapInterval = 1;
    char title[1024] = "zyr";              // UTF-8
    char16_t titleWide[1024] = u"zyr";     // the same title as the program gave it
    const ZyrPlatform* platform = nullptr; // a test's, in place of the list
    const ZyrPlatform* active = nullptr;   // the one that opened the window
    int running = 0;                       // the window is open: handlers may run, and a second loop is refused
    ZyrRun run;
};

ZyrState state;

// Only while the loop runs.
const ZyrPlatform& platform() { return *state.active; }

ZyrTitle currentTitle() { return ZyrTitle{state.title, state.titleWide}; }

// Handlers run only inside the loop and never after an exit request.
bool deliverable() { return state.running && !state.run.exitRequested; }

void deliver(const QueuedEvent& event) {
    switch (event.kind) {
    case QueuedKind::key:
        if (state.onKey) {
            state.onKey(event.key, event.event);
        }
        // The same event, unless the first handler asked for the end.
        if (state.onKeyPlace && !state.run.exitRequested) {
            state.onKeyPlace(event.key, event.place, event.event);
        }
        break;
    case QueuedKind::text:
        if (state.onText) {
            state.onText(event.text);
        }
        break;
    case QueuedKind::button:
        if (state.onButton) {
            state.onButton(event.x, event.y, event.event, event.flags);
        }
        break;
    case QueuedKind::move:
        if (state.onMove) {
            state.onMove(event.x, event.y, event.flags);
        }
        break;
    case QueuedKind::wheel:
        if (state.onWheel) {
            state.onWheel(event.x, event.y, event.amount, event.flags);
        }
        break;
    case QueuedKind::hwheel:
        if (state.onHWheel) {
            state.onHWheel(event.x, event.y, event.amount, event.flags);
        }
        break;
    case QueuedKind::focus:
        if (event.on != state.run.toldFocused) {
            state.run.toldFocused = event.on;
            if (state.onFocus) {
                state.onFocus(event.on);
            }
        }
        break;
    case QueuedKind::visibility:
        if (event.on != state.run.toldVisible) {
            state.run.toldVisible = event.on;
            if (state.onVisibility) {
                state.onVisibility(event.on);
            }
        }
        break;
    case QueuedKind::size:
        state.run.redisplayPending = 1;
        if (state.run.haveSize && event.width == state.run.width && event.height == state.run.height) {
            break;
        }
        state.run.haveSize = 1;
        state.run.width = event.width;
        state.run.height = event.height;
        if (state.onResize) {
            state.onResize(event.width, event.height);
        }
        break;
    }
}

QueuedEvent& queuedAt(int position) {
    EventQueue& queue = state.run.queue;
    return queue.events[(queue.first + position) % kQueueSize];
}

// Removes the queued event at position, keeping the order of the rest.
void removeQueued(int position) {
    EventQueue& queue = state.run.queue;
    for (int i = position; i + 1 < queue.count; i++) {
        queuedAt(i) = queuedAt(i + 1);
    }
    queue.count--;
}

void enqueue(const QueuedEvent& event) {
    EventQueue& queue = state.run.queue;
    // Only the last of several sizes in a row matters.
    if (event.kind == QueuedKind::size && queue.count > 0 && queuedAt(queue.count - 1).kind == QueuedKind::size) {
        queuedAt(queue.count - 1) = event;
        return;
    }
    for (int i = 0; queue.count == kQueueSize && i < queue.count; i++) {
        if (queuedAt(i).kind == QueuedKind::move) {
            removeQueued(i);
        }
    }
    if (queue.count == kQueueSize) {
        if (!queue.overflowReported) {
            fprintf(stderr, "zyr: more than %d events reported inside one handler; some were dropped\n", kQueueSize);
            queue.overflowReported = 1;
        }
        return;
    }
    queuedAt(queue.count) = event;
    queue.count++;
}

void beginHandler() { state.run.inHandler = 1; }

// The handler has returned: what was reported meanwhile is delivered now, in order, each event's
// own reports after it. Nothing is delivered after an exit request.
void endHandler() {
    EventQueue& queue = state.run.queue;
    while (queue.count > 0 && deliverable()) {
        QueuedEvent event = queuedAt(0);
        queue.first = (queue.first + 1) % kQueueSize;
        queue.count--;
        deliver(event);
    }
    queue.first = 0;
    queue.count = 0;
    state.run.inHandler = 0;
}

// An event from the platform: delivered now, or after the handler that is running.
void report(const QueuedEvent& event) {
    if (!deliverable()) {
        return;
    }
    if (state.run.inHandler) {
        enqueue(event);
        return;
    }
    beginHandler();
    deliver(event);
    endHandler();
}

// Copies a UTF-16 title into out, cut where it fits without splitting a surrogate pair.
void copyWide(const char16_t* text, char16_t* out, size_t outSize) {
    size_t used = 0;
    size_t taken = 0;
    for (; text[used] != 0; used += taken) {
        zyrUtf16CodePoint(text + used, 2, &taken); // the terminator is there to read
        if (used + taken + 1 > outSize) {
            break;
        }
        for (size_t i = 0; i < taken; i++) {
            out[used + i] = text[used + i];
        }
    }
    out[used] = 0;
}

// A test's platform alone, else the environment's choice of this build's platforms. Prints the
// choice's notice, and when nothing opens, the one line that says why.
const ZyrPlatform* openPlatform() {
    ZyrPlatformEnvironment environment = zyrReadPlatformEnvironment();
    ZyrPlatformChoice choice = {state.platform, nullptr, nullptr};
    if (state.platform == nullptr) {
        choice = zyrChoosePlatform(&environment, zyrPlatforms, zyrLackedPlatforms);
    }
    if (choice.notice != nullptr) {
        zyrPrintLine(choice.notice);
    }
    char reason[512] = "";
    const ZyrPlatform* opened =
        zyrOpenChoice(&choice, &environment, state.width, state.height, currentTitle(), reason, sizeof reason);
    if (opened == nullptr && reason[0] != '\0') {
        zyrPrintLine(reason);
    }
    return opened;
}

} // namespace

int zyrWheelAdd(ZyrWheel* wheel, double offset) {
    if ((offset > 0.0 && wheel->pending < 0.0) || (offset < 0.0 && wheel->pending > 0.0)) {
        wheel->pending = 0.0;
    }
    wheel->pending += offset;
    double steps = trunc(wheel->pending);
    wheel->pending -= steps;
    return (int)steps;
}

void zyrSetInitFunc(ZyrInitFunc handler) { state.onInit = handler; }
void zyrSetUpdateFunc(ZyrUpdateFunc handler) { state.onUpdate = handler; }
void zyrSetResizeFunc(ZyrResizeFunc handler) { state.onResize = handler; }
void zyrSetKeyboardFunc(ZyrKeyboardFunc handler) { state.onKey = handler; }
void zyrSetKeyPlaceFunc(ZyrKeyPlaceFunc handler) { state.onKeyPlace = handler; }
void zyrSetMouseFunc(ZyrMouseFunc handler) { state.onButton = handler; }
void zyrSetMouseMoveFunc(ZyrMouseMoveFunc handler) { state.onMove = handler; }
void zyrSetMouseWheelFunc(ZyrMouseWheelFunc handler) { state.onWheel = handler; }
void zyrSetMouseHWheelFunc(ZyrMouseHWheelFunc handler) { state.onHWheel = handler; }
void zyrSetTextFunc(ZyrTextFunc handler) { state.onText = handler; }
void zyrSetEndFunc(ZyrEndFunc handler) { state.onEnd = handler; }
void zyrSetFocusFunc(ZyrFocusFunc handler) { state.onFocus = handler; }
void zyrSetVisibilityFunc(ZyrVisibilityFunc handler) { state.onVisibility = handler; }

// Also the size of the next loop's window.
void zyrSetWindowSize(int width, int height) {
    if (width < 1 || height < 1) {
        return;
    }
    state.width = width;
    state.height = height;
    if (state.running) {
        platform().resize(width, height);
    }
}

int zyrIsFullscreen(void) { return state.running && platform().isFullscreen() ? 1 : 0; }

void zyrSetUpdateMode(int mode) {
    if (mode != ZYR_UPDATE_CONTINUOUS && mode != ZYR_UPDATE_EVENT) {
        return;
    }
    state.updateMode = mode;
    if (state.running) {
        platform().wake();
    }
}

void zyrSetWindowTitle(const char16_t* title) {
    const char16_t* text = title != nullptr ? title : u"";
    zyrUtf16ToUtf8(text, state.title, sizeof state.title);
    copyWide(text, state.titleWide, sizeof state.titleWide / sizeof state.titleWide[0]);
    if (state.running) {
        platform().setTitle(currentTitle());
    }
}

// One rule for both titles: the UTF-8 one goes through the UTF-16 one.
void zyrSetWindowTitleUtf8(const char* title) {
    static char16_t wide[sizeof state.titleWide / sizeof state.titleWide[0]];
    zyrUtf8ToUtf16(title != nullptr ? title : "", wide, sizeof wide / sizeof wide[0]);
    zyrSetWindowTitle(wide);
}

void zyrExit(int reason) {
    (void)reason; // the program's own reason for quitting; a requested end is a normal end
    state.run.exitRequested = 1;
}

void zyrRedisplay(void) { state.run.redisplayPending = 1; }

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

double zyrGetScale(void) {
    if (!state.running) {
        return 1.0;
    }
    double scale = platform().scale();
    return scale > 0.0 ? scale : 1.0;
}

// The running platform's counter, else the one a loop would try first: every platform of a build
// runs on the same system, whose counter they share.
double zyrGetTime(void) {
    const ZyrPlatform* clock = state.active != nullptr ? state.active : state.platform;
    if (clock == nullptr) {
        clock = zyrPlatforms[0];
    }
    return clock != nullptr ? clock->seconds() : 0.0;
}

void zyrUsePlatform(const ZyrPlatform* replacement) { state.platform = replacement; }

namespace {

// Once, at a normal end, with the window still open.
void runEndHandler() {
    if (state.run.endHandled) {
        return;
    }
    state.run.endHandled = 1;
    if (state.run.exitStatus == 0 && state.onEnd) {
        beginHandler();
        state.onEnd();
        endHandler();
    }
}

} // namespace

int zyrExitRequested(void) { return state.running && state.run.exitRequested; }

int zyrFrameStep(void) {
    bool visible = state.run.haveSize && !state.run.iconified;
    bool due = state.updateMode == ZYR_UPDATE_CONTINUOUS || state.run.redisplayPending;
    if (!deliverable() || state.run.inHandler || !visible || !due) {
        return 0;
    }
    state.run.redisplayPending = 0;
    if (state.onUpdate) {
        beginHandler();
        state.onUpdate();
        endHandler();
    }
    platform().swapBuffers(); // also the frame during which zyrExit was called
    if (state.run.exitRequested) {
        runEndHandler();
    }
    return 1;
}

int zyrMainLoop(void) {
    if (state.running) {
        // The running loop owns the window; a second one would close it under the first.
        fprintf(stderr, "zyr: zyrMainLoop called while the loop is running\n");
        return 1;
    }
    state.run = {};
    state.active = openPlatform();
    if (state.active == nullptr) {
        return 1;
    }
    const ZyrPlatform& system = *state.active;
    state.running = 1;
    beginHandler(); // what the window reports from here on reaches the program after init
    system.setSwapInterval(state.swapInterval);
    if (state.onInit) {
        state.onInit();
    }
    endHandler();
    int width = 0;
    int height = 0;
    system.framebufferSize(&width, &height);
    zyrInputFramebufferSize(width, height);
    // What the platform reported before the program could hear it (while opening) comes after the
    // first size; the rest the program heard already.
    zyrInputFocus(state.run.focused);
    zyrInputIconified(state.run.iconified);

    while (!state.run.exitRequested) {
        if (zyrFrameStep()) {
            if (!state.run.exitRequested) {
                system.pollEvents();
            }
        } else {
            system.waitEvents();
        }
    }
    // The window and its context are still there: the program may read its last frame.
    runEndHandler();
    state.running = 0;
    system.close();
    state.active = nullptr;
    return state.run.exitStatus;
}

void zyrInputKey(int key, int place, int event) {
    QueuedEvent queued;
    queued.kind = QueuedKind::key;
    queued.key = key;
    queued.place = place;
    queued.event = event;
    report(queued);
}

void zyrInputText(uint32_t codePoint) {
    // Controls (C0, DEL, C1: Enter, Tab, Escape, Backspace, Ctrl with a letter) are keys, not text.
    bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    bool character = codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
    if (control || !character) {
        return;
    }
    QueuedEvent queued;
    queued.kind = QueuedKind::text;
    queued.text = (char32_t)codePoint;
    report(queued);
}

int zyrTextWanted(void) { return state.onText != nullptr; }

void zyrInputButton(int x, int y, int event, int flags) {
    QueuedEvent queued;
    queued.kind = QueuedKind::button;
    queued.x = x;
    queued.y = y;
    queued.event = event;
    queued.flags = flags;
    report(queued);
}

void zyrInputMove(int x, int y, int flags) {
    QueuedEvent queued;
    queued.kind = QueuedKind::move;
    queued.x = x;
    queued.y = y;
    queued.flags = flags;
    report(queued);
}

namespace {

// Both wheels by one rule, each adding up its own fractions.
void scroll(QueuedKind kind, ZyrWheel* wheel, int x, int y, double offset, int flags) {
    QueuedEvent queued;
    queued.kind = kind;
    queued.x = x;
    queued.y = y;
    queued.amount = zyrWheelAdd(wheel, offset);
    queued.flags = flags;
    if (queued.amount != 0) {
        report(queued);
    }
}

} // namespace

void zyrInputScroll(int x, int y, double offset, int flags) {
    scroll(QueuedKind::wheel, &state.run.wheel, x, y, offset, flags);
}

void zyrInputHScroll(int x, int y, double offset, int flags) {
    scroll(QueuedKind::hwheel, &state.run.hwheel, x, y, offset, flags);
}

void zyrInputFramebufferSize(int width, int height) {
    // A minimised window reports a zero size; the program never sees one.
    if (width <= 0 || height <= 0) {
        return;
    }
    QueuedEvent queued;
    queued.kind = QueuedKind::size;
    queued.width = width;
    queued.height = height;
    report(queued);
}

void zyrInputIconified(int iconified) {
    state.run.iconified = iconified;
    if (!iconified) {
        state.run.redisplayPending = 1;
    }
    QueuedEvent queued;
    queued.kind = QueuedKind::visibility;
    queued.on = !iconified;
    report(queued);
}

void zyrInputFocus(int focused) {
    state.run.focused = focused ? 1 : 0;
    QueuedEvent queued;
    queued.kind = QueuedKind::focus;
    queued.on = state.run.focused;
    report(queued);
}

void zyrInputRefresh(void) { state.run.redisplayPending = 1; }

void zyrInputClose(void) { state.run.exitRequested = 1; }

void zyrInputWindowLost(const char* cause) {
    if (!state.running || state.run.exitStatus != 0) {
        return; // one line, however many ways the system tells of the loss
    }
    zyrPrintLine(cause);
    state.run.exitStatus = 1;
    state.run.exitRequested = 1;
}
