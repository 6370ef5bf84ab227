#include "timer.h"

#include "timer_os.h"

namespace {

PinnedTimer timer = {0.0, 0.0, 0.0, 1, 0, 0};
const TimerOs* os = &timerPlatformOs;

int fail(int code) {
    timer.lastError = code;
    return 0;
}

int laterSample(void* process, uint64_t available) {
    if (available == 0) {
        return fail(TIMER_NO_STOP_CPU);
    }
    if ((available & timer.cpuMask) == 0) {
        return fail(TIMER_CPU_UNAVAILABLE);
    }
    if (!os->setAffinity(process, timer.cpuMask)) {
        return fail(TIMER_NO_STOP_CPU);
    }
    int64_t value = 0;
    if (!os->counter(&value)) {
        return fail(TIMER_NO_STOP_TIME);
    }
    timer.stopCount = (double)value;
    return 1;
}

// Takes the lowest processor that can be pinned. Where every pin is refused nothing is
// recorded and the next sample searches again.
int firstSample(void* process, uint64_t available) {
    if (available == 0) {
        return fail(TIMER_NO_START_CPU);
    }
    for (int index = 0; index < 64; index++) {
        uint64_t bit = (uint64_t)1 << index;
        if (bit > available) {
            break;
        }
        if ((available & bit) == 0 || !os->setAffinity(process, bit)) {
            continue;
        }
        timer.cpuMask = bit;
        int64_t value = 0;
        if (!os->counter(&value)) {
            return fail(TIMER_NO_START_TIME);
        }
        timer.cpuChosen = 1;
        timer.startCount = (double)value;
        return 1;
    }
    return 1;
}

} // namespace

int timerInit() {
    timer = {0.0, 0.0, 0.0, 1, 0, 0};
    int64_t frequency = 0;
    if (!os->frequency(&frequency)) {
        return fail(TIMER_NO_FREQUENCY);
    }
    timer.frequency = (double)frequency;
    return 1;
}

int timerSample() {
    void* process = nullptr;
    uint64_t processMask = 0;
    uint64_t systemMask = 0;
    // A failed query leaves both masks empty: the sample then fails for want of a processor.
    if (!os->currentProcess(&process) || !os->affinity(process, &processMask, &systemMask)) {
        processMask = 0;
        systemMask = 0;
    }
    uint64_t available = processMask & systemMask;
    int result = timer.cpuChosen ? laterSample(process, available) : firstSample(process, available);
    if (processMask != 0) {
        os->setAffinity(process, processMask);
    }
    return result;
}

double timerElapsed() { return (timer.stopCount - timer.startCount) / timer.frequency; }

int timerLastError() { return timer.lastError; }

void timerUseOs(const TimerOs* replacement) { os = replacement != nullptr ? replacement : &timerPlatformOs; }

const PinnedTimer& timerState() { return timer; }
