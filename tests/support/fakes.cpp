/*
 * Replaces window and timer calls with versions that log text or return values set by the test,
 * all kept in two shared objects that last from test to test until cleared.
 */
#include "fakes.h"

#include "timing/timer.h"
#include "window/zyr.h"

std::vector<std::string>& zyrCalls() {
    static std::vector<std::string> calls;
    return calls;
}

FakeTimer& fakeTimer() {
    static FakeTimer timer;
    return timer;
}

void zyrExit(int reason) { zyrCalls().push_back("zyrExit(" + std::to_string(reason) + ")"); }
void zyrRedisplay(void) { zyrCalls().push_back("zyrRedisplay()"); }
void zyrToggleFullscreen(void) { zyrCalls().push_back("zyrToggleFullscreen()"); }
void zyrSetVSync(int interval) { zyrCalls().push_back("zyrSetVSync(" + std::to_string(interval) + ")"); }
void zyrSetUpdateMode(int mode) { zyrCalls().push_back("zyrSetUpdateMode(" + std::to_string(mode) + ")"); }

int timerInit() { return fakeTimer().initResult; }
int timerLastError() { return fakeTimer().lastError; }

int timerSample() {
    FakeTimer& timer = fakeTimer();
    timer.sampleCalls++;
    // The index stops at the script's end while sampleCalls keeps counting: with samples {0},
    // three calls return 0, 1, 1.
    return timer.nextSample < timer.samples.size() ? timer.samples[timer.nextSample++] : 1;
}

double timerElapsed() { return fakeTimer().now; }
