// The operating-system services the timer needs, one table per platform.
#ifndef VELMO_TIMER_OS_H
#define VELMO_TIMER_OS_H

#include <stdint.h>

#include "timer.h"

// Processor sets wide enough for the largest processor count a Linux kernel can be built for, so
// that no set the kernel reports is cut short. Processor n is bit n % 64 of word n / 64.
enum { TIMER_CPU_LIMIT = 8192 };

struct TimerCpuSet {
    uint64_t words[TIMER_CPU_LIMIT / 64];
};

// Each operation returns 1 on success and 0 on failure.
struct TimerOs {
    int (*currentProcess)(void** handle);
    // The processors the process (on Linux, the calling thread) may run on, and those the system has.
    int (*affinity)(void* handle, TimerCpuSet* processSet, TimerCpuSet* systemSet);
    // Restricts the process to a set; may be refused.
    int (*setAffinity)(void* handle, const TimerCpuSet* set);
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
