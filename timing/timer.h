// An interval timer that reads the high-resolution counter with the process pinned to one processor.
#ifndef VELMO_TIMER_H
#define VELMO_TIMER_H

#include <stdint.h>

// TimerError codes, the reason of the latest failure.
enum TimerError {
    TIMER_OK = 0,
    TIMER_NO_FREQUENCY = 1,    // the frequency query failed
    TIMER_NO_START_TIME = 2,   // the counter read failed during the first sample
    TIMER_NO_STOP_TIME = 3,    // the counter read failed during a later sample
    TIMER_NO_START_CPU = 4,    // the first sample found no available processor
    TIMER_NO_STOP_CPU = 5,     // a later sample found none, or could not pin the chosen one
    TIMER_CPU_UNAVAILABLE = 6, // the chosen processor left the available set
};

struct PinnedTimer {
    double startCount = 0.0; // counter at the first successful sample
    double stopCount = 0.0;  // counter at the latest later sample
    double frequency = 0.0;  // counter ticks per second
    int32_t cpu = 0;         // the chosen processor's number
    int32_t cpuChosen = 0;   // 1 while later samples return to cpu; 0 until a processor is taken again
    int32_t started = 0;     // 1 once startCount holds a reading: later readings go to stopCount
    int32_t unpinned = 0;    // 1 once the system refused every pin: readings are taken where the process runs
    int32_t lastError = 0;   // TimerError of the latest failure, 0 for none
};

int timerInit();       // 1 on success, 0 if the frequency is unknown
int timerSample();     // 1 on success, 0 on failure (see timerLastError)
double timerElapsed(); // seconds from the first sample to the latest later one
int timerLastError();  // the latest failure code, kept until timerInit

// The message to print for a failure code, or null for 0 and unknown codes.
const char* timerErrorMessage(int code);

#endif
