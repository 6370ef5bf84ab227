// The browser platform of zyr (emscripten): the page's canvas is the window, with a WebGL 1
// context under the OpenGL subset of gl11/gl11.cpp. Its JavaScript half (web_library.js) only queues
// what the page's listeners see; pollEvents drains that queue into the input funnels, so no
// handler runs inside a listener. The loop blocks under Asyncify: a swap yields to the browser
// for one animation frame (every n-th for interval n), or with the sync off for one zero-delay
// task, as many frames between animation frames as still let the browser paint each of them;
// waitEvents yields until something is queued.
#include <stdio.h>

#include <emscripten/emscripten.h>
#include <emscripten/html5_webgl.h>

#include "gl11/gl11.h"
#include "web_events.h"
#include "web_keys.h"
#include "web_pointer.h"
#include "core/zyr_internal.h"

// What the JavaScript half fills in for one queued event, field by field (zyr_web_next_event).
struct ZyrWebEvent {
    int kind;
    int x;         // window units (CSS pixels); the width for a size
    int y;         // the height for a size
    int buttons;   // MouseEvent.buttons: held after the event
    int modifiers; // 1 Shift, 2 Ctrl, 4 Alt; 8 AltGr, for a key
    int mode;      // WheelEvent.deltaMode
    double delta;  // WheelEvent.deltaY
    double deltaX;
    char code[32]; // KeyboardEvent.code, or a layout map's place
    char key[32];  // KeyboardEvent.key, or a layout map's label
};

enum ZyrWebEventKind {
    ZYR_WEB_NONE = 0,
#define ZYR_WEB_KIND(name) ZYR_WEB_##name,
    ZYR_WEB_EVENT_KINDS(ZYR_WEB_KIND)
#undef ZYR_WEB_KIND
};

extern "C" {
// web_library.js
int zyr_web_open(int width, int height, const char* title, char* reason, int reasonSize);
void zyr_web_close(void);
void zyr_web_context_made(int handle);
void zyr_web_set_title(const char* title);
void zyr_web_drawable_size(int* width, int* height);
double zyr_web_scale(void);
int zyr_web_next_event(int* kind, int* x, int* y, int* buttons, int* modifiers, int* mode, double* delta,
                       double* deltaX, char* code, int codeSize, char* key, int keySize);
void zyr_web_wait_event(void);
void zyr_web_wake(void);
void zyr_web_swap(int interval);
void zyr_web_toggle_fullscreen(void);
int zyr_web_is_fullscreen(void);
void zyr_web_resize(int width, int height);
void zyr_web_read_layout(void);
void zyr_web_take_text(int wanted);
}

namespace {

struct WebState {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context;
    int interval;
    ZyrWebLayout layout;
    int takesText; // the page's editable element has the focus in the canvas's place
};

WebState web = {};

int flagsOf(const ZyrWebEvent& event) {
    return zyrWebFlags(event.buttons, event.modifiers & 1, event.modifiers & 2, event.modifiers & 4) |
           zyrWebSideButtonFlags(event.buttons);
}

// zyrWebWheelOffset turns the browser's down into zyr's up; right is positive in both.
void wheelTurned(const ZyrWebEvent& event) {
    double down = 0.0;
    double right = 0.0;
    zyrWebWheelAxes(event.deltaX, event.delta, event.modifiers & 1, &down, &right);
    if (down != 0.0) {
        zyrInputScroll(event.x, event.y, zyrWebWheelOffset(down, event.mode), flagsOf(event));
    }
    if (right != 0.0) {
        zyrInputHScroll(event.x, event.y, zyrWebWheelOffset(-right, event.mode), flagsOf(event));
    }
}

void deliver(const ZyrWebEvent& event) {
    switch (event.kind) {
    case ZYR_WEB_KEY_DOWN:
    case ZYR_WEB_KEY_UP:
        // With nothing held a key prints its unshifted label: one the map does not have tells of
        // a new layout. It counts at once, and the whole map is read again.
        if (event.kind == ZYR_WEB_KEY_DOWN && event.modifiers == 0 &&
            zyrWebKeyTellsOfNewLayout(event.code, event.key, &web.layout)) {
            zyrWebLayoutSet(&web.layout, event.code, event.key);
            zyr_web_read_layout();
        }
        {
            ZyrKey pressed = zyrWebKey(event.code, event.key, &web.layout);
            zyrInputKey(pressed.code, pressed.place, event.kind == ZYR_WEB_KEY_DOWN ? ZYR_EVENT_DOWN : ZYR_EVENT_UP);
            break;
        }
    case ZYR_WEB_TEXT:
        zyrInputText((uint32_t)event.x);
        break;
    case ZYR_WEB_BUTTON_DOWN:
    case ZYR_WEB_BUTTON_UP:
        zyrInputButton(event.x, event.y, event.kind == ZYR_WEB_BUTTON_DOWN ? ZYR_EVENT_DOWN : ZYR_EVENT_UP,
                       flagsOf(event));
        break;
    case ZYR_WEB_MOVE:
        zyrInputMove(event.x, event.y, flagsOf(event));
        break;
    case ZYR_WEB_WHEEL:
        wheelTurned(event);
        break;
    case ZYR_WEB_SIZE:
        zyrInputFramebufferSize(event.x, event.y);
        zyrInputRefresh();
        break;
    case ZYR_WEB_HIDDEN:
        zyrInputIconified(1);
        break;
    case ZYR_WEB_SHOWN:
        zyrInputIconified(0);
        break;
    case ZYR_WEB_FOCUS:
    case ZYR_WEB_BLUR:
        zyrInputFocus(event.kind == ZYR_WEB_FOCUS);
        break;
    case ZYR_WEB_LOST:
        zyrInputWindowLost("the WebGL context was lost and did not come back");
        break;
    case ZYR_WEB_RESTORED:
        // The same context, empty: the subset makes again what it drew with, the program's state
        // stays as it set it, and the program draws its picture again.
        zyrWebGlContextRestored();
        zyrInputRefresh();
        break;
    case ZYR_WEB_LAYOUT:
        zyrWebLayoutSet(&web.layout, event.code, event.key);
        break;
    case ZYR_WEB_CLOSE:
        zyrInputClose();
        break;
    case ZYR_WEB_REFUSED:
        fprintf(stderr, "zyr: the browser refused full screen (%s); the canvas stays as it was\n", event.key);
        break;
    default:
        break;
    }
}

int webOpen(int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    web.layout = {};
    web.takesText = 0;
    if (!zyr_web_open(width, height, title.utf8, reason, (int)reasonSize)) {
        return 0;
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_TRUE; // the last frame can be read from the page
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    web.context = emscripten_webgl_create_context("#canvas", &attributes);
    if (web.context <= 0 || emscripten_webgl_make_context_current(web.context) != EMSCRIPTEN_RESULT_SUCCESS) {
        snprintf(reason, reasonSize, "this browser gives the canvas no WebGL context");
        zyr_web_close();
        return 0;
    }
    zyrWebGlContextReady();
    zyr_web_context_made((int)web.context);
    return 1;
}

void webClose() {
    if (web.context > 0) {
        emscripten_webgl_make_context_current(0);
        emscripten_webgl_destroy_context(web.context);
        web.context = 0;
    }
    zyr_web_close();
}

void setTitle(ZyrTitle title) { zyr_web_set_title(title.utf8); }
void setSwapInterval(int interval) { web.interval = interval; }
void framebufferSize(int* width, int* height) { zyr_web_drawable_size(width, height); }

void pollEvents() {
    // A program that takes text may set its handler at any time.
    if (web.takesText != zyrTextWanted()) {
        web.takesText = zyrTextWanted();
        zyr_web_take_text(web.takesText);
    }
    ZyrWebEvent event;
    while (zyr_web_next_event(&event.kind, &event.x, &event.y, &event.buttons, &event.modifiers, &event.mode,
                              &event.delta, &event.deltaX, event.code, (int)sizeof event.code, event.key,
                              (int)sizeof event.key)) {
        deliver(event);
    }
}

void waitEvents() {
    zyr_web_wait_event();
    pollEvents();
}

void wake() { zyr_web_wake(); }
void swapBuffers() { zyr_web_swap(web.interval); }
void toggleFullscreen() { zyr_web_toggle_fullscreen(); }

// performance.now(), in milliseconds: monotonic, and the page's own clock.
double seconds() { return emscripten_get_now() / 1000.0; }

// The page is the browser platform's only session.
int suits(const ZyrPlatformEnvironment*, int) { return 1; }

} // namespace

const ZyrPlatform zyrWebPlatform = {"web",
                                    suits,
                                    webOpen,
                                    webClose,
                                    setTitle,
                                    setSwapInterval,
                                    framebufferSize,
                                    pollEvents,
                                    waitEvents,
                                    wake,
                                    swapBuffers,
                                    toggleFullscreen,
                                    zyr_web_scale,
                                    seconds,
                                    zyr_web_is_fullscreen,
                                    zyr_web_resize};
