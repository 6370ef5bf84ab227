#include "run_options.h"

#include <stdio.h>
#include <string.h>

#include <chrono>

#include <GL/gl.h>

#include "app/app_state.h"
#include "app/png_file.h"
#include "render/frame.h"

namespace {

// The largest frame a screenshot keeps: a 4K screen with room to spare, three bytes a pixel.
const int kMaxShotWidth = 4096;
const int kMaxShotHeight = 4096;

struct RunOptionsState {
    bool stats;
    const char* screenshotPath;
    unsigned long long framesDrawn;
    std::chrono::steady_clock::time_point firstFrame;
    char renderer[256];
    char version[256];
    int shotWidth; // of the frame held in shotPixels; 0 before the first
    int shotHeight;
    bool shotTooLarge;
};

RunOptionsState runOptions = {};
unsigned char shotPixels[kMaxShotWidth * kMaxShotHeight * 3]; // rows from the bottom, as OpenGL reads them

void copyGlString(char* to, size_t size, GLenum name) {
    const GLubyte* text = glGetString(name);
    snprintf(to, size, "%s", text != nullptr ? (const char*)text : "unknown");
}

void initWithOptions() {
    onInit();
    copyGlString(runOptions.renderer, sizeof runOptions.renderer, GL_RENDERER);
    copyGlString(runOptions.version, sizeof runOptions.version, GL_VERSION);
}

// Whether the frame just drawn met the frame limit, so that the loop ends after it.
bool lastFrameOfTheLimit() {
    return appState.frames.limit > 1 && appState.frames.count == (uint64_t)appState.frames.limit;
}

// The back buffer still holds the frame here: the layer swaps after the update returns.
void captureFrame() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return;
    }
    if (viewport[2] > kMaxShotWidth || viewport[3] > kMaxShotHeight) {
        runOptions.shotTooLarge = true;
        return;
    }
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, shotPixels);
    runOptions.shotWidth = viewport[2];
    runOptions.shotHeight = viewport[3];
    runOptions.shotTooLarge = false;
}

void updateWithOptions() {
    if (runOptions.framesDrawn == 0) {
        runOptions.firstFrame = std::chrono::steady_clock::now();
    }
    // onUpdate skips the frame when the timer fails; only frames it counted were drawn.
    auto before = appState.frames.count;
    onUpdate();
    if (appState.frames.count == before) {
        return;
    }
    runOptions.framesDrawn++;
    // Reading a frame back stalls the pipeline: with a frame limit only its last frame is read.
    // Without one any key may end the run, so every frame is.
    if (runOptions.screenshotPath != nullptr && (appState.frames.limit <= 1 || lastFrameOfTheLimit())) {
        captureFrame();
    }
}

void printStats() {
    if (runOptions.framesDrawn == 0) {
        printf("Drew 0 frames\n");
        return;
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - runOptions.firstFrame;
    double seconds = elapsed.count();
    printf("Drew %llu frames in %.3f s: %.1f frames per second, OpenGL %s on %s\n", runOptions.framesDrawn, seconds,
           seconds > 0.0 ? (double)runOptions.framesDrawn / seconds : 0.0, runOptions.version, runOptions.renderer);
}

bool saveShot() {
    const char* path = runOptions.screenshotPath;
    if (runOptions.shotTooLarge) {
        fprintf(stderr, "velmo: the last frame is larger than %d x %d: %s not written\n", kMaxShotWidth, kMaxShotHeight,
                path);
        return false;
    }
    if (runOptions.shotWidth == 0) {
        fprintf(stderr, "velmo: the run ended before its last frame: %s not written\n", path);
        return false;
    }
    char error[256] = "";
    if (!writePngFile(path, runOptions.shotWidth, runOptions.shotHeight, shotPixels, error, sizeof error)) {
        fprintf(stderr, "velmo: cannot write %s: %s\n", path, error);
        return false;
    }
    return true;
}

} // namespace

void runOptionsSetUp(bool stats, const char* screenshotPath) {
    runOptions = {};
    runOptions.stats = stats;
    runOptions.screenshotPath = screenshotPath;
}

ZyrInitFunc runOptionsInitFunc() { return runOptions.stats ? initWithOptions : onInit; }

ZyrUpdateFunc runOptionsUpdateFunc() {
    return runOptions.stats || runOptions.screenshotPath != nullptr ? updateWithOptions : onUpdate;
}

int runOptionsFinish(int loopStatus) {
    if (runOptions.stats) {
        printStats();
        fflush(stdout);
    }
    if (runOptions.screenshotPath != nullptr && !saveShot()) {
        return loopStatus != 0 ? loopStatus : 1;
    }
    return loopStatus;
}
