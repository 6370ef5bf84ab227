// A bound on the X11 platform's open. Inside glfwCreateWindow the OpenGL driver may wait for ever
// (Mesa's llvmpipe, when an address-space limit lets it start none of its threads); a timer that
// needs no thread of its own ends the process then with zyr's line, as a failed open would.
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "x11_native.h"

namespace {

struct OpenWatchdog {
    timer_t timer;
    bool armed;
    struct sigaction saved;
};

OpenWatchdog watchdog;

char line[160]; // made before the open: the handler only writes it
size_t lineLength;

// Only async-signal-safe calls: the open is stuck somewhere inside the driver.
void openTookTooLong(int) {
    ssize_t written = write(STDERR_FILENO, line, lineLength);
    (void)written;
    _exit(1);
}

} // namespace

void zyrX11BoundOpen(void) {
    int length = snprintf(line, sizeof line,
                          "zyr: cannot create the window and its OpenGL context: the OpenGL driver did not return "
                          "within %d s\n",
                          kZyrX11OpenBound);
    lineLength = length > 0 && (size_t)length < sizeof line ? (size_t)length : strlen(line);
    struct sigaction action = {};
    action.sa_handler = openTookTooLong;
    sigemptyset(&action.sa_mask);
    struct sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGALRM;
    if (sigaction(SIGALRM, &action, &watchdog.saved) != 0) {
        return;
    }
    if (timer_create(CLOCK_MONOTONIC, &event, &watchdog.timer) != 0) {
        sigaction(SIGALRM, &watchdog.saved, nullptr);
        return;
    }
    struct itimerspec bound = {};
    bound.it_value.tv_sec = kZyrX11OpenBound;
    timer_settime(watchdog.timer, 0, &bound, nullptr);
    watchdog.armed = true;
}

void zyrX11OpenDone(void) {
    if (!watchdog.armed) {
        return;
    }
    timer_delete(watchdog.timer);
    sigaction(SIGALRM, &watchdog.saved, nullptr);
    watchdog.armed = false;
}
