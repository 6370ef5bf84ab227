// Windows services of the timer: the process affinity and the performance counter. A process
// has one 64-bit mask there (its processor group): processors 0 to 63 of the set.
#include <windows.h>

#include <string.h>

#include "timer_os.h"

namespace {

int currentProcess(void** handle) {
    *handle = GetCurrentProcess();
    return 1;
}

int affinity(void* handle, TimerCpuSet* processSet, TimerCpuSet* systemSet) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask((HANDLE)handle, &process, &system)) {
        return 0;
    }
    memset(processSet, 0, sizeof *processSet);
    memset(systemSet, 0, sizeof *systemSet);
    processSet->words[0] = process;
    systemSet->words[0] = system;
    return 1;
}

int setAffinity(void* handle, const TimerCpuSet* set) {
    DWORD_PTR mask = (DWORD_PTR)set->words[0];
    if ((uint64_t)mask != set->words[0]) {
        return 0; // beyond the one mask
    }
    for (int word = 1; word < TIMER_CPU_LIMIT / 64; word++) {
        if (set->words[word] != 0) {
            return 0;
        }
    }
    return SetProcessAffinityMask((HANDLE)handle, mask) != 0;
}

int counter(int64_t* value) {
    LARGE_INTEGER count;
    if (!QueryPerformanceCounter(&count)) {
        return 0;
    }
    *value = count.QuadPart;
    return 1;
}

int frequency(int64_t* value) {
    LARGE_INTEGER ticks;
    if (!QueryPerformanceFrequency(&ticks)) {
        return 0;
    }
    *value = ticks.QuadPart;
    return 1;
}

} // namespace

const TimerOs timerPlatformOs = {currentProcess, affinity, setAffinity, counter, frequency};
