// The Wayland platform's connection: connecting, the registry of globals, the event pump with its
// wake and key-repeat descriptors, and the loss of the connection. Every wait has a limit or a
// descriptor that ends it.
#include <errno.h>
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "wayland_state.h"

ZyrWaylandState zyrWayland;

namespace {

uint32_t lowerVersion(uint32_t offered, uint32_t wanted) { return offered < wanted ? offered : wanted; }

void globalAdded(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    if (strcmp(interface, wl_compositor_interface.name) == 0 && zyrWayland.compositor == nullptr) {
        zyrWayland.compositor =
            (wl_compositor*)wl_registry_bind(registry, name, &wl_compositor_interface, lowerVersion(version, 4));
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && zyrWayland.seat == nullptr) {
        zyrWaylandBindSeat(registry, name, version);
    } else if (strcmp(interface, wl_shm_interface.name) == 0 && zyrWayland.shm == nullptr) {
        zyrWayland.shm = (wl_shm*)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, "xdg_wm_base") == 0) {
        zyrWayland.offersWmBase = true; // libdecor binds it for the toplevel
    } else if (strcmp(interface, wl_output_interface.name) == 0) {
        zyrWaylandBindOutput(registry, name, version);
    }
}

void globalRemoved(void*, wl_registry*, uint32_t name) { zyrWaylandRemoveOutput(name); }

const wl_registry_listener registryListener = {globalAdded, globalRemoved};

void drainWake() {
    uint64_t count = 0;
    while (read(zyrWayland.wakeFd, &count, sizeof count) == (ssize_t)sizeof count) {
    }
}

const int kAnswerWaitMs = 5000; // longest wait for the compositor's first answers

bool isSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// The socket libwayland connects to, for the messages.
const char* socketName() {
    const char* name = getenv("WAYLAND_DISPLAY");
    return isSet(name) ? name : "wayland-0";
}

void roundTripDone(void* done, wl_callback* callback, uint32_t) {
    *(bool*)done = true;
    wl_callback_destroy(callback);
}

const wl_callback_listener roundTripListener = {roundTripDone};

// wl_display_roundtrip, but giving up kAnswerWaitMs after start.
bool boundedRoundTrip(const timespec& start, const char* name) {
    bool done = false;
    wl_callback* callback = wl_display_sync(zyrWayland.display);
    wl_callback_add_listener(callback, &roundTripListener, &done);
    while (!done && !zyrWayland.lost) {
        int left = kAnswerWaitMs - zyrWaylandElapsedMs(start);
        if (left <= 0) {
            wl_callback_destroy(callback);
            zyrWaylandFailOpen("the Wayland compositor %s did not answer within %d s", name, kAnswerWaitMs / 1000);
            return false;
        }
        zyrWaylandPump(left);
    }
    if (!done) { // the connection broke first
        wl_callback_destroy(callback);
        zyrWaylandFailOpen("the Wayland compositor broke the connection: %s",
                           strerror(wl_display_get_error(zyrWayland.display)));
        return false;
    }
    return true;
}

void closeFd(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

} // namespace

void zyrWaylandFailOpen(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(zyrWayland.openFailure, sizeof zyrWayland.openFailure, format, arguments);
    va_end(arguments);
}

void zyrWaylandLoseConnection() {
    if (zyrWayland.lost) {
        return;
    }
    zyrWayland.lost = true;
    int error = wl_display_get_error(zyrWayland.display);
    char cause[200];
    snprintf(cause, sizeof cause, "lost the connection to the Wayland compositor: %s",
             strerror(error != 0 ? error : EPIPE));
    zyrInputWindowLost(cause);
}

bool zyrWaylandConnect() {
    const char* name = socketName();
    // libwayland finds a relative name in XDG_RUNTIME_DIR and, without it, prints a line of its
    // own: the same failure, told here instead.
    if (!isSet(getenv("WAYLAND_SOCKET")) && !isSet(getenv("XDG_RUNTIME_DIR")) && name[0] != '/') {
        zyrWaylandFailOpen("cannot connect to the Wayland compositor %s: XDG_RUNTIME_DIR is not set", name);
        return false;
    }
    zyrWayland.display = wl_display_connect(nullptr);
    if (zyrWayland.display == nullptr) {
        zyrWaylandFailOpen("cannot connect to the Wayland compositor %s: %s", name, strerror(errno));
        return false;
    }
    zyrWayland.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    zyrWayland.repeatFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    zyrWayland.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (zyrWayland.wakeFd < 0 || zyrWayland.repeatFd < 0 || zyrWayland.xkb == nullptr) {
        zyrWaylandFailOpen("cannot set up the Wayland event loop: %s", strerror(errno));
        return false;
    }
    zyrWayland.registry = wl_display_get_registry(zyrWayland.display);
    wl_registry_add_listener(zyrWayland.registry, &registryListener, nullptr);
    // The first round trip lists the globals, the second the seat's devices and the keymap. A
    // compositor that takes the connection and never answers (stopped, or hung) must not hold
    // the start for ever, so both share one bound.
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (!boundedRoundTrip(start, name) || !boundedRoundTrip(start, name)) {
        return false;
    }
    if (zyrWayland.compositor == nullptr || !zyrWayland.offersWmBase) {
        zyrWaylandFailOpen("the Wayland compositor offers no %s",
                           zyrWayland.compositor == nullptr ? "wl_compositor" : "xdg_wm_base");
        return false;
    }
    return true;
}

void zyrWaylandDisconnect() {
    zyrWaylandReleaseOutputs();
    if (zyrWayland.shm != nullptr) {
        wl_shm_destroy(zyrWayland.shm);
    }
    if (zyrWayland.compositor != nullptr) {
        wl_compositor_destroy(zyrWayland.compositor);
    }
    if (zyrWayland.registry != nullptr) {
        wl_registry_destroy(zyrWayland.registry);
    }
    if (zyrWayland.display != nullptr) {
        wl_display_flush(zyrWayland.display);
        wl_display_disconnect(zyrWayland.display);
    }
    closeFd(zyrWayland.wakeFd);
    closeFd(zyrWayland.repeatFd);
}

void zyrWaylandPump(int timeoutMs) {
    if (zyrWayland.lost) {
        return;
    }
    wl_display* display = zyrWayland.display;
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            zyrWaylandLoseConnection();
            return;
        }
        timeoutMs = 0; // something was delivered: no need to sleep
    }
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        wl_display_cancel_read(display);
        zyrWaylandLoseConnection();
        return;
    }
    pollfd descriptors[3] = {
        {wl_display_get_fd(display), POLLIN, 0}, {zyrWayland.wakeFd, POLLIN, 0}, {zyrWayland.repeatFd, POLLIN, 0}};
    int ready = poll(descriptors, 3, timeoutMs);
    if (ready > 0 && (descriptors[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display) < 0) {
            zyrWaylandLoseConnection();
            return;
        }
    } else {
        wl_display_cancel_read(display);
    }
    if (ready > 0 && (descriptors[1].revents & POLLIN) != 0) {
        drainWake();
    }
    if (wl_display_dispatch_pending(display) < 0) {
        zyrWaylandLoseConnection();
        return;
    }
    if (ready > 0 && (descriptors[2].revents & POLLIN) != 0) {
        zyrWaylandDeliverRepeats();
    }
    zyrWaylandApplyResize();
}

void zyrWaylandWake() {
    uint64_t one = 1;
    if (write(zyrWayland.wakeFd, &one, sizeof one) < 0) {
        // The counter is full, so a wake is already waiting.
    }
}

int zyrWaylandElapsedMs(const timespec& since) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int)((now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000);
}
