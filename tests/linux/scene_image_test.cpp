// The real scene through Mesa on a private X server, against the reference image in tests/data.
// To make the reference again: build/tests/scene_snapshot tests/data/gears_frame10.png
// (on any X display), look at it, and commit it.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include "support/image.h"
#include "support/process.h"
#include "support/skip.h"
#include "tests/support/velmo_window.h"

namespace {

TEST(SceneImage, TenthFrameMatchesTheReference) {
    START_PRIVATE_X_SERVER();
    const std::string out = makeTemporaryFile("velmo-frame10", ".png");
    ASSERT_FALSE(out.empty());
    Child snapshot;
    ASSERT_TRUE(spawnChild(&snapshot, {SCENE_SNAPSHOT_PATH, out, "--frame", "10"}));
    const int status = waitChild(&snapshot, 30000);
    Image drawn, reference;
    const bool read = readPng(out, &drawn);
    remove(out.c_str());
    ASSERT_EQ(status, 0) << snapshot.err;
    ASSERT_TRUE(read);
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    expectSameFrame(drawn, reference);
}

} // namespace
