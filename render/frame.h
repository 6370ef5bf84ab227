// The scene's handlers: the drawing of scene.h with the timer, the frame limit and the frame-rate meter.
#ifndef VELMO_FRAME_H
#define VELMO_FRAME_H

void onInit();                        // the scene's set-up, then the timer's start (a failure is printed)
void onResize(int width, int height); // the projection
void onUpdate();                      // one frame: sample, turn, draw, count, meter

#endif
