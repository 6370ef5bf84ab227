// The fake timer: every function of timing/timer.h but the message table, which is the real one.
#include "doubles.h"

#include "timing/timer.h"

namespace {

FakeTimer timer;

} // namespace

FakeTimer& fakeTimer() { return timer; }

int timerInit() { return timer.initResult; }
int timerLastError() { return timer.lastError; }

int timerSample() {
    timer.sampleCalls++;
    return timer.nextSample < timer.samples.size() ? timer.samples[timer.nextSample++] : 1;
}

double timerElapsed() { return timer.now; }
