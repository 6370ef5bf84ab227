// What only the web target shows, beside the scenarios of every target (end_to_end_test.cpp):
// the page keeps the program's last frame once it has ended, so the tenth frame can be read from
// a page that drew ten.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

#include "support/image.h"
#include "tests/support/targets.h"
#include "tests/support/velmo_window.h"

namespace {

class WebPage : public VelmoWindowTest {
  protected:
    WebPage() : VelmoWindowTest(webTarget(TARGET_VELMO_PATH, TARGET_PROBE_PATH)) {}
};

// The same scene through the browser's WebGL (SwiftShader) against the reference of the Linux
// build's image test, with its tolerance.
TEST_F(WebPage, TheTenthFrameIsTheDesktopsReferenceFrame) {
    const std::string last = makeTemporaryFile("velmo-web-frame10", ".png");
    ASSERT_FALSE(last.empty());
    spawn({"10"}, {"VELMO_PAGE_DRIVER_LAST_FRAME=" + last});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(waitChild(&velmo, waitMs), 0) << velmo.err;
    Image drawn, reference;
    const bool read = readPng(last, &drawn);
    remove(last.c_str());
    ASSERT_TRUE(read) << "no last frame; the driver said: " << velmo.err;
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    expectSameFrame(drawn, reference);
}

} // namespace
