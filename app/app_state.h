// The one record the handlers share.
#ifndef VELMO_APP_STATE_H
#define VELMO_APP_STATE_H

#include <stdint.h>

struct AppState {
    float viewRotX; // degrees
    float viewRotY;
    float viewRotZ;
    float viewPosX; // model units
    float viewPosY;
    float viewPosZ;
    float gearAngle;    // degrees, kept in [0, 360)
    uint32_t gearList1; // display-list names
    uint32_t gearList2;
    uint32_t gearList3;
    uint32_t frameCount; // wraps modulo 2^32
    int32_t frameLimit;  // frames to draw plus one; 1 or less draws without limit
    int32_t framesSinceReport;
    double secondsAccum;
    double lastElapsed;
    int32_t showFps; // 0 off, -1 on
    int32_t vsyncValue;
    int32_t lastPointerX; // 0: no previous position known
    int32_t lastPointerY;
};

extern AppState appState;

// The starting values of appState.
AppState initialAppState();

#endif
