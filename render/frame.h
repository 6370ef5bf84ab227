// The scene's handlers: the drawing of scene.h with the timer, the frame limit and the frame-rate meter.
#ifndef VELMO_FRAME_H
#define VELMO_FRAME_H

// What one update did, for the layers around the handlers: whether it drew a frame (a failed
// timer sample skips it), and whether that frame was the frame limit's last, after which the
// loop ends.
struct FrameOutcome {
    bool drawn = false;
    bool last = false;
};

void onInit();                        // the scene's set-up, then the timer's start (a failure is printed)
void onResize(int width, int height); // the projection
void onUpdate();                      // one frame: sample, turn, draw, count, meter
FrameOutcome frameUpdate();           // the same frame as onUpdate, saying what it did

// Draws the frame drawn last once more, as it was shown, whatever the input changed since: nothing
// is turned, counted or timed. False, drawing nothing, before the first frame.
bool frameRedraw();

#endif
