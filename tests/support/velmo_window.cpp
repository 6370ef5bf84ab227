/*
 * Starts velmo, finds its window and judges its pictures by polling captures rather than trusting
 * fixed delays. start fills in the window and origin, and the waiting methods then compare
 * pictures from the virtual capture, so a derived fixture can change where they come from.
 * Comparisons for change or rest need the continuous frames stopped first, which is why viewsAfter
 * calls start, stopFrames, the inputs and quitWith in that order.
 */
#include "velmo_window.h"

#include <stdio.h>
#include <unistd.h>

namespace {

const char* const kVelmoTitle = "^Velmo 1 - Continous loop keyboard and mouse$";

bool showsGears(const Image& frame) { return centroidOf(frame, 0).pixels >= 2000; }

Target x11TargetWaiting(int waitMs) {
    Target x11 = x11Target("", "");
    x11.waitMs = waitMs;
    return x11;
}

} // namespace

void expectSameFrame(const Image& drawn, const Image& reference) {
    ASSERT_EQ(drawn.width, 640);
    ASSERT_EQ(drawn.height, 480);
    // Of 640 x 480 = 307200 pixels, at most 614 may differ beyond the tolerance of 8. The size
    // assertions come first and, on failure, return only from this function, not from the calling
    // test.
    EXPECT_LT(differingShare(drawn, reference, 8), 0.002);
    for (int channel = 0; channel < 3; channel++) {
        Centroid a = centroidOf(drawn, channel), b = centroidOf(reference, channel);
        EXPECT_GT(a.pixels, 5000) << "gear " << channel + 1 << " is drawn in its colour";
        EXPECT_NEAR(a.x, b.x, 0.5);
        EXPECT_NEAR(a.y, b.y, 0.5);
    }
}

Drawn expectedView(const char* snapshotPath, double rotX, double rotY, double rotZ) {
    const std::string out = makeTemporaryFile("velmo-expected", ".png");
    Child snapshot;
    Drawn drawn;
    Image image;
    // Each step runs only if the one before it succeeded. Any failure leaves drawn at its defaults
    // and reports nothing here, and the temporary file is removed either way.
    if (!out.empty() &&
        spawnChild(&snapshot, {snapshotPath, out, "--frame", "1", "--rot-x", std::to_string(rotX), "--rot-y",
                               std::to_string(rotY), "--rot-z", std::to_string(rotZ)}) &&
        waitChild(&snapshot, 15000) == 0 && readPng(out, &image)) {
        for (int channel = 0; channel < 3; channel++) {
            drawn.gears[channel] = centroidOf(image, channel);
        }
    }
    remove(out.c_str());
    return drawn;
}

VelmoWindowTest::VelmoWindowTest(int waitMs) : TargetTest(x11TargetWaiting(waitMs)) {}

void VelmoWindowTest::TearDown() {
    if (velmo.pid > 0) {
        waitChild(&velmo, 1);
    }
    TargetTest::TearDown();
}

void VelmoWindowTest::spawn(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    target().display.parkPointer();
    ASSERT_TRUE(spawnChild(&velmo, target().command(target().velmoPath, args), environmentWith(env)));
}

void VelmoWindowTest::start(const std::vector<std::string>& args) {
    spawn(args);
    if (HasFatalFailure()) {
        return;
    }
    window = target().display.windowOf(kVelmoTitle, waitMs);
    ASSERT_FALSE(window.empty()) << "no window; velmo is " << childState(&velmo, 1000);
    // The window may show nothing, or not be ready to capture, before its first frame.
    const long long deadline = nowMs() + waitMs;
    Image frame;
    bool ended = false;
    for (;;) {
        pump(&velmo, 0);
        ended = velmo.outFd < 0 && velmo.errFd < 0;
        Image shown;
        if (target().display.capture(window, &shown)) {
            frame = target().display.frameIn(shown, &origin);
        }
        // Tested after a capture, so even a late window gets one look. frame holds the last one
        // cut out, which lets the assertions below tell an early exit from a missing or wrongly
        // sized frame.
        if ((frame.width == 640 && showsGears(frame)) || ended || nowMs() >= deadline) {
            break;
        }
        usleep(100 * 1000);
    }
    ASSERT_FALSE(ended) << "velmo ended at start: " << velmo.err;
    ASSERT_EQ(frame.width, 640) << "no 640 x 480 frame of velmo's; velmo said: " << velmo.err;
    ASSERT_EQ(frame.height, 480);
    usleep(target().settleMs * 1000);
}

Image VelmoWindowTest::capture() {
    Image image;
    EXPECT_TRUE(target().display.capture(window, &image));
    // A local position, so that capturing never alters the origin start recorded.
    Origin at;
    return target().display.frameIn(image, &at);
}

void VelmoWindowTest::expectDrawnAs(const Image& image, const Drawn& expected) {
    for (int channel = 0; channel < 3; channel++) {
        Centroid seen = centroidOf(image, channel);
        SCOPED_TRACE(testing::Message() << "gear " << channel + 1);
        EXPECT_GT(seen.pixels, 2000);
        // The limit of 3 pixels must stay above the 2 or so that the gears' own turning causes and
        // below the 10 that 5 degrees of view cause.
        EXPECT_NEAR(seen.x, expected.gears[channel].x, 3.0);
        EXPECT_NEAR(seen.y, expected.gears[channel].y, 3.0);
    }
}

// Compares each capture with the one just before it, and a single differing pixel means another
// round. With 20 attempts that is up to 21 captures and 5 seconds of pauses. The image is filled
// in on failure too.
bool VelmoWindowTest::settlesTo(Image* image, int attempts) {
    Image last = capture();
    for (int attempt = 0; attempt < attempts; attempt++) {
        usleep(250 * 1000);
        Image next = capture();
        if (differingShare(last, next, 0) == 0.0) {
            *image = next;
            return true;
        }
        last = next;
    }
    *image = last;
    return false;
}

Image VelmoWindowTest::settled() {
    Image image;
    if (!settlesTo(&image, 40)) {
        ADD_FAILURE() << "the picture never settled";
    }
    return image;
}

Image VelmoWindowTest::settledAtWidth(int width) {
    Image image;
    // Each round costs the 200 ms pause plus at least 250 ms in settled. If the width never comes,
    // the last picture is returned without a failure, so the caller has to check it.
    for (int attempt = 0; attempt < 25 && image.width != width; attempt++) {
        usleep(200 * 1000);
        image = settled();
    }
    return image;
}

// One differing pixel is enough, so before must show a picture at rest: gears still turning would
// count as a change.
bool VelmoWindowTest::changesFrom(const Image& before) {
    for (int attempt = 0; attempt < 25; attempt++) {
        usleep(200 * 1000);
        if (differingShare(before, capture(), 0) > 0.0) {
            return true;
        }
    }
    return false;
}

Image VelmoWindowTest::stopFrames() {
    // A compositor may give a new window the keyboard a while after its first frames, and a key
    // sent before then reaches no one; E again is harmless.
    Image image;
    for (int attempt = 0; attempt < 3; attempt++) {
        input(key("e"));
        // Turning gears make successive captures differ, so two equal ones show that E took
        // effect. Three tries of 20 quarter seconds allow about 15 seconds.
        if (settlesTo(&image, 20)) {
            return image;
        }
    }
    ADD_FAILURE() << "the picture never settled after E, three times";
    return image;
}

void VelmoWindowTest::quitWith(const char* name) {
    input(key(name));
    EXPECT_EQ(waitChild(&velmo, waitMs), 0);
}

Image VelmoWindowTest::frameAfterActs(const Image& before, const Acts& acts) {
    act(acts);
    // Without this wait, settled could return the old picture before velmo has drawn the new one.
    EXPECT_TRUE(changesFrom(before)) << "no frame after: " << testing::PrintToString(acts);
    return settled();
}

std::vector<Image> VelmoWindowTest::viewsAfter(const std::vector<Acts>& inputs) {
    std::vector<Image> views;
    start();
    // A failed start gives an empty vector; otherwise there is one view more than there are
    // inputs.
    if (HasFatalFailure()) {
        return views;
    }
    views.push_back(stopFrames());
    for (const Acts& acts : inputs) {
        views.push_back(frameAfterActs(views.back(), acts));
    }
    quitWith("Escape");
    return views;
}
