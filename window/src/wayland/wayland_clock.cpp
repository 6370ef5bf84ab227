/*
 * Turns one reading of the monotonic clock into fractional seconds.
 */
#include "wayland_clock.h"

#include <time.h>

double zyrWaylandSeconds(void) {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}
