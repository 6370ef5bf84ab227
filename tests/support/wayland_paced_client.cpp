// The fastest a client paced by frame callbacks can go on a compositor: a 640 x 480 toplevel
// that commits one of two ready shared-memory buffers as soon as each callback arrives, and
// draws nothing. For the Wayland pacing test and the bench, beside velmo with vertical sync.
//   wayland_paced_client [SECONDS]
// prints "Frames per second: R" (the callbacks after the first second, which holds the start).
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

namespace {

const int kWidth = 640;
const int kHeight = 480;

// The state that main() shares with the listeners. They are registered with a null data pointer,
// so they reach it through the one global below.
struct PacedClient {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_surface* surface = nullptr;
    wl_callback* pending = nullptr; // the frame callback asked for last
    wl_buffer* buffers[2] = {};
    // Index of the buffer the next commit attaches, 0 or 1.
    int next = 0;
    bool configured = false;
    bool closed = false;
    long callbacks = 0;
};

PacedClient client;

// Monotonic, so that setting the system clock during a run cannot bend the measured rate.
double seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

// Runs once for each global the compositor announces, during the roundtrip in main(). Globals that
// are not bound stay null, which is how main() finds out what is missing.
void globalAdded(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    if (strcmp(interface, wl_compositor_interface.name) == 0) {
        client.compositor = (wl_compositor*)wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    } else if (strcmp(interface, wl_shm_interface.name) == 0) {
        client.shm = (wl_shm*)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
        client.wmBase = (xdg_wm_base*)wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    }
}

void globalRemoved(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {globalAdded, globalRemoved};

// A compositor may treat a client that leaves its pings unanswered as hung.
void pinged(void*, xdg_wm_base* wmBase, uint32_t serial) { xdg_wm_base_pong(wmBase, serial); }
const xdg_wm_base_listener wmBaseListener = {pinged};

// The first configure has to be acknowledged before a buffer may be attached; the flag ends
// main()'s wait and lets it go on to commitNext().
void surfaceConfigured(void*, xdg_surface* surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    client.configured = true;
}
const xdg_surface_listener surfaceListener = {surfaceConfigured};

void toplevelConfigured(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void toplevelClosed(void*, xdg_toplevel*) { client.closed = true; }
// Bounds and capabilities belong to later versions of xdg_wm_base than the version 1 bound above;
// the empty handlers fill their places in the listener.
void toplevelBounds(void*, xdg_toplevel*, int32_t, int32_t) {}
void toplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener toplevelListener = {toplevelConfigured, toplevelClosed, toplevelBounds,
                                                toplevelCapabilities};

void commitNext();

// A frame callback fires once, so it is destroyed here. pending is cleared before commitNext()
// stores the new callback in it, so it never points to a destroyed one.
void frameDone(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    client.pending = nullptr;
    client.callbacks++;
    commitNext();
}
const wl_callback_listener frameListener = {frameDone};

// The frame callback is asked for in the same commit as the buffer it paces.
void commitNext() {
    client.pending = wl_surface_frame(client.surface);
    wl_callback_add_listener(client.pending, &frameListener, nullptr);
    wl_surface_attach(client.surface, client.buffers[client.next], 0, 0);
    // Attaching alone does not tell the compositor which pixels changed; the damage covers the
    // whole surface.
    wl_surface_damage(client.surface, 0, 0, kWidth, kHeight);
    wl_surface_commit(client.surface);
    // Flips 0 to 1 and 1 to 0. The pixels are never written again after makeBuffers(), so a buffer
    // can be attached again without waiting for its release event.
    client.next ^= 1;
}

// Two buffers of different greys, so that every commit changes the picture.
bool makeBuffers() {
    // Four bytes a pixel: a row is 640 * 4 = 2560 bytes and a buffer 2560 * 480 = 1228800, so the
    // file holding both is 2457600 bytes long.
    const int stride = kWidth * 4;
    const int size = stride * kHeight;
    int fd = memfd_create("paced-client", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 2 * size) != 0) {
        return false;
    }
    void* pixels = mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return false;
    }
    memset(pixels, 0x40, size);
    memset((char*)pixels + size, 0x80, size);
    // The contents stay in the memory file after unmapping, and the compositor reads them through
    // the descriptor.
    munmap(pixels, 2 * size);
    wl_shm_pool* pool = wl_shm_create_pool(client.shm, fd, 2 * size);
    for (int i = 0; i < 2; i++) {
        // Both buffers share one pool: the first starts at byte 0, the second at 1228800.
        client.buffers[i] = wl_shm_pool_create_buffer(pool, i * size, kWidth, kHeight, stride, WL_SHM_FORMAT_XRGB8888);
    }
    // The buffers keep the pool's memory alive, and libwayland duplicated the descriptor when the
    // request was made, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    double runSeconds = argc > 1 ? atof(argv[1]) : 5.0;
    // atof() gives 0 for text that is no number, so that ends here too. A run of one second or
    // less would leave nothing to count after the start.
    if (runSeconds <= 1.0) {
        fprintf(stderr, "usage: wayland_paced_client [SECONDS, more than 1]\n");
        return 2;
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        fprintf(stderr, "wayland_paced_client: cannot connect to the Wayland compositor\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // The roundtrip returns once the compositor has handled the registry request, so globalAdded()
    // has seen the globals by the time the pointers are tested.
    if (wl_display_roundtrip(display) < 0 || client.compositor == nullptr || client.shm == nullptr ||
        client.wmBase == nullptr) {
        fprintf(stderr, "wayland_paced_client: the compositor lacks wl_compositor, wl_shm or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(client.wmBase, &wmBaseListener, nullptr);
    client.surface = wl_compositor_create_surface(client.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(client.wmBase, client.surface);
    xdg_surface_add_listener(shellSurface, &surfaceListener, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_title(toplevel, "paced client");
    // A commit with no buffer attached: xdg-shell requires it before the compositor sends the
    // first configure.
    wl_surface_commit(client.surface);
    while (!client.configured && wl_display_dispatch(display) >= 0) {
    }
    if (!client.configured || !makeBuffers()) {
        fprintf(stderr, "wayland_paced_client: no configured window or no buffers\n");
        return 1;
    }
    // Starts the chain; from here each frameDone() makes the next commit from within the
    // dispatching below.
    commitNext();
    const double start = seconds();
    double countFrom = 0.0;
    long countedFrom = 0;
    // Dispatching with a timeout, so a compositor that sends no callbacks ends the run too.
    for (double now = start; now - start < runSeconds && !client.closed; now = seconds()) {
        // countFrom stays 0.0 until the first second is over, then both starting values are taken
        // together. With 60 callbacks by then and 300 four seconds later, the rate is 240 / 4 =
        // 60.0.
        if (countFrom == 0.0 && now - start >= 1.0) {
            countFrom = now;
            countedFrom = client.callbacks;
        }
        // Reading can be prepared only while the queue is empty, so waiting events are dispatched
        // first. Once it succeeds, it must be followed by exactly one read or cancel, as the two
        // branches below do.
        while (wl_display_prepare_read(display) != 0) {
            wl_display_dispatch_pending(display);
        }
        // Sends the requests that the last dispatch queued; unsent, the commit would bring no
        // callback and poll() would just time out.
        wl_display_flush(display);
        pollfd descriptor = {wl_display_get_fd(display), POLLIN, 0};
        if (poll(&descriptor, 1, 100) > 0) {
            if (wl_display_read_events(display) < 0) {
                fprintf(stderr, "wayland_paced_client: lost the connection\n");
                return 1;
            }
        } else {
            wl_display_cancel_read(display);
        }
        // wl_display_read_events() only queues the events; the listeners, frameDone() among them,
        // run here.
        wl_display_dispatch_pending(display);
    }
    double counted = seconds() - countFrom;
    printf("Frames per second: %.1f\n", countFrom > 0.0 ? (double)(client.callbacks - countedFrom) / counted : 0.0);
    // At the end of a run the last commit's callback is usually still outstanding.
    if (client.pending != nullptr) {
        wl_callback_destroy(client.pending);
    }
    for (wl_buffer* buffer : client.buffers) {
        wl_buffer_destroy(buffer);
    }
    // Protocol objects go in reverse order of dependence: the toplevel before its xdg_surface,
    // that before the wl_surface, and xdg_wm_base after the surfaces made from it.
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(shellSurface);
    wl_surface_destroy(client.surface);
    xdg_wm_base_destroy(client.wmBase);
    wl_shm_destroy(client.shm);
    wl_compositor_destroy(client.compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
