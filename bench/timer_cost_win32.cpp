// What one pinned timer sample costs on Windows, next to the calls it is made of, each timed over
// the same number of iterations in rounds and printed as the median of the rounds in microseconds.
// Under Wine every affinity call is a request to the Wine server.   timer_cost_win32 [ITERATIONS]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

#include "timing/timer.h"
#include "timing/timer_os.h"

namespace {

enum { ROUNDS = 5 };

double seconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return (double)count.QuadPart / (double)frequency.QuadPart;
}

struct Step {
    const char* name;
    void (*run)();
    double microseconds[ROUNDS];
};

DWORD_PTR processMask = 0;
DWORD_PTR systemMask = 0;
int sampleFailures = 0;

void counterOnly() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
}

void affinityQuery() { GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask); }

void affinityUnchanged() { SetProcessAffinityMask(GetCurrentProcess(), processMask); }

// What a sample's pin and restore cost together: the process moves to the chosen processor.
void pinAndRestore() {
    SetProcessAffinityMask(GetCurrentProcess(), (DWORD_PTR)1 << timerState().cpu);
    SetProcessAffinityMask(GetCurrentProcess(), processMask);
}

void pinnedSample() { sampleFailures += timerSample() ? 0 : 1; }

} // namespace

int main(int argc, char** argv) {
    int iterations = argc > 1 ? atoi(argv[1]) : 2000;
    if (iterations < 1 || !GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) || !timerInit() ||
        !timerSample()) {
        fprintf(stderr, "timer_cost_win32: no iterations, affinity or timer\n");
        return 1;
    }
    Step steps[] = {
        {"QueryPerformanceCounter", counterOnly, {}},
        {"GetProcessAffinityMask", affinityQuery, {}},
        {"SetProcessAffinityMask, same mask", affinityUnchanged, {}},
        {"SetProcessAffinityMask, pin and back", pinAndRestore, {}},
        {"timerSample", pinnedSample, {}},
    };
    for (int round = 0; round < ROUNDS; round++) {
        for (Step& step : steps) {
            double start = seconds();
            for (int i = 0; i < iterations; i++) {
                step.run();
            }
            step.microseconds[round] = (seconds() - start) / iterations * 1e6;
        }
    }
    printf("Windows timer costs, median of %d rounds of %d calls (process mask %#llx):\n", ROUNDS, iterations,
           (unsigned long long)processMask);
    for (Step& step : steps) {
        std::sort(step.microseconds, step.microseconds + ROUNDS);
        printf("  %-36s %9.2f us\n", step.name, step.microseconds[ROUNDS / 2]);
    }
    if (sampleFailures > 0) {
        printf("  (%d samples failed, last code %d)\n", sampleFailures, timerLastError());
    }
    return 0;
}
