#include "timer.h"

#include <string.h>

#include "timer_os.h"

namespace {

const int kWords = TIMER_CPU_LIMIT / 64;

PinnedTimer timer;
const TimerOs* os = &timerPlatformOs;

// The sets one sample works with. Static: they are a kilobyte each.
struct SampleSets {
    TimerCpuSet saved;     // the process set read at the start of the sample
    TimerCpuSet system;    // the system's set read with it
    TimerCpuSet available; // both at once
    TimerCpuSet pin;       // the one processor pinned to
    TimerCpuSet now;       // the process set read again before giving saved back
    TimerCpuSet nowSystem;
    int anyAvailable = 0;
    int pinned = 0; // 1 once a pin of this sample held
};

SampleSets sets;

int fail(int code) {
    timer.lastError = code;
    return 0;
}

// The lowest processor at or above from in the set, or -1.
int nextCpu(const TimerCpuSet& set, int from) {
    for (int word = from / 64; word < kWords; word++) {
        uint64_t bits = set.words[word];
        if (word == from / 64) {
            bits &= ~(uint64_t)0 << (from % 64);
        }
        if (bits != 0) {
            int bit = 0;
            while (((bits >> bit) & 1) == 0) {
                bit++;
            }
            return word * 64 + bit;
        }
    }
    return -1;
}

int contains(const TimerCpuSet& set, int cpu) { return (set.words[cpu / 64] >> (cpu % 64)) & 1; }

void intersectAvailable() {
    sets.anyAvailable = 0;
    for (int word = 0; word < kWords; word++) {
        sets.available.words[word] = sets.saved.words[word] & sets.system.words[word];
        sets.anyAvailable |= sets.available.words[word] != 0;
    }
}

int pinTo(void* process, int cpu) {
    memset(&sets.pin, 0, sizeof sets.pin);
    sets.pin.words[cpu / 64] = (uint64_t)1 << (cpu % 64);
    // Already allowed that one alone: nothing to pin, nor to give back and race another program for.
    if (memcmp(&sets.saved, &sets.pin, sizeof sets.pin) == 0) {
        return 1;
    }
    if (!os->setAffinity(process, &sets.pin)) {
        return 0;
    }
    sets.pinned = 1;
    return 1;
}

// The reading of this sample: the start of the interval until one is held, its end afterwards.
int readCounter() {
    int64_t value = 0;
    if (!os->counter(&value)) {
        return fail(timer.started ? TIMER_NO_STOP_TIME : TIMER_NO_START_TIME);
    }
    if (timer.started) {
        timer.stopCount = (double)value;
    } else {
        timer.startCount = (double)value;
        timer.started = 1;
    }
    return 1;
}

// Returns to the chosen processor. Where it is gone or cannot be pinned this sample fails and
// the next one chooses again, so that a narrowed set costs one frame, not every later one.
int laterSample(void* process) {
    int code = TIMER_OK;
    if (!sets.anyAvailable) {
        code = TIMER_NO_STOP_CPU;
    } else if (!contains(sets.available, timer.cpu)) {
        code = TIMER_CPU_UNAVAILABLE;
    } else if (!pinTo(process, timer.cpu)) {
        code = TIMER_NO_STOP_CPU;
    }
    if (code != TIMER_OK) {
        timer.cpuChosen = 0;
        return fail(code);
    }
    return readCounter();
}

// Takes the lowest processor that can be pinned. A choice made again after the chosen one was
// lost keeps the start of the interval, so the elapsed time runs on. Where every pin is refused
// the system will not pin at all: from then on the counter is read where the process runs.
int choosingSample(void* process) {
    if (!sets.anyAvailable) {
        return fail(timer.started ? TIMER_NO_STOP_CPU : TIMER_NO_START_CPU);
    }
    for (int cpu = nextCpu(sets.available, 0); cpu >= 0; cpu = nextCpu(sets.available, cpu + 1)) {
        if (!pinTo(process, cpu)) {
            continue;
        }
        timer.cpu = cpu;
        if (!readCounter()) {
            return 0;
        }
        timer.cpuChosen = 1;
        return 1;
    }
    timer.unpinned = 1;
    return readCounter();
}

// Gives the saved set back unless someone else set a new one while the process was pinned:
// that one is the newer wish and stays. Where the set cannot be read, the saved one is given back.
void restoreUnlessChanged(void* process) {
    if (os->affinity(process, &sets.now, &sets.nowSystem) && memcmp(&sets.now, &sets.pin, sizeof sets.pin) != 0) {
        return;
    }
    os->setAffinity(process, &sets.saved);
}

} // namespace

int timerInit() {
    timer = {};
    int64_t frequency = 0;
    if (!os->frequency(&frequency)) {
        return fail(TIMER_NO_FREQUENCY);
    }
    timer.frequency = (double)frequency;
    return 1;
}

int timerSample() {
    if (timer.unpinned) {
        return readCounter();
    }
    // Without the sets there is nothing to pin to, nor to give back: read where the process runs.
    void* process = nullptr;
    if (!os->currentProcess(&process) || !os->affinity(process, &sets.saved, &sets.system)) {
        return readCounter();
    }
    intersectAvailable();
    sets.pinned = 0;
    int result = timer.cpuChosen ? laterSample(process) : choosingSample(process);
    if (sets.pinned) {
        restoreUnlessChanged(process);
    }
    return result;
}

double timerElapsed() { return (timer.stopCount - timer.startCount) / timer.frequency; }

int timerLastError() { return timer.lastError; }

void timerUseOs(const TimerOs* replacement) { os = replacement != nullptr ? replacement : &timerPlatformOs; }

const PinnedTimer& timerState() { return timer; }
