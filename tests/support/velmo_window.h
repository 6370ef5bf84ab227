// velmo's window under test on a target: its pictures, waits for its frames, and the view it shows
// against the scene drawn on its own. VelmoEndToEnd runs a scenario on every target.
#ifndef VELMO_TEST_VELMO_WINDOW_H
#define VELMO_TEST_VELMO_WINDOW_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image.h"
#include "support/process.h"
#include "support/target.h"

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
class VelmoWindowTest : public TargetTest {
  protected:
    explicit VelmoWindowTest(const Target& target) : TargetTest(target) {}
    // On the X11 target, for a fixture that starts velmo and its display its own way.
    explicit VelmoWindowTest(int waitMs);

    void TearDown() override;

    // Starts velmo with these arguments and waits for its window to show the first frame.
    void start(const std::vector<std::string>& args = {});
    // velmo with these arguments and environment entries, started and nothing waited for.
    void spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

    virtual Image capture(); // velmo's frame now

    // The view drawn now, against the same view drawn by the scene on its own. The gears' own
    // turning moves their centres by up to about 2 pixels; 5 degrees of view move them 10 or more.
    void expectDrawnAs(const Image& image, const Drawn& expected);

    Image settled();                            // the picture once two captures a quarter second apart agree
    bool settlesTo(Image* image, int attempts); // settled within that many quarter seconds; the last seen if not
    Image settledAtWidth(int width);            // the settled picture once the window is that wide (5 s at most)
    bool changesFrom(const Image& before);      // waits up to 5 s for the picture to differ
    Image stopFrames();                         // E, and the last continuous frame
    void quitWith(const char* key);             // the key, then exit status 0

    Image frameAfterActs(const Image& before, const Acts& acts); // the frame the acts ask for

    // The views velmo shows at the start, in the event mode, and after each input in turn (each
    // one asking for a frame).
    std::vector<Image> viewsAfter(const std::vector<Acts>& inputs);

    Child velmo;
};

// A scenario of velmo's on every target.
class VelmoEndToEnd : public VelmoWindowTest, public ::testing::WithParamInterface<Target> {
  protected:
    VelmoEndToEnd() : VelmoWindowTest(GetParam()) {}
};

#endif
