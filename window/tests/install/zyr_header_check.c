/* Compiled as C11 and as C++11 by the test suite, warnings as errors: zyr.h must be valid in both,
 * give the project's version, and declare each function with the type its users rely on. */
#include "zyr.h"

#if !defined(ZYR_VERSION_MAJOR) || !defined(ZYR_VERSION_MINOR) || !defined(ZYR_VERSION_PATCH)
#error "zyr.h gives no version"
#elif ZYR_VERSION_MAJOR != EXPECTED_MAJOR || ZYR_VERSION_MINOR != EXPECTED_MINOR || ZYR_VERSION_PATCH != EXPECTED_PATCH
#error "zyr.h's version is not the project's"
#endif

/* A program may repeat a declaration; the export macro must fit there in both languages. */
ZYR_API int zyrMainLoop(void);

struct ZyrCalls {
    void (*setInit)(ZyrInitFunc);
    void (*setUpdate)(ZyrUpdateFunc);
    void (*setResize)(ZyrResizeFunc);
    void (*setKeyboard)(ZyrKeyboardFunc);
    void (*setMouse)(ZyrMouseFunc);
    void (*setMouseMove)(ZyrMouseMoveFunc);
    void (*setMouseWheel)(ZyrMouseWheelFunc);
    void (*setUpdateMode)(int);
    void (*setWindowTitle)(const char16_t*);
    void (*setWindowTitleUtf8)(const char*);
    void (*setText)(ZyrTextFunc);
    int (*mainLoop)(void);
    void (*exitLoop)(int);
    void (*redisplay)(void);
    void (*toggleFullscreen)(void);
    void (*setVSync)(int);
    double (*getScale)(void);
};

static const struct ZyrCalls calls = {
    zyrSetInitFunc,      zyrSetUpdateFunc,     zyrSetResizeFunc, zyrSetKeyboardFunc, zyrSetMouseFunc,
    zyrSetMouseMoveFunc, zyrSetMouseWheelFunc, zyrSetUpdateMode, zyrSetWindowTitle,  zyrSetWindowTitleUtf8,
    zyrSetTextFunc,      zyrMainLoop,          zyrExit,          zyrRedisplay,       zyrToggleFullscreen,
    zyrSetVSync,         zyrGetScale};

static void onInit(void) {}
static void onUpdate(void) { calls.exitLoop(0); }
static void onResize(int width, int height) { (void)width, (void)height; }
static void onKey(int key, int event) {
    if (key == ZYR_KEY_ESCAPE && event == ZYR_EVENT_DOWN) {
        calls.toggleFullscreen();
    }
}
static void onButton(int x, int y, int event, int flags) { (void)x, (void)y, (void)event, (void)flags; }
static void onMove(int x, int y, int flags) { (void)x, (void)y, (void)flags; }
static void onWheel(int x, int y, int amount, int flags) { (void)x, (void)y, (void)amount, (void)flags; }
static void onText(char32_t codePoint) { (void)codePoint; }

int main(void) {
    calls.setInit(onInit);
    calls.setUpdate(onUpdate);
    calls.setResize(onResize);
    calls.setKeyboard(onKey);
    calls.setMouse(onButton);
    calls.setMouseMove(onMove);
    calls.setMouseWheel(onWheel);
    calls.setText(onText);
    calls.setUpdateMode(ZYR_UPDATE_EVENT);
    calls.setWindowTitle(u"zyr from C");
    calls.setVSync(1);
    calls.redisplay();
    return calls.mainLoop();
}
