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
    double startCount; // counter at the first successful sample
    double stopCount;  // counter at the latest later sample
    double frequency;  // counter ticks per second
    uint64_t cpuMask;  // the chosen processor, one bit
    int32_t cpuChosen; // 1 once a first sample has taken a processor
    int32_t lastError; // TimerError of the latest failure, 0 for none
};

int timerInit();       // 1 on success, 0 if the frequency is unknown
int timerSample();     // 1 on success, 0 on failure (see timerLastError)
double timerElapsed(); // seconds from the first sample to the latest later one
int timerLastError();  // the latest failure code, kept until timerInit

// The message to print for a failure code, or null for 0 and unknown codes.
const char* timerErrorMessage(int code);

#endif
