// The Wayland platform's drawing: the EGL display, context and window surface, the resize of the
// EGL window, and the swap with its pacing. EGL's own swap interval is 0; the frame callbacks pace
// the swaps instead. With vertical sync n, a swap waits for the n-th callback since the last one,
// and for each no longer than kHiddenAfterMs: a surface that gets none that long (minimised,
// hidden, or a stopped compositor) counts as hidden, so the loop draws and swaps nothing more and
// sleeps until an event, a callback among them, comes. Without vertical sync the swaps do not
// wait at all; a compositor that stops releasing buffers then holds Mesa's eglSwapBuffers, which
// waits for a free one, until it goes on or goes away.
#include <stdio.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "wayland_state.h"

namespace {

const int kHiddenAfterMs = 100; // a frame callback waited for this long: the surface is hidden
const int kMostConfigs = 64;    // EGL configurations looked at for the best colour format

// ---- Pacing.

void hide() {
    if (!zyrWayland.hidden) {
        zyrWayland.hidden = true;
        zyrInputIconified(1);
    }
}

void frameDone(void*, wl_callback* callback, uint32_t) {
    wl_callback_destroy(callback);
    if (callback != zyrWayland.frameCallback) {
        return;
    }
    zyrWayland.frameCallback = nullptr;
    zyrWayland.refreshesSinceSwap++;
    if (zyrWayland.hidden) {
        zyrWayland.hidden = false;
        zyrInputIconified(0); // and the loop draws again
    }
}

const wl_callback_listener frameListener = {frameDone};

// Asks for a callback with the surface's next commit, unless one is waiting already: the
// compositor answers every waiting one at its next repaint, so one tells as much as many.
void askForCallback() {
    if (zyrWayland.frameCallback != nullptr) {
        return;
    }
    zyrWayland.frameCallback = wl_surface_frame(zyrWayland.surface);
    wl_callback_add_listener(zyrWayland.frameCallback, &frameListener, nullptr);
    clock_gettime(CLOCK_MONOTONIC, &zyrWayland.callbackAskedAt);
}

bool callbackOverdue() {
    return zyrWayland.frameCallback != nullptr && zyrWaylandElapsedMs(zyrWayland.callbackAskedAt) >= kHiddenAfterMs;
}

// Vertical sync n: waits until n refreshes have passed since the last swap. The first came with
// that swap's commit; each further one is asked for with a commit of no new picture.
void waitForRefreshes() {
    while (zyrWayland.swapInterval > 0 && zyrWayland.refreshesSinceSwap < zyrWayland.swapInterval &&
           !zyrWayland.hidden && !zyrWayland.lost) {
        if (zyrWayland.frameCallback == nullptr) {
            askForCallback();
            wl_surface_commit(zyrWayland.surface);
        }
        int left = kHiddenAfterMs - zyrWaylandElapsedMs(zyrWayland.callbackAskedAt);
        if (left <= 0) {
            hide();
            return;
        }
        zyrWaylandPump(left);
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
    eglGetConfigAttrib(zyrWayland.eglDisplay, config, attribute, &value);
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

} // namespace

bool zyrWaylandStartEgl() {
    zyrWayland.eglDisplay = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, zyrWayland.display, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (zyrWayland.eglDisplay == EGL_NO_DISPLAY) {
        zyrWaylandFailOpen("no EGL driver for the Wayland display: %s", eglErrorName());
        return false;
    }
    if (!eglInitialize(zyrWayland.eglDisplay, &major, &minor)) {
        zyrWaylandFailOpen("cannot start EGL on the Wayland display: %s", eglErrorName());
        zyrWayland.eglDisplay = EGL_NO_DISPLAY;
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
    if (!eglChooseConfig(zyrWayland.eglDisplay, wanted, candidates, kMostConfigs, &count) || count < 1) {
        zyrWaylandFailOpen("EGL has no double-buffered OpenGL configuration with a 24-bit depth buffer");
        return false;
    }
    zyrWayland.eglConfig = candidates[bestConfig(candidates, count)];
    // No profile asked for: the compatibility profile, which the fixed-function drawing needs.
    zyrWayland.context = eglCreateContext(zyrWayland.eglDisplay, zyrWayland.eglConfig, EGL_NO_CONTEXT, nullptr);
    if (zyrWayland.context == EGL_NO_CONTEXT) {
        zyrWaylandFailOpen("cannot create the OpenGL context: %s", eglErrorName());
        return false;
    }
    return true;
}

bool zyrWaylandStartDrawing() {
    zyrWayland.eglWindow =
        wl_egl_window_create(zyrWayland.surface, zyrWayland.drawableWidth, zyrWayland.drawableHeight);
    zyrWayland.eglScale = zyrWayland.scale;
    zyrWayland.resizePending = false;
    zyrWayland.eglSurface = zyrWayland.eglWindow != nullptr
                                ? eglCreateWindowSurface(zyrWayland.eglDisplay, zyrWayland.eglConfig,
                                                         (EGLNativeWindowType)zyrWayland.eglWindow, nullptr)
                                : EGL_NO_SURFACE;
    if (zyrWayland.eglSurface == EGL_NO_SURFACE ||
        !eglMakeCurrent(zyrWayland.eglDisplay, zyrWayland.eglSurface, zyrWayland.eglSurface, zyrWayland.context)) {
        zyrWaylandFailOpen("cannot draw to the Wayland window: %s", eglErrorName());
        return false;
    }
    // EGL never waits for the compositor; the frame callbacks pace the swaps instead.
    eglSwapInterval(zyrWayland.eglDisplay, 0);
    return true;
}

// A frame drawn at one size must be swapped at that size: EGL takes the window's size at the
// swap, so a resize arriving while a frame waits for its swap is applied after it.
void zyrWaylandApplyResize() {
    if (zyrWayland.resizePending && zyrWayland.eglWindow != nullptr && !zyrWayland.swapping) {
        wl_egl_window_resize(zyrWayland.eglWindow, zyrWayland.drawableWidth, zyrWayland.drawableHeight, 0, 0);
        zyrWayland.eglScale = zyrWayland.scale;
        zyrWayland.resizePending = false;
        // Mesa's software path takes the new size at the next drawing call; a frame with none
        // would be copied at the old size into the new buffer. Binding the surface anew makes
        // it take the size now.
        eglMakeCurrent(zyrWayland.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglMakeCurrent(zyrWayland.eglDisplay, zyrWayland.eglSurface, zyrWayland.eglSurface, zyrWayland.context);
    }
}

void zyrWaylandSwapBuffers() {
    if (zyrWayland.lost) {
        return;
    }
    if (zyrWayland.swappedOnce) {
        zyrWayland.swapping = true;
        waitForRefreshes();
        zyrWayland.swapping = false;
        if (zyrWayland.lost) {
            return;
        }
    }
    askForCallback();
    // The buffer's scale goes with the first buffer drawn at the size made for it.
    if (zyrWayland.bufferScale != zyrWayland.eglScale) {
        wl_surface_set_buffer_scale(zyrWayland.surface, zyrWayland.eglScale);
        zyrWayland.bufferScale = zyrWayland.eglScale;
    }
    const bool atConfiguredSize = !zyrWayland.resizePending;
    bool shown = eglSwapBuffers(zyrWayland.eglDisplay, zyrWayland.eglSurface);
    if (shown && atConfiguredSize) {
        zyrWaylandFullscreenShown();
    }
    zyrWayland.swappedOnce = true;
    zyrWayland.refreshesSinceSwap = 0;
    if (callbackOverdue()) {
        hide(); // without vertical sync the swaps went on, and still nothing came
    }
    zyrWaylandApplyResize();
    if (!shown) {
        if (wl_display_get_error(zyrWayland.display) != 0) {
            zyrWaylandLoseConnection();
        } else {
            char cause[120];
            snprintf(cause, sizeof cause, "cannot show the frame: %s", eglErrorName());
            zyrInputWindowLost(cause);
        }
    }
}

void zyrWaylandSetSwapInterval(int interval) { zyrWayland.swapInterval = interval; }

void zyrWaylandStopEgl() {
    if (zyrWayland.frameCallback != nullptr) {
        wl_callback_destroy(zyrWayland.frameCallback);
    }
    if (zyrWayland.eglDisplay != EGL_NO_DISPLAY) {
        eglMakeCurrent(zyrWayland.eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (zyrWayland.eglSurface != EGL_NO_SURFACE) {
            eglDestroySurface(zyrWayland.eglDisplay, zyrWayland.eglSurface);
        }
        if (zyrWayland.context != EGL_NO_CONTEXT) {
            eglDestroyContext(zyrWayland.eglDisplay, zyrWayland.context);
        }
        eglTerminate(zyrWayland.eglDisplay);
    }
    if (zyrWayland.eglWindow != nullptr) {
        wl_egl_window_destroy(zyrWayland.eglWindow);
    }
}
