// Linux services of the timer. Affinity is that of the calling thread, the one that runs the
// program; threads the GL driver started keep their own.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "timer_os.h"

namespace {

struct LinuxAffinity {
    cpu_set_t queried;    // the whole set last read, processors past 63 included
    uint64_t queriedMask; // its first 64 processors
    uint64_t onlineMask;  // processors online when first asked; 0 until then
};

LinuxAffinity affinityState;

uint64_t lowMask(const cpu_set_t& set) {
    uint64_t mask = 0;
    for (int cpu = 0; cpu < 64; cpu++) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= (uint64_t)1 << cpu;
        }
    }
    return mask;
}

// Processors the kernel has online, from its list such as "0-3,8-11".
uint64_t readOnlineMask() {
    char text[256];
    int fd = open("/sys/devices/system/cpu/online", O_RDONLY | O_CLOEXEC);
    ssize_t length = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) {
        close(fd);
    }
    if (length <= 0) {
        return ~(uint64_t)0; // unknown: let the thread's own set decide
    }
    text[length] = '\0';
    uint64_t mask = 0;
    for (char* cursor = text; *cursor >= '0' && *cursor <= '9';) {
        long first = strtol(cursor, &cursor, 10);
        long last = first;
        if (*cursor == '-') {
            last = strtol(cursor + 1, &cursor, 10);
        }
        for (long cpu = first; cpu <= last && cpu < 64; cpu++) {
            mask |= (uint64_t)1 << cpu;
        }
        if (*cursor == ',') {
            cursor++;
        }
    }
    return mask;
}

int currentProcess(void** handle) {
    *handle = nullptr; // sched_*affinity with pid 0: the calling thread
    return 1;
}

int affinity(void*, uint64_t* processMask, uint64_t* systemMask) {
    if (sched_getaffinity(0, sizeof affinityState.queried, &affinityState.queried) != 0) {
        return 0;
    }
    affinityState.queriedMask = lowMask(affinityState.queried);
    // Read once: the kernel already leaves processors that went offline out of the thread's set,
    // and reading the list every sample would cost more than the rest of the sample.
    if (affinityState.onlineMask == 0) {
        affinityState.onlineMask = readOnlineMask();
    }
    *processMask = affinityState.queriedMask;
    *systemMask = affinityState.onlineMask;
    return 1;
}

int setAffinity(void*, uint64_t mask) {
    // Handing back the mask just read restores the whole set, processors past 63 too.
    if (mask == affinityState.queriedMask) {
        return sched_setaffinity(0, sizeof affinityState.queried, &affinityState.queried) == 0;
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 64; cpu++) {
        if (mask & ((uint64_t)1 << cpu)) {
            CPU_SET(cpu, &set);
        }
    }
    return sched_setaffinity(0, sizeof set, &set) == 0;
}

int counter(int64_t* value) {
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
        return 0;
    }
    *value = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    return 1;
}

int frequency(int64_t* value) {
    *value = 1000000000; // counter() counts nanoseconds
    return 1;
}

} // namespace

const TimerOs timerPlatformOs = {currentProcess, affinity, setAffinity, counter, frequency};
