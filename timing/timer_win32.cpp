// Windows services of the timer: the process affinity and the performance counter.
#include <windows.h>

#include "timer_os.h"

namespace {

int currentProcess(void** handle) {
    *handle = GetCurrentProcess();
    return 1;
}

int affinity(void* handle, uint64_t* processMask, uint64_t* systemMask) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask((HANDLE)handle, &process, &system)) {
        return 0;
    }
    *processMask = process;
    *systemMask = system;
    return 1;
}

int setAffinity(void* handle, uint64_t mask) { return SetProcessAffinityMask((HANDLE)handle, (DWORD_PTR)mask) != 0; }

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
