// The Wayland platform's window: a toplevel in a frame drawn by libdecor (the compositor's
// decorations where it offers them, else its own), the configure events that size it, full
// screen, the order in which the platform opens and closes, and its table.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "wayland_clock.h"
#include "wayland_state.h"

namespace {

ZyrWaylandWindow window;

// What libdecor cannot free when an open fails half-way is kept instead, still reachable: a
// context whose plugin never got its globals (the connection broke or stalled first), whose
// plugin would destroy proxies that do not exist; and a frame not yet configured, which would
// lose a configuration that came half-way (libdecor frees a pending one only at the configure's
// end).
struct Abandoned {
    libdecor* decor;
    libdecor_frame* frame;
};
const int kMostAbandoned = 4;
Abandoned abandoned[kMostAbandoned];

// With every slot taken the handles are dropped all the same: a leak, never a crash.
void abandon(libdecor* decor, libdecor_frame* frame) {
    for (Abandoned& slot : abandoned) {
        if (slot.decor == nullptr) {
            slot = {decor, frame};
            return;
        }
    }
}

void decorFailed(libdecor*, libdecor_error, const char* message) {
    if (zyrWaylandConnection().opening) {
        zyrWaylandFailOpen("the window's frame failed: %s", message);
        zyrWaylandLoseConnection(0);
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

void fullscreenSynced(void* data, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    ((ZyrWaylandWindow*)data)->fullscreenSync = nullptr;
}

const wl_callback_listener fullscreenSyncListener = {fullscreenSynced};

void sendFullscreenRequest(ZyrWaylandWindow* of) {
    if (of->fullscreenInFlight || of->fullscreenWanted == of->fullscreen) {
        return;
    }
    of->fullscreenAsked = of->fullscreenWanted;
    of->fullscreenInFlight = true;
    if (of->fullscreenAsked) {
        libdecor_frame_set_fullscreen(of->frame, nullptr);
    } else {
        libdecor_frame_unset_fullscreen(of->frame);
    }
    if (of->fullscreenSync != nullptr) {
        wl_callback_destroy(of->fullscreenSync);
    }
    of->fullscreenSync = wl_display_sync(zyrWaylandConnection().display);
    wl_callback_add_listener(of->fullscreenSync, &fullscreenSyncListener, of);
}

void fullscreenAnswered(ZyrWaylandWindow* of) {
    bool answered = of->fullscreen == of->fullscreenAsked || of->fullscreenSync == nullptr;
    if (of->fullscreenInFlight && answered) {
        of->fullscreenAnswered = true;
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

void frameConfigured(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    ZyrWaylandWindow* of = (ZyrWaylandWindow*)data;
    libdecor_window_state windowState = LIBDECOR_WINDOW_STATE_NONE;
    if (!libdecor_configuration_get_window_state(configuration, &windowState)) {
        windowState = LIBDECOR_WINDOW_STATE_NONE;
    }
    int width = 0;
    int height = 0;
    // No size from the compositor (the first configure, or back from full screen): ours.
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) || width <= 0 || height <= 0) {
        width = of->floatingWidth;
        height = of->floatingHeight;
    }
    of->floating = isFloating(windowState);
    if (of->floating) {
        of->floatingWidth = width;
        of->floatingHeight = height;
    }
    of->fullscreen = (windowState & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    // Focus and other state changes come as configures too; only a new size needs a new frame.
    of->width = width;
    of->height = height;
    of->configured = true;
    zyrWaylandDrawableChanged();
    fullscreenAnswered(of);
}

void frameClosed(libdecor_frame*, void*) { zyrInputClose(); }

// The frame redrew its decorations, which show with the surface's next commit: commit it now,
// with the frame it shows already.
void frameCommitted(libdecor_frame*, void* data) { wl_surface_commit(((ZyrWaylandWindow*)data)->surface); }

void popupDismissed(libdecor_frame*, const char*, void*) {}

const char* applicationId() { return program_invocation_short_name[0] != '\0' ? program_invocation_short_name : "zyr"; }

bool makeFrame(ZyrWaylandWindow* of, int width, int height, ZyrTitle title) {
    const ZyrWaylandConnection& connection = zyrWaylandConnection();
    of->surface = wl_compositor_create_surface(connection.compositor);
    zyrWaylandFollowSurface(of->surface);
    zyrWaylandInputFollow(of->surface);
    of->decorInterface.error = decorFailed;
    of->decor = libdecor_new(connection.display, &of->decorInterface);
    if (of->decor == nullptr) {
        zyrWaylandFailOpen("cannot make the window's frame");
        return false;
    }
    // libdecor's plugin binds its globals from the events of a registry of its own: only once
    // they have come can the plugin be made, used and destroyed.
    if (!zyrWaylandOpenRoundTrip()) {
        abandon(of->decor, nullptr);
        of->decor = nullptr;
        return false;
    }
    of->frameInterface.configure = frameConfigured;
    of->frameInterface.close = frameClosed;
    of->frameInterface.commit = frameCommitted;
    of->frameInterface.dismiss_popup = popupDismissed;
    of->frame = libdecor_decorate(of->decor, of->surface, &of->frameInterface, of);
    if (of->frame == nullptr) {
        zyrWaylandFailOpen("cannot make the window's frame");
        return false;
    }
    of->floatingWidth = width;
    of->floatingHeight = height;
    libdecor_frame_set_app_id(of->frame, applicationId());
    libdecor_frame_set_title(of->frame, title.utf8);
    libdecor_frame_map(of->frame);
    return true;
}

// Nothing may be drawn before the compositor's first configure.
bool waitForConfigure(const ZyrWaylandWindow* of) {
    while (!of->configured && !zyrWaylandConnection().lost) {
        int left = zyrWaylandOpenMsLeft();
        if (left <= 0) {
            zyrWaylandFailOpen("the Wayland compositor did not configure the window");
            return false;
        }
        zyrWaylandPump(left);
    }
    return of->configured && !zyrWaylandConnection().lost;
}

bool openSteps(int width, int height, ZyrTitle title) {
    if (!zyrWaylandConnect()) {
        return false;
    }
    zyrWaylandLoadArrow();
    return zyrWaylandStartEgl() && makeFrame(&window, width, height, title) && waitForConfigure(&window) &&
           zyrWaylandStartDrawing(window.surface, window.drawableWidth, window.drawableHeight, window.scale);
}

void closeWindow() {
    if (window.fullscreenSync != nullptr) {
        wl_callback_destroy(window.fullscreenSync);
    }
    zyrWaylandStopEgl();
    if (window.frame != nullptr && !window.configured) {
        abandon(window.decor, window.frame);
        window.frame = nullptr;
        window.decor = nullptr;
    }
    if (window.frame != nullptr) {
        libdecor_frame_unref(window.frame);
    }
    if (window.decor != nullptr) {
        libdecor_unref(window.decor);
    }
    if (window.surface != nullptr) {
        wl_surface_destroy(window.surface);
    }
    zyrWaylandReleaseInput();
    zyrWaylandDisconnect();
    window = {};
}

void setTitle(ZyrTitle title) { libdecor_frame_set_title(window.frame, title.utf8); }

void framebufferSize(int* width, int* height) {
    *width = window.drawableWidth;
    *height = window.drawableHeight;
}

void pollEvents() { zyrWaylandPump(0); }
void waitEvents() { zyrWaylandPump(-1); }

// Every press toggles: from the state asked for while a request is on its way, else from the
// window's own.
void toggleFullscreen() {
    bool from = window.fullscreenInFlight ? window.fullscreenWanted : window.fullscreen;
    window.fullscreenWanted = !from;
    sendFullscreenRequest(&window);
}

double scale() { return window.scale; }

// As the compositor's last configure said, whoever asked for it.
int isFullscreen() { return window.fullscreen ? 1 : 0; }

// A floating window's size is the client's: it commits the new one itself, which the configures
// that follow keep. A minimised one is floating too, and shows at the new size once it is back.
void resize(int width, int height) {
    if (!window.configured || !window.floating) {
        return;
    }
    window.floatingWidth = width;
    window.floatingHeight = height;
    window.width = width;
    window.height = height;
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(window.frame, state, nullptr);
    libdecor_state_free(state);
    zyrWaylandDrawableChanged();
}

// A Wayland session: a compositor is named, or the session says it is one.
int suits(const ZyrPlatformEnvironment* environment, int) {
    return zyrIsSet(environment->waylandDisplay) ||
           (environment->sessionType != nullptr && strcmp(environment->sessionType, "wayland") == 0);
}

int openWindow(int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    window = {};
    if (!openSteps(width, height, title)) {
        snprintf(reason, reasonSize, "%s", zyrWaylandConnection().openFailure);
        closeWindow();
        return 0;
    }
    zyrWaylandOpenDone();
    return 1;
}

} // namespace

void zyrWaylandDrawableChanged() {
    if (!window.configured) {
        return; // the first configure reports the first size
    }
    const int scale = zyrWaylandOutputScale();
    const int width = window.width * scale;
    const int height = window.height * scale;
    window.scale = scale;
    if (width == window.drawableWidth && height == window.drawableHeight) {
        return;
    }
    window.drawableWidth = width;
    window.drawableHeight = height;
    zyrWaylandResizeDrawable(width, height, scale);
    zyrInputFramebufferSize(width, height);
}

void zyrWaylandFullscreenShown() {
    if (window.fullscreenInFlight && window.fullscreenAnswered) {
        window.fullscreenInFlight = false;
        window.fullscreenAnswered = false;
        sendFullscreenRequest(&window);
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
                                        zyrWaylandSeconds,
                                        isFullscreen,
                                        resize};
