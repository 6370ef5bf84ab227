// The scene's handlers: the drawing of scene.h with the timer, the frame limit and the frame-rate meter.
#ifndef VELMO_FRAME_H
#define VELMO_FRAME_H

#include "app/app_state.h"

// What one update did, for the layers around the handlers: whether it drew a frame (a failed
// timer sample skips it), what that frame showed, and whether it was the frame limit's last, after
// which the loop ends.
struct FrameOutcome {
    bool drawn = false;
    bool last = false;
    ViewState view;         // as drawn
    float gearAngle = 0.0f; // as drawn
};

void onInit();                        // the scene's set-up, then the timer's start (a failure is printed)
void onResize(int width, int height); // the projection
void onUpdate();                      // one frame: sample, turn, draw, count, meter
FrameOutcome frameUpdate();           // the same frame as onUpdate, saying what it did

// Draws a frame that an update drew once more, as it was shown, whatever the input changed since:
// nothing is turned, counted or timed. False, drawing nothing, for an update that drew none.
bool frameRedraw(const FrameOutcome& frame);

#endif
