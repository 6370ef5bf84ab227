/* A C program on the installed zyr: a 320 x 240 window, three frames of one clear colour, read
 * back and printed, and the clock read across them. The focus is printed as it is told; the
 * pointer's, the key place, the text and the visibility's handlers only print. */
#include <stdio.h>

#include <GL/gl.h>
#include <zyr.h>

static int updates;
static double startTime;

static void onInit(void) {
    startTime = zyrGetTime();
    puts("init");
}

static void onButton(int x, int y, int event, int flags) {
    printf("button %d %d %d%s%s\n", x, y, event, (flags & ZYR_MOD_BACK) ? " back" : "",
           (flags & ZYR_MOD_FORWARD) ? " forward" : "");
}

static void onHWheel(int x, int y, int amount, int flags) { printf("hwheel %d %d %d %d\n", x, y, amount, flags); }

static void onKeyPlace(int key, int place, int event) { printf("key %d place %d %d\n", key, place, event); }

static void onText(char32_t codePoint) { printf("text U+%04X\n", (unsigned)codePoint); }

static void onResize(int width, int height) { printf("resize %d %d\n", width, height); }

static void onFocus(int focused) { printf("focus %d\n", focused); }

static void onVisibility(int visible) { printf("visible %d\n", visible); }

static void onUpdate(void) {
    unsigned char pixel[3] = {0, 0, 0};
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadBuffer(GL_BACK);
    glReadPixels(10, 10, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    if (++updates == 3) {
        printf("pixel %d %d %d\n", pixel[0], pixel[1], pixel[2]);
        printf("clock %s\n", zyrGetTime() > startTime ? "rises" : "stands still");
        printf("full screen %d\n", zyrIsFullscreen());
        zyrExit(0);
    }
}

int main(void) {
    int status;
    zyrSetInitFunc(onInit);
    zyrSetResizeFunc(onResize);
    zyrSetUpdateFunc(onUpdate);
    zyrSetMouseFunc(onButton);
    zyrSetMouseHWheelFunc(onHWheel);
    zyrSetKeyPlaceFunc(onKeyPlace);
    zyrSetTextFunc(onText);
    zyrSetFocusFunc(onFocus);
    zyrSetVisibilityFunc(onVisibility);
    zyrSetWindowSize(320, 240);
    zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
    zyrSetWindowTitleUtf8("zyr from C");
    status = zyrMainLoop();
    printf("updates %d\n", updates);
    return status;
}
