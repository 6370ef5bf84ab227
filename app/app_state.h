// The one record the handlers share, and the reading of the command line.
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

// Reads a count the way atoi does (leading blanks, a sign, the leading digits), saturating
// at the limits of a 32-bit int instead of overflowing.
int32_t readCount(const char* text);

// frameLimit for a command line: 0 without an argument, else the first argument's count plus
// one, saturating at the largest int.
int32_t frameLimitFromArgs(int argc, const char* const* argv);

#endif
