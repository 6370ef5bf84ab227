// The one record the handlers share, grouped by the module that owns each part.
#ifndef VELMO_APP_STATE_H
#define VELMO_APP_STATE_H

#include <stdint.h>

// The gears of the scene, each with its display list.
const int kGearCount = 3;

// The user's view of the scene: written by the input handlers, applied by the drawing.
struct ViewState {
    float rotX = 20.0f; // degrees
    float rotY = 30.0f;
    float rotZ = 0.0f;
    float posX = 0.0f; // model units
    float posY = 0.0f;
    float posZ = 0.0f;
};

// The gears: their display lists (made at set-up) and the angle the frame update turns them by.
struct GearsState {
    float angle = 0.0f;              // degrees, kept in [0, 360)
    uint32_t lists[kGearCount] = {}; // display-list names, in the order of the scene's gear table
};

// Frames drawn against the command-line limit. 64 bits: neither wraps within any run.
struct FrameCountState {
    uint64_t count = 1; // one more than the frames drawn, so that limit = requested + 1 stops in time
    int64_t limit = 0;  // frames to draw plus one; 1 or less draws without limit
};

// The frame-rate meter: the A key switches it, the frame update keeps it.
struct MeterState {
    int64_t framesSinceReport = 0;
    double secondsAccum = 0.0;
    double lastElapsed = 0.0;
    int32_t showFps = 0; // 0 off, -1 on
};

// What the keyboard and pointer handlers keep between events.
struct InputState {
    int32_t vsyncValue = 1;
    int32_t lastPointerX = 0; // 0: no previous position known
    int32_t lastPointerY = 0;
};

struct AppState {
    ViewState view;
    GearsState gears;
    FrameCountState frames;
    MeterState meter;
    InputState input;
};

extern AppState appState;

// The starting values of appState.
AppState initialAppState();

#endif
