// Velmo: three meshing gears in a zyr window.
#include "app/app_state.h"
#include "app/standard_streams.h"
#include "input/input.h"
#include "render/frame.h"
#include "window/zyr.h"

int main(int argc, char** argv) {
    openStandardStreams(); // before anything opens a file or a connection
    appState.frames.limit = frameLimitFromArgs(argc, argv);
    zyrSetInitFunc(onInit);
    zyrSetUpdateFunc(onUpdate);
    zyrSetKeyboardFunc(onKey);
    zyrSetMouseFunc(onMouseButton);
    zyrSetMouseMoveFunc(onMouseMove);
    zyrSetMouseWheelFunc(onMouseWheel);
    zyrSetResizeFunc(onResize);
    zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
    zyrSetWindowTitle(u"Velmo 1 - Continous loop keyboard and mouse");
    return zyrMainLoop();
}
