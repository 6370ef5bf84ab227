// Scene handlers: set-up, projection and the frame update with its frame-rate meter.
#ifndef VELMO_SCENE_H
#define VELMO_SCENE_H

void onInit();                        // light, render state, the three gear lists, the timer
void onResize(int width, int height); // viewport, perspective and eye distance
void onUpdate();                      // one frame: turn, draw, count, meter

#endif
