// The Wayland platform's window: a toplevel in a frame drawn by libdecor (the compositor's
// decorations where it offers them, else its own), the configure events that size it, full
// screen, the order in which the platform opens and closes, and its table.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "wayland_clock.h"
#include "wayland_state.h"

namespace {

const int kConfigureWaitMs = 5000; // longest wait for the first configure

void decorFailed(libdecor*, libdecor_error, const char* message) {
    if (zyrWayland.opening) {
        zyrWaylandFailOpen("the window's frame failed: %s", message);
        zyrWayland.lost = true;
        return;
    }
    char cause[200];
    snprintf(cause, sizeof cause, "the window's frame failed: %s", message);
    zyrInputWindowLost(cause);
}

// ---- Full screen. weston drops an unset_fullscreen sent before the surface has shown the full
// screen that the set_fullscreen before it brought, so F's requests go out one at a time: the
// next once a configure has answered the last (one in its state, or any after a round trip
// behind the request) and a frame of that configure's size has been swapped.

void sendFullscreenRequest();

void fullscreenSynced(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    zyrWayland.fullscreenSync = nullptr;
}

const wl_callback_listener fullscreenSyncListener = {fullscreenSynced};

void sendFullscreenRequest() {
    if (zyrWayland.fullscreenInFlight || zyrWayland.fullscreenWanted == zyrWayland.fullscreen) {
        return;
    }
    zyrWayland.fullscreenAsked = zyrWayland.fullscreenWanted;
    zyrWayland.fullscreenInFlight = true;
    if (zyrWayland.fullscreenAsked) {
        libdecor_frame_set_fullscreen(zyrWayland.frame, nullptr);
    } else {
        libdecor_frame_unset_fullscreen(zyrWayland.frame);
    }
    if (zyrWayland.fullscreenSync != nullptr) {
        wl_callback_destroy(zyrWayland.fullscreenSync);
    }
    zyrWayland.fullscreenSync = wl_display_sync(zyrWayland.display);
    wl_callback_add_listener(zyrWayland.fullscreenSync, &fullscreenSyncListener, nullptr);
}

void fullscreenAnswered() {
    bool answered = zyrWayland.fullscreen == zyrWayland.fullscreenAsked || zyrWayland.fullscreenSync == nullptr;
    if (zyrWayland.fullscreenInFlight && answered) {
        zyrWayland.fullscreenAnswered = true;
        zyrInputRefresh(); // the frame that shows it, also in the event mode
    }
}

// ---- The frame and its configures.

bool isFloating(libdecor_window_state windowState) {
    const int fixedSize = LIBDECOR_WINDOW_STATE_MAXIMIZED | LIBDECOR_WINDOW_STATE_FULLSCREEN |
                          LIBDECOR_WINDOW_STATE_TILED_LEFT | LIBDECOR_WINDOW_STATE_TILED_RIGHT |
                          LIBDECOR_WINDOW_STATE_TILED_TOP | LIBDECOR_WINDOW_STATE_TILED_BOTTOM;
    return (windowState & fixedSize) == 0;
}

void frameConfigured(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
    libdecor_window_state windowState = LIBDECOR_WINDOW_STATE_NONE;
    if (!libdecor_configuration_get_window_state(configuration, &windowState)) {
        windowState = LIBDECOR_WINDOW_STATE_NONE;
    }
    int width = 0;
    int height = 0;
    // No size from the compositor (the first configure, or back from full screen): ours.
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) || width <= 0 || height <= 0) {
        width = zyrWayland.floatingWidth;
        height = zyrWayland.floatingHeight;
    }
    if (isFloating(windowState)) {
        zyrWayland.floatingWidth = width;
        zyrWayland.floatingHeight = height;
    }
    zyrWayland.fullscreen = (windowState & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    // Focus and other state changes come as configures too; only a new size needs a new frame.
    zyrWayland.width = width;
    zyrWayland.height = height;
    zyrWayland.configured = true;
    zyrWaylandDrawableChanged();
    fullscreenAnswered();
}

void frameClosed(libdecor_frame*, void*) { zyrInputClose(); }

// The frame redrew its decorations, which show with the surface's next commit: commit it now,
// with the frame it shows already.
void frameCommitted(libdecor_frame*, void*) { wl_surface_commit(zyrWayland.surface); }

void popupDismissed(libdecor_frame*, const char*, void*) {}

const char* applicationId() { return program_invocation_short_name[0] != '\0' ? program_invocation_short_name : "zyr"; }

bool makeFrame(int width, int height, ZyrTitle title) {
    zyrWayland.surface = wl_compositor_create_surface(zyrWayland.compositor);
    zyrWaylandFollowSurface();
    zyrWayland.decorInterface.error = decorFailed;
    zyrWayland.decor = libdecor_new(zyrWayland.display, &zyrWayland.decorInterface);
    zyrWayland.frameInterface.configure = frameConfigured;
    zyrWayland.frameInterface.close = frameClosed;
    zyrWayland.frameInterface.commit = frameCommitted;
    zyrWayland.frameInterface.dismiss_popup = popupDismissed;
    zyrWayland.frame = zyrWayland.decor != nullptr ? libdecor_decorate(zyrWayland.decor, zyrWayland.surface,
                                                                       &zyrWayland.frameInterface, nullptr)
                                                   : nullptr;
    if (zyrWayland.frame == nullptr) {
        zyrWaylandFailOpen("cannot make the window's frame");
        return false;
    }
    zyrWayland.floatingWidth = width;
    zyrWayland.floatingHeight = height;
    libdecor_frame_set_app_id(zyrWayland.frame, applicationId());
    libdecor_frame_set_title(zyrWayland.frame, title.utf8);
    libdecor_frame_map(zyrWayland.frame);
    return true;
}

// Nothing may be drawn before the compositor's first configure.
bool waitForConfigure() {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (!zyrWayland.configured && !zyrWayland.lost) {
        int left = kConfigureWaitMs - zyrWaylandElapsedMs(start);
        if (left <= 0) {
            zyrWaylandFailOpen("the Wayland compositor did not configure the window");
            return false;
        }
        zyrWaylandPump(left);
    }
    if (zyrWayland.lost) {
        if (zyrWayland.openFailure[0] == '\0') {
            zyrWaylandFailOpen("the Wayland compositor broke the connection: %s",
                               strerror(wl_display_get_error(zyrWayland.display)));
        }
        return false;
    }
    return true;
}

bool openSteps(int width, int height, ZyrTitle title) {
    if (!zyrWaylandConnect()) {
        return false;
    }
    zyrWaylandLoadArrow();
    return zyrWaylandStartEgl() && makeFrame(width, height, title) && waitForConfigure() && zyrWaylandStartDrawing();
}

void closeWindow() {
    if (zyrWayland.fullscreenSync != nullptr) {
        wl_callback_destroy(zyrWayland.fullscreenSync);
    }
    zyrWaylandStopEgl();
    if (zyrWayland.frame != nullptr) {
        libdecor_frame_unref(zyrWayland.frame);
    }
    if (zyrWayland.decor != nullptr) {
        libdecor_unref(zyrWayland.decor);
    }
    if (zyrWayland.surface != nullptr) {
        wl_surface_destroy(zyrWayland.surface);
    }
    zyrWaylandReleaseInput();
    zyrWaylandDisconnect();
    zyrWayland = {};
}

void setTitle(ZyrTitle title) { libdecor_frame_set_title(zyrWayland.frame, title.utf8); }

void framebufferSize(int* width, int* height) {
    *width = zyrWayland.drawableWidth;
    *height = zyrWayland.drawableHeight;
}

void pollEvents() { zyrWaylandPump(0); }
void waitEvents() { zyrWaylandPump(-1); }

// Every press toggles: from the state asked for while a request is on its way, else from the
// window's own.
void toggleFullscreen() {
    bool from = zyrWayland.fullscreenInFlight ? zyrWayland.fullscreenWanted : zyrWayland.fullscreen;
    zyrWayland.fullscreenWanted = !from;
    sendFullscreenRequest();
}

double scale() { return zyrWayland.scale; }

// A Wayland session: a compositor is named, or the session says it is one.
int suits(const ZyrPlatformEnvironment* environment, int) {
    return zyrIsSet(environment->waylandDisplay) ||
           (environment->sessionType != nullptr && strcmp(environment->sessionType, "wayland") == 0);
}

int openWindow(int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    zyrWayland = {};
    zyrWayland.opening = true;
    bool opened = openSteps(width, height, title);
    zyrWayland.opening = false;
    if (!opened) {
        snprintf(reason, reasonSize, "%s", zyrWayland.openFailure);
        closeWindow();
        return 0;
    }
    return 1;
}

} // namespace

void zyrWaylandFullscreenShown() {
    if (zyrWayland.fullscreenInFlight && zyrWayland.fullscreenAnswered) {
        zyrWayland.fullscreenInFlight = false;
        zyrWayland.fullscreenAnswered = false;
        sendFullscreenRequest();
    }
}

const ZyrPlatform zyrWaylandPlatform = {"wayland",
                                        suits,
                                        openWindow,
                                        closeWindow,
                                        setTitle,
                                        zyrWaylandSetSwapInterval,
                                        framebufferSize,
                                        pollEvents,
                                        waitEvents,
                                        zyrWaylandWake,
                                        zyrWaylandSwapBuffers,
                                        toggleFullscreen,
                                        scale,
                                        zyrWaylandSeconds};
