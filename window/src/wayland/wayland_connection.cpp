// The Wayland platform's connection: connecting, the registry of globals, the event pump with its
// wake and key-repeat descriptors, libwayland's own lines, and the loss of the connection. Every
// wait has a limit or a descriptor that ends it.
#include <errno.h>
#include <poll.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "wayland_state.h"

namespace {

ZyrWaylandConnection connection;

const int kAnswerWaitMs = 5000; // longest wait for the compositor's answers while opening

void globalAdded(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    ZyrWaylandConnection* to = (ZyrWaylandConnection*)data;
    if (strcmp(interface, wl_compositor_interface.name) == 0 && to->compositor == nullptr) {
        to->compositor = (wl_compositor*)wl_registry_bind(registry, name, &wl_compositor_interface,
                                                          zyrWaylandLowerVersion(version, 4));
    } else if (strcmp(interface, wl_seat_interface.name) == 0 && !zyrWaylandHasSeat()) {
        zyrWaylandBindSeat(registry, name, version);
    } else if (strcmp(interface, wl_shm_interface.name) == 0 && to->shm == nullptr) {
        to->shm = (wl_shm*)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, "xdg_wm_base") == 0) {
        to->offersWmBase = true; // libdecor binds it for the toplevel
    } else if (strcmp(interface, wl_output_interface.name) == 0) {
        zyrWaylandBindOutput(registry, name, version);
    }
}

void globalRemoved(void*, wl_registry*, uint32_t name) { zyrWaylandRemoveOutput(name); }

const wl_registry_listener registryListener = {globalAdded, globalRemoved};

// libwayland prints its own lines (a socket path too long, a protocol error) unless told
// otherwise: the last one becomes part of zyr's line, or goes unseen when another platform is
// tried.
void keepLibraryLine(const char* format, va_list arguments) {
    vsnprintf(connection.libraryLine, sizeof connection.libraryLine, format, arguments);
    size_t length = strlen(connection.libraryLine);
    while (length > 0 && (connection.libraryLine[length - 1] == '\n' || connection.libraryLine[length - 1] == ' ')) {
        connection.libraryLine[--length] = '\0';
    }
}

void drainWake() {
    uint64_t count = 0;
    while (read(connection.wakeFd, &count, sizeof count) == (ssize_t)sizeof count) {
    }
}

// The socket libwayland connects to, for the messages.
const char* socketName() {
    const char* name = getenv("WAYLAND_DISPLAY");
    return zyrIsSet(name) ? name : "wayland-0";
}

void roundTripDone(void* done, wl_callback* callback, uint32_t) {
    *(bool*)done = true;
    wl_callback_destroy(callback);
}

const wl_callback_listener roundTripListener = {roundTripDone};

void closeFd(int fd) {
    if (fd >= 0) {
        close(fd);
    }
}

// What the connection's loss tells: the error where it was seen, else the display's own.
const char* lossCause(int error) {
    if (error == 0) {
        error = wl_display_get_error(connection.display);
    }
    return strerror(error != 0 ? error : EPIPE);
}

// libwayland's line, when it printed one, ends zyr's.
void appendLibraryLine(char* line, size_t size) {
    size_t length = strlen(line);
    if (connection.libraryLine[0] != '\0' && length + 1 < size) {
        snprintf(line + length, size - length, " (libwayland: %.*s)", (int)sizeof connection.libraryLine,
                 connection.libraryLine);
    }
}

} // namespace

const ZyrWaylandConnection& zyrWaylandConnection() { return connection; }

uint32_t zyrWaylandLowerVersion(uint32_t offered, uint32_t wanted) { return offered < wanted ? offered : wanted; }

void zyrWaylandFailOpen(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(connection.openFailure, sizeof connection.openFailure, format, arguments);
    va_end(arguments);
    appendLibraryLine(connection.openFailure, sizeof connection.openFailure);
}

void zyrWaylandLoseConnection(int error) {
    if (connection.lost) {
        return;
    }
    connection.lost = true;
    if (connection.opening) {
        if (connection.openFailure[0] == '\0') {
            zyrWaylandFailOpen("the Wayland compositor broke the connection: %s", lossCause(error));
        }
        return;
    }
    char cause[sizeof connection.openFailure];
    snprintf(cause, sizeof cause, "lost the connection to the Wayland compositor: %s", lossCause(error));
    appendLibraryLine(cause, sizeof cause);
    zyrInputWindowLost(cause);
}

bool zyrWaylandConnect() {
    connection = {};
    connection.opening = true;
    clock_gettime(CLOCK_MONOTONIC, &connection.openStart);
    wl_log_set_handler_client(keepLibraryLine);
    const char* name = socketName();
    // libwayland finds a relative name in XDG_RUNTIME_DIR and, without it, prints a line of its
    // own: the same failure, told here instead.
    if (!zyrIsSet(getenv("WAYLAND_SOCKET")) && !zyrIsSet(getenv("XDG_RUNTIME_DIR")) && name[0] != '/') {
        zyrWaylandFailOpen("cannot connect to the Wayland compositor %s: XDG_RUNTIME_DIR is not set", name);
        return false;
    }
    connection.display = wl_display_connect(nullptr);
    if (connection.display == nullptr) {
        zyrWaylandFailOpen("cannot connect to the Wayland compositor %s: %s", name, strerror(errno));
        return false;
    }
    connection.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (connection.wakeFd < 0) {
        zyrWaylandFailOpen("cannot set up the Wayland event loop: %s", strerror(errno));
        return false;
    }
    if (!zyrWaylandStartInput()) {
        return false;
    }
    connection.registry = wl_display_get_registry(connection.display);
    wl_registry_add_listener(connection.registry, &registryListener, &connection);
    // The first round trip lists the globals, the second the seat's devices, the keymap and the
    // outputs' scales. A compositor that takes the connection and never answers (stopped, or
    // hung) must not hold the start for ever, so every wait of the open shares one bound.
    if (!zyrWaylandOpenRoundTrip() || !zyrWaylandOpenRoundTrip()) {
        return false;
    }
    if (connection.compositor == nullptr || !connection.offersWmBase) {
        zyrWaylandFailOpen("the Wayland compositor offers no %s",
                           connection.compositor == nullptr ? "wl_compositor" : "xdg_wm_base");
        return false;
    }
    return true;
}

void zyrWaylandOpenDone() { connection.opening = false; }

void zyrWaylandFailUnanswered() {
    zyrWaylandFailOpen("the Wayland compositor %s did not answer within %d s", socketName(), kAnswerWaitMs / 1000);
}

int zyrWaylandOpenMsLeft() {
    int left = kAnswerWaitMs - zyrWaylandElapsedMs(connection.openStart);
    return left > 0 ? left : 0;
}

// wl_display_roundtrip, but giving up once the open's bound has passed.
bool zyrWaylandOpenRoundTrip() {
    bool done = false;
    wl_callback* callback = wl_display_sync(connection.display);
    wl_callback_add_listener(callback, &roundTripListener, &done);
    while (!done && !connection.lost) {
        int left = zyrWaylandOpenMsLeft();
        if (left <= 0) {
            wl_callback_destroy(callback);
            zyrWaylandFailUnanswered();
            return false;
        }
        zyrWaylandPump(left);
    }
    if (!done) { // the connection broke first, and said why
        wl_callback_destroy(callback);
        return false;
    }
    return true;
}

void zyrWaylandDisconnect() {
    zyrWaylandReleaseOutputs();
    if (connection.shm != nullptr) {
        wl_shm_destroy(connection.shm);
    }
    if (connection.compositor != nullptr) {
        wl_compositor_destroy(connection.compositor);
    }
    if (connection.registry != nullptr) {
        wl_registry_destroy(connection.registry);
    }
    if (connection.display != nullptr) {
        wl_display_flush(connection.display);
        wl_display_disconnect(connection.display);
    }
    closeFd(connection.wakeFd);
    connection = {};
}

void zyrWaylandPump(int timeoutMs) {
    if (connection.lost) {
        return;
    }
    wl_display* display = connection.display;
    zyrWaylandDispatchFrames();
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) {
            zyrWaylandLoseConnection(0);
            return;
        }
        timeoutMs = 0; // something was delivered: no need to sleep
    }
    // A compositor gone leaves the events it sent before to be read: the read tells of the loss.
    if (wl_display_flush(display) < 0 && errno != EAGAIN && errno != EPIPE) {
        int error = errno;
        wl_display_cancel_read(display);
        zyrWaylandLoseConnection(error);
        return;
    }
    const int repeatFd = zyrWaylandRepeatFd();
    pollfd descriptors[3] = {
        {wl_display_get_fd(display), POLLIN, 0}, {connection.wakeFd, POLLIN, 0}, {repeatFd, POLLIN, 0}};
    int ready = poll(descriptors, 3, timeoutMs);
    if (ready > 0 && (descriptors[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display) < 0) {
            zyrWaylandLoseConnection(errno);
            return;
        }
    } else {
        wl_display_cancel_read(display);
    }
    if (ready > 0 && (descriptors[1].revents & POLLIN) != 0) {
        drainWake();
    }
    zyrWaylandDispatchFrames();
    if (wl_display_dispatch_pending(display) < 0) {
        zyrWaylandLoseConnection(0);
        return;
    }
    if (ready > 0 && (descriptors[2].revents & POLLIN) != 0) {
        zyrWaylandDeliverRepeats();
    }
    zyrWaylandApplyResize();
}

void zyrWaylandWake() {
    uint64_t one = 1;
    if (write(connection.wakeFd, &one, sizeof one) < 0) {
        // The counter is full, so a wake is already waiting.
    }
}

int zyrWaylandElapsedMs(const timespec& since) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int)((now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000);
}
