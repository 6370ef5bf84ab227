// Linux services of the timer. Affinity is that of the calling thread, the one that runs the
// program; threads the GL driver started keep their own.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "timer_os.h"

namespace {

const int kLongBits = (int)(8 * sizeof(unsigned long));

// The kernel's layout of a processor set: processor n is bit n % kLongBits of long n / kLongBits.
struct KernelSet {
    unsigned long longs[TIMER_CPU_LIMIT / kLongBits];
};

struct LinuxAffinity {
    KernelSet kernel;     // the set passed to or from the kernel
    TimerCpuSet online;   // processors online when first asked
    TimerCpuSet possible; // processors the kernel can ever have
    int longs;            // longs of kernel in use: enough for every possible processor
    int read;             // 1 once online and longs are known
};

LinuxAffinity affinityState;

// Processors in one of the kernel's lists such as "0-3,8-11"; 0 if it cannot be read.
int readCpuList(const char* path, TimerCpuSet* set) {
    char text[4096];
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    ssize_t length = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
    if (fd >= 0) {
        close(fd);
    }
    if (length <= 0) {
        return 0;
    }
    text[length] = '\0';
    memset(set, 0, sizeof *set);
    for (char* cursor = text; *cursor >= '0' && *cursor <= '9';) {
        long first = strtol(cursor, &cursor, 10);
        long last = first;
        if (*cursor == '-') {
            last = strtol(cursor + 1, &cursor, 10);
        }
        for (long cpu = first; cpu <= last && cpu < TIMER_CPU_LIMIT; cpu++) {
            set->words[cpu / 64] |= (uint64_t)1 << (cpu % 64);
        }
        if (*cursor == ',') {
            cursor++;
        }
    }
    return 1;
}

// Read once: the kernel already leaves processors that went offline out of the thread's set,
// and reading the lists every sample would cost more than the rest of the sample. The sets
// passed to the kernel are cut to the processors it can have: a kilobyte each way would cost
// about a microsecond a sample.
void readOnce() {
    if (!readCpuList("/sys/devices/system/cpu/online", &affinityState.online)) {
        memset(&affinityState.online, 0xFF, sizeof affinityState.online); // let the thread's set decide
    }
    affinityState.longs = TIMER_CPU_LIMIT / kLongBits;
    if (readCpuList("/sys/devices/system/cpu/possible", &affinityState.possible)) {
        for (int cpu = TIMER_CPU_LIMIT - 1; cpu >= 0; cpu--) {
            if ((affinityState.possible.words[cpu / 64] >> (cpu % 64)) & 1) {
                affinityState.longs = cpu / kLongBits + 1;
                break;
            }
        }
    }
    affinityState.read = 1;
}

size_t kernelBytes() { return (size_t)affinityState.longs * sizeof(unsigned long); }

int currentProcess(void** handle) {
    *handle = nullptr; // sched_*affinity with pid 0: the calling thread
    return 1;
}

int affinity(void*, TimerCpuSet* processSet, TimerCpuSet* systemSet) {
    if (!affinityState.read) {
        readOnce();
    }
    KernelSet& kernel = affinityState.kernel;
    if (sched_getaffinity(0, kernelBytes(), (cpu_set_t*)&kernel) != 0) {
        return 0;
    }
    memset(processSet, 0, sizeof *processSet);
    for (int index = 0; index < affinityState.longs; index++) {
        if (kernel.longs[index] != 0) {
            int cpu = index * kLongBits;
            processSet->words[cpu / 64] |= (uint64_t)kernel.longs[index] << (cpu % 64);
        }
    }
    *systemSet = affinityState.online;
    return 1;
}

// Processors the kernel cannot have are left out, so a set of only those is refused.
int setAffinity(void*, const TimerCpuSet* set) {
    if (!affinityState.read) {
        readOnce();
    }
    KernelSet& kernel = affinityState.kernel;
    for (int index = 0; index < affinityState.longs; index++) {
        int cpu = index * kLongBits;
        kernel.longs[index] = (unsigned long)(set->words[cpu / 64] >> (cpu % 64));
    }
    return sched_setaffinity(0, kernelBytes(), (const cpu_set_t*)&kernel) == 0;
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
