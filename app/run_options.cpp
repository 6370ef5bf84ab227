#include "run_options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>

#include <GL/gl.h>

#include "app/console_text.h"
#include "app/quoted_name.h"
#include "screenshot/back_buffer.h"
#include "screenshot/png_file.h"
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
    FrameOutcome lastDrawn;         // the frame shown last, for the screenshot
    char renderer[256] = "";
    char version[256] = "";
    BackBufferPicture shot;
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

// What the options keep of each frame drawn: --stats its times, the screenshot what it showed
// (the picture itself is read once, at the end).
void updateWithOptions() {
    Clock::time_point start = Clock::now();
    FrameOutcome frame = frameUpdate();
    if (!frame.drawn) {
        return;
    }
    runOptions.lastDrawn = frame;
    if (runOptions.framesDrawn == 0) {
        runOptions.firstFrame = start;
    }
    runOptions.framesDrawn++;
    runOptions.lastFrame = Clock::now();
    runOptions.lastOfTheLimit = frame.last;
}

// The frame shown last, drawn once more into the back buffer and read from there.
void takeShot() {
    if (frameRedraw(runOptions.lastDrawn)) {
        runOptions.shot = readBackBuffer();
    }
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
    BackBufferPicture& shot = runOptions.shot;
    if (shot.noMemory) {
        printText(stderr, "velmo: no memory for the picture: %s not written\n", shown);
        return false;
    }
    if (shot.rgb == nullptr) {
        printText(stderr, "velmo: the run ended before its first frame: %s not written\n", shown);
        return false;
    }
    char error[256] = "";
    bool written = writePngFile(path, shot.width, shot.height, shot.rgb, error, sizeof error);
    free(shot.rgb);
    shot.rgb = nullptr;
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
ZyrUpdateFunc runOptionsUpdateFunc() { return anyOption() ? updateWithOptions : onUpdate; }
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
