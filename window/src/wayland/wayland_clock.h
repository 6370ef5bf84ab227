// The Wayland platform's clock.
#ifndef ZYR_WAYLAND_CLOCK_H
#define ZYR_WAYLAND_CLOCK_H

// CLOCK_MONOTONIC in seconds, the clock of the compositor's own timestamps.
double zyrWaylandSeconds(void);

#endif
