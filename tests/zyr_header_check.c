/* Compiled as C by the test suite: every declaration of zyr.h must be valid C. */
#include "zyr.h"

static void onInit(void) {}
static void onResize(int width, int height) { (void)width, (void)height; }
static void onKey(int key, int event) { (void)key, (void)event; }

int main(void) {
    zyrSetInitFunc(onInit);
    zyrSetResizeFunc(onResize);
    zyrSetKeyboardFunc(onKey);
    zyrSetUpdateMode(ZYR_UPDATE_EVENT);
    zyrSetWindowTitle(u"zyr from C");
    return zyrMainLoop();
}
