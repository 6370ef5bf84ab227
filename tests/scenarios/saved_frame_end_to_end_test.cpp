// The scenarios of the targets whose velmo saves files (--screenshot): the X11, Wine and Wayland
// targets build this file beside end_to_end_test.cpp, whose instantiation runs them. velmo in the
// browser saves none and refuses the option at once (tests/web/velmo_web_test.mjs checks that).
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "support/image.h"
#include "tests/support/velmo_window.h"

namespace {

// The last frame, saved in full screen, has the screen's size.
TEST_P(VelmoEndToEnd, TheLastFrameSavedInFullScreenHasTheScreensSize) {
    const int width = target().display.screenWidth, height = target().display.screenHeight;
    const std::string shot = makeTemporaryFile("velmo-full", ".png");
    remove(shot.c_str()); // velmo makes it
    ASSERT_NO_FATAL_FAILURE(start({"--screenshot", shot}));
    stopFrames(); // a picture settles in the event mode; the new size draws a frame there
    input(key("f"));
    Image full = settledAtWidth(width);
    EXPECT_EQ(full.width, width);
    quitWith("Escape");
    Image saved;
    ASSERT_TRUE(readPng(shot, &saved));
    EXPECT_EQ(saved.width, width);
    EXPECT_EQ(saved.height, height);
    remove(shot.c_str());
}

} // namespace
