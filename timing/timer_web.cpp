// Browser services of the timer. A page cannot choose its processor: the process reports one
// processor and every pin succeeds without effect, so the readings are unpinned. The counter is
// the page's clock (emscripten_get_now, milliseconds as a double) in nanoseconds.
#include <emscripten.h>
#include <string.h>

#include "timer_os.h"

namespace {

int currentProcess(void** handle) {
    *handle = nullptr;
    return 1;
}

int affinity(void*, TimerCpuSet* processSet, TimerCpuSet* systemSet) {
    memset(processSet, 0, sizeof *processSet);
    processSet->words[0] = 1;
    *systemSet = *processSet;
    return 1;
}

int setAffinity(void*, const TimerCpuSet*) { return 1; }

int counter(int64_t* value) {
    *value = (int64_t)(emscripten_get_now() * 1000000.0);
    return 1;
}

int frequency(int64_t* value) {
    *value = 1000000000; // counter() counts nanoseconds
    return 1;
}

} // namespace

const TimerOs timerPlatformOs = {currentProcess, affinity, setAffinity, counter, frequency};
