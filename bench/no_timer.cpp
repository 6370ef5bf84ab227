// A timer that always succeeds and never measures: the scene without the cost of timing.
#include "timing/timer.h"

int timerInit() { return 1; }
int timerSample() { return 1; }
double timerElapsed() { return 0.0; }
int timerLastError() { return 0; }
