// The Wayland platform's drawing: the EGL display, context and window surface, the resize of the
// EGL window, and the swap with its pacing. EGL's own swap interval is 0; the frame callbacks pace
// the swaps instead. With vertical sync n, a swap waits for the n-th callback since the last one,
// and for each no longer than kHiddenAfterMs: a surface that gets none that long (minimised,
// hidden, or a stopped compositor) counts as hidden, so the loop draws and swaps nothing more and
// sleeps until an event, a callback among them, comes. The callbacks come on a queue of their own:
// the swap's wait dispatches them alone, and the input waits for the loop. Without vertical sync the swaps do not
// wait at all; a compositor that stops releasing buffers then holds Mesa's eglSwapBuffers, which
// waits for a free one, until it goes on or goes away.
#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "wayland_state.h"

namespace {

ZyrWaylandEgl egl;

const int kHiddenAfterMs = 100; // a frame callback waited for this long: the surface is hidden
const int kMostConfigs = 64;    // EGL configurations looked at for the best colour format

// ---- Pacing.

void hide(ZyrWaylandEgl* of) {
    if (!of->hidden) {
        of->hidden = true;
        zyrInputIconified(1);
    }
}

void frameDone(void* data, wl_callback* callback, uint32_t) {
    ZyrWaylandEgl* of = (ZyrWaylandEgl*)data;
    wl_callback_destroy(callback);
    if (callback != of->frameCallback) {
        return;
    }
    of->frameCallback = nullptr;
    of->refreshesSinceSwap++;
    if (of->hidden) {
        of->hidden = false;
        zyrInputIconified(0); // and the loop draws again
    }
}

const wl_callback_listener frameListener = {frameDone};

// Asks for a callback with the surface's next commit, unless one is waiting already: the
// compositor answers every waiting one at its next repaint, so one tells as much as many.
void askForCallback(ZyrWaylandEgl* of) {
    if (of->frameCallback != nullptr) {
        return;
    }
    of->frameCallback = wl_surface_frame(of->frameSurface);
    wl_callback_add_listener(of->frameCallback, &frameListener, of);
    clock_gettime(CLOCK_MONOTONIC, &of->callbackAskedAt);
}

bool callbackOverdue(const ZyrWaylandEgl* of) {
    return of->frameCallback != nullptr && zyrWaylandElapsedMs(of->callbackAskedAt) >= kHiddenAfterMs;
}

// Waits up to timeoutMs for what arrives on the frame queue and dispatches that alone: the
// other events stay queued for the loop's own pump.
void waitOnFrameQueue(ZyrWaylandEgl* of, int timeoutMs) {
    wl_display* display = zyrWaylandConnection().display;
    if (wl_display_prepare_read_queue(display, of->frameQueue) != 0) { // events already wait there
        if (wl_display_dispatch_queue_pending(display, of->frameQueue) < 0) {
            zyrWaylandLoseConnection(0);
        }
        return;
    }
    if (wl_display_flush(display) < 0 && errno != EAGAIN && errno != EPIPE) {
        int error = errno;
        wl_display_cancel_read(display);
        zyrWaylandLoseConnection(error);
        return;
    }
    pollfd descriptor = {wl_display_get_fd(display), POLLIN, 0};
    if (poll(&descriptor, 1, timeoutMs) > 0) {
        if (wl_display_read_events(display) < 0) {
            zyrWaylandLoseConnection(errno);
            return;
        }
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_queue_pending(display, of->frameQueue) < 0) {
        zyrWaylandLoseConnection(0);
    }
}

// Vertical sync n: waits until n refreshes have passed since the last swap. The first came with
// that swap's commit; each further one is asked for with a commit of no new picture.
void waitForRefreshes(ZyrWaylandEgl* of) {
    while (of->swapInterval > 0 && of->refreshesSinceSwap < of->swapInterval && !of->hidden &&
           !zyrWaylandConnection().lost) {
        if (of->frameCallback == nullptr) {
            askForCallback(of);
            wl_surface_commit(of->window);
        }
        int left = kHiddenAfterMs - zyrWaylandElapsedMs(of->callbackAskedAt);
        if (left <= 0) {
            hide(of);
            return;
        }
        waitOnFrameQueue(of, left);
    }
}

// ---- The EGL context.

const char* eglErrorName() {
    switch (eglGetError()) {
    case EGL_NOT_INITIALIZED:
        return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC:
        return "EGL_BAD_ALLOC";
    case EGL_BAD_CONFIG:
        return "EGL_BAD_CONFIG";
    case EGL_BAD_MATCH:
        return "EGL_BAD_MATCH";
    case EGL_BAD_DISPLAY:
        return "EGL_BAD_DISPLAY";
    case EGL_BAD_NATIVE_WINDOW:
        return "EGL_BAD_NATIVE_WINDOW";
    case EGL_BAD_SURFACE:
        return "EGL_BAD_SURFACE";
    case EGL_CONTEXT_LOST:
        return "EGL_CONTEXT_LOST";
    case EGL_BAD_PARAMETER:
        return "EGL_BAD_PARAMETER";
    case EGL_BAD_ATTRIBUTE:
        return "EGL_BAD_ATTRIBUTE";
    case EGL_SUCCESS:
        return "no reason given";
    default:
        return "an unknown EGL error";
    }
}

EGLint configValue(EGLConfig config, EGLint attribute) {
    EGLint value = 0;
    eglGetConfigAttrib(egl.display, config, attribute, &value);
    return value;
}

// EGL sorts deeper colour first, so its first pick can be 10 bits a channel (XRGB2101010), which
// the compositor shows a level off from the frame we read back, and composites on a slower
// path. Of the configurations it offers, the one with exactly 8 bits of red, green and blue wins;
// among those no alpha (the compositor need not blend an opaque window), then a depth of exactly
// 24. Without any 8-bit one, EGL's own first choice stays.
int bestConfig(const EGLConfig* configs, int count) {
    int best = 0;
    int bestScore = -1;
    for (int i = 0; i < count; i++) {
        bool eightBits = configValue(configs[i], EGL_RED_SIZE) == 8 && configValue(configs[i], EGL_GREEN_SIZE) == 8 &&
                         configValue(configs[i], EGL_BLUE_SIZE) == 8;
        if (!eightBits) {
            continue;
        }
        int score = (configValue(configs[i], EGL_ALPHA_SIZE) == 0 ? 2 : 0) +
                    (configValue(configs[i], EGL_DEPTH_SIZE) == 24 ? 1 : 0);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

// ---- Starting EGL within the open's bound. Mesa's eglInitialize waits for the compositor's
// answers without a bound of its own; a watchdog shuts the connection's socket once the open's
// bound has passed, and that wait then ends with an error.

struct Watchdog {
    pthread_t thread = {};
    int doneFd = -1;
    int socketFd = -1;
    int waitMs = 0;
    bool running = false;
    bool fired = false; // read once the thread has been joined
};

void* watch(void* data) {
    Watchdog* dog = (Watchdog*)data;
    pollfd done = {dog->doneFd, POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&done, 1, dog->waitMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        dog->fired = true;
        shutdown(dog->socketFd, SHUT_RDWR);
    }
    return nullptr;
}

// Without a thread or a descriptor to spare, the start goes on unwatched.
void startWatchdog(Watchdog* dog) {
    dog->socketFd = wl_display_get_fd(zyrWaylandConnection().display);
    dog->waitMs = zyrWaylandOpenMsLeft();
    dog->doneFd = eventfd(0, EFD_CLOEXEC);
    dog->running = dog->doneFd >= 0 && pthread_create(&dog->thread, nullptr, watch, dog) == 0;
}

// Ends the watch; true when it had to shut the socket.
bool stopWatchdog(Watchdog* dog) {
    if (dog->running) {
        uint64_t one = 1;
        if (write(dog->doneFd, &one, sizeof one) < 0) {
            // The watch ends at its bound all the same.
        }
        pthread_join(dog->thread, nullptr);
    }
    if (dog->doneFd >= 0) {
        close(dog->doneFd);
    }
    return dog->fired;
}

// EGL tells no cause of its own when the process has no descriptor left: errno just after the
// call (given), or a descriptor that cannot be had, tells it.
const char* eglCause(int errorAfter = 0) {
    const char* name = eglErrorName();
    if (errorAfter == EMFILE || errorAfter == ENFILE) {
        return strerror(errorAfter);
    }
    int spare = fcntl(0, F_DUPFD_CLOEXEC, 0);
    if (spare < 0 && errno == EMFILE) {
        return strerror(EMFILE);
    }
    if (spare >= 0) {
        close(spare);
    }
    return name;
}

} // namespace

bool zyrWaylandStartEgl() {
    egl = {};
    errno = 0;
    egl.display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, zyrWaylandConnection().display, nullptr);
    int errorAfter = errno;
    EGLint major = 0;
    EGLint minor = 0;
    if (egl.display == EGL_NO_DISPLAY) {
        zyrWaylandFailOpen("no EGL driver for the Wayland display: %s", eglCause(errorAfter));
        return false;
    }
    Watchdog dog;
    startWatchdog(&dog);
    errno = 0;
    const bool initialized = eglInitialize(egl.display, &major, &minor);
    errorAfter = errno;
    if (stopWatchdog(&dog)) {
        if (initialized) {
            eglTerminate(egl.display);
        }
        zyrWaylandFailUnanswered();
        egl.display = EGL_NO_DISPLAY;
        return false;
    }
    if (!initialized && wl_display_get_error(zyrWaylandConnection().display) != 0) {
        zyrWaylandLoseConnection(0); // what EGL met on the way, told as the connection's loss
        egl.display = EGL_NO_DISPLAY;
        return false;
    }
    if (!initialized) {
        zyrWaylandFailOpen("cannot start EGL on the Wayland display: %s", eglCause(errorAfter));
        egl.display = EGL_NO_DISPLAY;
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        zyrWaylandFailOpen("EGL offers no desktop OpenGL: %s", eglErrorName());
        return false;
    }
    const EGLint wanted[] = {EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_BIT,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_NONE};
    EGLConfig candidates[kMostConfigs];
    EGLint count = 0;
    if (!eglChooseConfig(egl.display, wanted, candidates, kMostConfigs, &count) || count < 1) {
        zyrWaylandFailOpen("EGL has no double-buffered OpenGL configuration with a 24-bit depth buffer");
        return false;
    }
    egl.config = candidates[bestConfig(candidates, count)];
    // No profile asked for: the compatibility profile, which the fixed-function drawing needs.
    egl.context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, nullptr);
    if (egl.context == EGL_NO_CONTEXT) {
        zyrWaylandFailOpen("cannot create the OpenGL context: %s", eglCause());
        return false;
    }
    return true;
}

bool zyrWaylandStartDrawing(wl_surface* window, int width, int height, int scale) {
    wl_display* display = zyrWaylandConnection().display;
    egl.window = window;
    egl.frameQueue = wl_display_create_queue(display);
    egl.frameSurface = egl.frameQueue != nullptr ? (wl_surface*)wl_proxy_create_wrapper(window) : nullptr;
    if (egl.frameSurface == nullptr) {
        zyrWaylandFailOpen("cannot make the queue of the frame callbacks: %s", strerror(errno));
        return false;
    }
    wl_proxy_set_queue((wl_proxy*)egl.frameSurface, egl.frameQueue);
    egl.width = width;
    egl.height = height;
    egl.scale = scale;
    egl.eglScale = scale;
    egl.resizePending = false;
    egl.eglWindow = wl_egl_window_create(window, width, height);
    egl.surface = egl.eglWindow != nullptr
                      ? eglCreateWindowSurface(egl.display, egl.config, (EGLNativeWindowType)egl.eglWindow, nullptr)
                      : EGL_NO_SURFACE;
    if (egl.surface == EGL_NO_SURFACE || !eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
        zyrWaylandFailOpen("cannot draw to the Wayland window: %s", eglCause());
        return false;
    }
    // EGL never waits for the compositor; the frame callbacks pace the swaps instead.
    eglSwapInterval(egl.display, 0);
    return true;
}

void zyrWaylandResizeDrawable(int width, int height, int scale) {
    egl.width = width;
    egl.height = height;
    egl.scale = scale;
    egl.resizePending = true;
    zyrWaylandApplyResize();
}

// A frame drawn at one size must be swapped at that size: EGL takes the window's size at the
// swap, so a resize arriving while a frame waits for its swap is applied after it.
void zyrWaylandApplyResize() {
    if (egl.resizePending && egl.eglWindow != nullptr && !egl.swapping) {
        wl_egl_window_resize(egl.eglWindow, egl.width, egl.height, 0, 0);
        egl.eglScale = egl.scale;
        egl.resizePending = false;
        // Mesa's software path takes the new size at the next drawing call; a frame with none
        // would be copied at the old size into the new buffer. Binding the surface anew makes
        // it take the size now.
        eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context);
    }
}

void zyrWaylandDispatchFrames() {
    if (egl.frameQueue != nullptr &&
        wl_display_dispatch_queue_pending(zyrWaylandConnection().display, egl.frameQueue) < 0) {
        zyrWaylandLoseConnection(0);
    }
}

void zyrWaylandSwapBuffers() {
    if (zyrWaylandConnection().lost) {
        return;
    }
    if (egl.swappedOnce) {
        egl.swapping = true;
        waitForRefreshes(&egl);
        egl.swapping = false;
        if (zyrWaylandConnection().lost) {
            return;
        }
    }
    askForCallback(&egl);
    // The buffer's scale goes with the first buffer drawn at the size made for it.
    if (egl.bufferScale != egl.eglScale) {
        wl_surface_set_buffer_scale(egl.window, egl.eglScale);
        egl.bufferScale = egl.eglScale;
    }
    const bool atConfiguredSize = !egl.resizePending;
    bool shown = eglSwapBuffers(egl.display, egl.surface);
    if (shown && atConfiguredSize) {
        zyrWaylandFullscreenShown();
    }
    egl.swappedOnce = true;
    egl.refreshesSinceSwap = 0;
    if (callbackOverdue(&egl)) {
        hide(&egl); // without vertical sync the swaps went on, and still nothing came
    }
    zyrWaylandApplyResize();
    if (!shown) {
        if (wl_display_get_error(zyrWaylandConnection().display) != 0) {
            zyrWaylandLoseConnection(0);
        } else {
            char cause[120];
            snprintf(cause, sizeof cause, "cannot show the frame: %s", eglErrorName());
            zyrInputWindowLost(cause);
        }
    }
}

void zyrWaylandSetSwapInterval(int interval) { egl.swapInterval = interval; }

void zyrWaylandStopEgl() {
    if (egl.frameCallback != nullptr) {
        wl_callback_destroy(egl.frameCallback);
    }
    if (egl.display != EGL_NO_DISPLAY) {
        eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (egl.surface != EGL_NO_SURFACE) {
            eglDestroySurface(egl.display, egl.surface);
        }
        if (egl.context != EGL_NO_CONTEXT) {
            eglDestroyContext(egl.display, egl.context);
        }
        eglTerminate(egl.display);
    }
    if (egl.eglWindow != nullptr) {
        wl_egl_window_destroy(egl.eglWindow);
    }
    if (egl.frameSurface != nullptr) {
        wl_proxy_wrapper_destroy(egl.frameSurface);
    }
    if (egl.frameQueue != nullptr) {
        wl_event_queue_destroy(egl.frameQueue);
    }
    egl = {};
}
