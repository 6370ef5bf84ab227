/*
 * Runs one frame between two timer samples: the first must succeed before anything is turned or
 * drawn, the second gives the meter its time. The frame's view and angle go out in a FrameOutcome,
 * so frameRedraw can repeat that picture after appState.view has moved on.
 */
#include "frame.h"

#include <inttypes.h>
#include <stdio.h>

#include "app/app_state.h"
#include "render/scene.h"
#include "timing/timer.h"
#include "zyr.h"

namespace {

// Sums frame times; once the sum passes one second the next frame reports and starts over.
// The reporting frame's own time is counted into the next second.
void updateMeter(MeterState& meter) {
    if (meter.secondsAccum > 1.0) {
        if (meter.showFps != 0) {
            printf("Frames per second: %" PRId64 "\n", meter.framesSinceReport);
            fflush(stdout);
        }
        meter.framesSinceReport = 0;
        meter.secondsAccum = 0.0;
        // lastElapsed stays as it was, which carries this frame's time over.
        return;
    }
    meter.secondsAccum += timerElapsed() - meter.lastElapsed;
    meter.lastElapsed = timerElapsed();
}

} // namespace

void onInit() {
    sceneSetUp(appState.gears.lists);
    // A failed start is only printed; a later update still draws if its own timerSample succeeds.
    if (!timerInit()) {
        const char* message = timerErrorMessage(timerLastError());
        if (message != nullptr) {
            printf("%s", message);
            fflush(stdout);
        }
    }
}

void onResize(int width, int height) { sceneProject(width, height); }

FrameOutcome frameUpdate() {
    FrameOutcome outcome;
    if (!timerSample()) {
        return outcome;
    }
    appState.gears.angle = sceneTurn(appState.gears.angle);
    sceneDraw(appState.view, appState.gears.angle, appState.gears.lists);
    outcome.drawn = true;
    outcome.view = appState.view;
    outcome.gearAngle = appState.gears.angle;

    FrameCountState& frames = appState.frames;
    frames.count++;
    // A limit of 1 or less does not end the loop here; a limit of 2000 does at count 2000.
    if (frames.limit > 1 && frames.count == (uint64_t)frames.limit) {
        outcome.last = true;
        zyrExit(0); // this frame is still finished and presented
    }
    // Raised before updateMeter runs, so the reporting frame is in the number it prints.
    appState.meter.framesSinceReport++;

    if (timerSample()) {
        updateMeter(appState.meter);
    }
    return outcome;
}

void onUpdate() { frameUpdate(); }

bool frameRedraw(const FrameOutcome& frame) {
    if (!frame.drawn) {
        return false;
    }
    sceneDraw(frame.view, frame.gearAngle, appState.gears.lists);
    return true;
}
