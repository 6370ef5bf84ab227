// The operating-system services the timer needs, one table per platform.
#ifndef VELMO_TIMER_OS_H
#define VELMO_TIMER_OS_H

#include <stdint.h>

#include "timer.h"

// Each operation returns 1 on success and 0 on failure.
struct TimerOs {
    int (*currentProcess)(void** handle);
    int (*affinity)(void* handle, uint64_t* processMask, uint64_t* systemMask);
    int (*setAffinity)(void* handle, uint64_t mask);
    int (*counter)(int64_t* value);
    int (*frequency)(int64_t* value);
};

// The table of the platform the program was built for.
extern const TimerOs timerPlatformOs;

// Points the timer at another table (a test double); null restores the platform's.
void timerUseOs(const TimerOs* os);

// The timer's state, for tests.
const PinnedTimer& timerState();

#endif
