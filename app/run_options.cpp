#include "run_options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>

#include <GL/gl.h>

#include "app/console_text.h"
#include "app/png_file.h"
#include "app/quoted_name.h"
#include "render/frame.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RunOptionsState {
    bool stats = false;
    const char* screenshotPath = nullptr;
    bool windowOpened = false; // the init handler ran: without it zyr's line says all there is
    unsigned long long framesDrawn = 0;
    Clock::time_point firstFrame{}; // when the first drawn frame began
    Clock::time_point lastFrame{};  // when the last drawn frame was done
    bool lastOfTheLimit = false;    // the last update drew the frame limit's last frame
    char renderer[256] = "";
    char version[256] = "";
    unsigned char* shotPixels = nullptr; // rows from the bottom, as OpenGL reads them
    int shotWidth = 0;
    int shotHeight = 0;
    bool shotNoMemory = false;
};

RunOptionsState runOptions = {};

void copyGlString(char* to, size_t size, GLenum name) {
    const GLubyte* text = glGetString(name);
    snprintf(to, size, "%s", text != nullptr ? (const char*)text : "unknown");
}

void initWithStats() {
    runOptions.windowOpened = true;
    onInit();
    copyGlString(runOptions.renderer, sizeof runOptions.renderer, GL_RENDERER);
    copyGlString(runOptions.version, sizeof runOptions.version, GL_VERSION);
}

// Only --stats needs to know about each frame: the screenshot is taken once, at the end.
void updateWithStats() {
    Clock::time_point start = Clock::now();
    FrameOutcome frame = frameUpdate();
    if (!frame.drawn) {
        return;
    }
    if (runOptions.framesDrawn == 0) {
        runOptions.firstFrame = start;
    }
    runOptions.framesDrawn++;
    runOptions.lastFrame = Clock::now();
    runOptions.lastOfTheLimit = frame.last;
}

// The frame shown last, drawn once more into the back buffer and read from there (after the swap
// the front buffer cannot be read back reliably). The buffer is sized for this window.
void takeShot() {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) {
        return;
    }
    size_t bytes = (size_t)viewport[2] * (size_t)viewport[3] * 3;
    runOptions.shotPixels = (unsigned char*)malloc(bytes);
    if (runOptions.shotPixels == nullptr) {
        runOptions.shotNoMemory = true;
        return;
    }
    if (!frameRedraw()) {
        free(runOptions.shotPixels);
        runOptions.shotPixels = nullptr;
        return;
    }
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, runOptions.shotPixels);
    runOptions.shotWidth = viewport[2];
    runOptions.shotHeight = viewport[3];
}

// The loop has ended normally, the window is still open. Right after the frame limit's last
// frame nothing but its swap has happened since, so the time taken here ends at that swap.
void endWithOptions() {
    if (runOptions.lastOfTheLimit) {
        runOptions.lastFrame = Clock::now();
    }
    if (runOptions.screenshotPath != nullptr) {
        takeShot();
    }
}

void printStats() {
    if (!runOptions.windowOpened) {
        return;
    }
    if (runOptions.framesDrawn == 0) {
        printf("Drew 0 frames\n");
        return;
    }
    std::chrono::duration<double> elapsed = runOptions.lastFrame - runOptions.firstFrame;
    double seconds = elapsed.count();
    printf("Drew %llu frames in %.3f s: %.1f frames per second, OpenGL %s on %s\n", runOptions.framesDrawn, seconds,
           seconds > 0.0 ? (double)runOptions.framesDrawn / seconds : 0.0, runOptions.version, runOptions.renderer);
}

// The name as velmo's lines show it; static, since it may take six bytes a byte of the name.
char shownPath[quotedNameSize(3 * 32768)];

bool saveShot() {
    const char* path = runOptions.screenshotPath;
    const char* shown = quotedName(path, shownPath, sizeof shownPath);
    if (runOptions.shotNoMemory) {
        printText(stderr, "velmo: no memory for the picture: %s not written\n", shown);
        return false;
    }
    if (runOptions.shotPixels == nullptr) {
        printText(stderr, "velmo: the run ended before its first frame: %s not written\n", shown);
        return false;
    }
    char error[256] = "";
    bool written =
        writePngFile(path, runOptions.shotWidth, runOptions.shotHeight, runOptions.shotPixels, error, sizeof error);
    free(runOptions.shotPixels);
    runOptions.shotPixels = nullptr;
    if (!written) {
        printText(stderr, "velmo: cannot write %s: %s\n", shown, error);
    }
    return written;
}

bool anyOption() { return runOptions.stats || runOptions.screenshotPath != nullptr; }

} // namespace

void runOptionsSetUp(bool stats, const char* screenshotPath) {
    runOptions = {};
    runOptions.stats = stats;
    runOptions.screenshotPath = screenshotPath;
}

ZyrInitFunc runOptionsInitFunc() { return runOptions.stats ? initWithStats : onInit; }
ZyrUpdateFunc runOptionsUpdateFunc() { return runOptions.stats ? updateWithStats : onUpdate; }
ZyrEndFunc runOptionsEndFunc() { return anyOption() ? endWithOptions : nullptr; }

int runOptionsFinish(int loopStatus) {
    if (runOptions.stats) {
        printStats();
        fflush(stdout);
    }
    // When no window opened, or it was lost, zyr has said why on its one line; no picture is
    // written and nothing more is said.
    if (runOptions.screenshotPath == nullptr || loopStatus != 0) {
        return loopStatus;
    }
    return saveShot() ? 0 : 1;
}
