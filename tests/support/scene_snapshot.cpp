// Draws the real scene in a zyr window and saves one frame as a PNG (a PPM in the Windows
// build), read back before the swap.
//   scene_snapshot OUT.png [--frame N] [--rot-x DEG] [--rot-y DEG] [--rot-z DEG]
#include <GL/gl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/app_state.h"
#include "render/frame.h"
#include "support/image.h"
#include "zyr.h"

namespace {

struct SnapshotState {
    const char* path;
    int frame; // the frame to save
    int drawn;
    int width;
    int height;
    int saved;
};

SnapshotState snapshot = {nullptr, 10, 0, 0, 0, 0};

void snapshotResize(int width, int height) {
    snapshot.width = width;
    snapshot.height = height;
    onResize(width, height);
}

void snapshotUpdate() {
    onUpdate();
    if (++snapshot.drawn < snapshot.frame) {
        return;
    }
    Image image;
    image.width = snapshot.width;
    image.height = snapshot.height;
    image.rgb.resize((size_t)image.width * image.height * 3);
    std::vector<unsigned char> rows(image.rgb.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
    size_t stride = (size_t)image.width * 3;
    for (int y = 0; y < image.height; y++) { // OpenGL's rows run from the bottom
        memcpy(&image.rgb[(size_t)y * stride], &rows[(size_t)(image.height - 1 - y) * stride], stride);
    }
#ifdef VELMO_SNAPSHOT_PPM // the Windows build has no libpng
    snapshot.saved = writePpm(snapshot.path, image);
#else
    snapshot.saved = writePng(snapshot.path, image);
#endif
    zyrExit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s OUT.png [--frame N] [--rot-x DEG] [--rot-y DEG] [--rot-z DEG]\n", argv[0]);
        return 2;
    }
    snapshot.path = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        float value = (float)atof(argv[i + 1]);
        if (strcmp(argv[i], "--frame") == 0) {
            snapshot.frame = atoi(argv[i + 1]);
        } else if (strcmp(argv[i], "--rot-x") == 0) {
            appState.view.rotX = value;
        } else if (strcmp(argv[i], "--rot-y") == 0) {
            appState.view.rotY = value;
        } else if (strcmp(argv[i], "--rot-z") == 0) {
            appState.view.rotZ = value;
        }
    }
    zyrSetInitFunc(onInit);
    zyrSetResizeFunc(snapshotResize);
    zyrSetUpdateFunc(snapshotUpdate);
    zyrSetWindowTitle(u"scene snapshot");
    int status = zyrMainLoop();
    if (status != 0 || !snapshot.saved) {
        fprintf(stderr, "scene_snapshot: no image saved\n");
        return 1;
    }
    return 0;
}
