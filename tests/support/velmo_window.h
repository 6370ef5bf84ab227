// velmo's window under test, on Linux or under Wine: its pictures, waits for its frames, and the
// view it shows against the scene drawn on its own.
#ifndef VELMO_TEST_VELMO_WINDOW_H
#define VELMO_TEST_VELMO_WINDOW_H

#include <gtest/gtest.h>

#include <string>

#include "image.h"
#include "process.h"

// Where the red, green and blue gears are drawn.
struct Drawn {
    Centroid gears[3];
};

// A drawn 640 x 480 frame against the reference picture of the same frame: rasterisers may differ
// by a step at the edges, the gears themselves must not move.
void expectSameFrame(const Image& drawn, const Image& reference);

// The gears as the scene snapshot program (SCENE_SNAPSHOT_PATH) draws them at these view angles.
Drawn expectedView(const char* snapshotPath, double rotX, double rotY, double rotZ);

// Frames can be slow to come on a loaded machine, so these wait for what they expect instead of
// sleeping a fixed time.
class VelmoWindowTest : public ::testing::Test {
  protected:
    explicit VelmoWindowTest(int waitMs) : waitMs(waitMs) {}

    void TearDown() override;

    virtual Image capture(); // the window's picture now

    // The view drawn now, against the same view drawn by the scene on its own. The gears' own
    // turning moves their centres by up to about 2 pixels; 5 degrees of view move them 10 or more.
    void expectDrawnAs(const Image& image, const Drawn& expected);

    Image settled();                       // the picture once two captures a quarter second apart agree
    Image settledAtWidth(int width);       // the settled picture once the window is that wide (5 s at most)
    bool changesFrom(const Image& before); // waits up to 5 s for the picture to differ
    Image stopFrames();                    // E, and the last continuous frame
    void quitWith(const char* key);        // the key, then exit status 0

    const int waitMs;
    Child velmo;
    std::string window;
};

#endif
