// What weston shows of velmo's frame against what velmo reads back from its own buffer: the same
// pixels, to the level. A buffer format with other than 8 bits a channel is converted by the
// compositor, and the picture on the output is then a level off in a quarter of its pixels. On an
// output of scale 2 the buffer is twice as wide and high and weston shows it unmagnified: a
// buffer of window units, magnified, would be blurred and found nowhere.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/image.h"
#include "support/process.h"
#include "tests/support/velmo_window.h"
#include "support/weston.h"

namespace {

const int kWait = 10000;

const unsigned char* pixel(const Image& image, int x, int y) { return &image.rgb[(size_t)(y * image.width + x) * 3]; }

bool samePixel(const unsigned char* a, const unsigned char* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// velmo's frame on the output: its background is black, and no run of 32 black pixels is found
// elsewhere on weston's desktop.
bool showsAFrame(const Image& output) {
    for (int y = 0; y < output.height; y++) {
        int run = 0;
        for (int x = 0; x < output.width; x++) {
            const unsigned char* p = pixel(output, x, y);
            run = p[0] == 0 && p[1] == 0 && p[2] == 0 ? run + 1 : 0;
            if (run >= 32) {
                return true;
            }
        }
    }
    return false;
}

// Where part sits in whole, judged by every 7th row and 11th column of part's lit pixels, which
// must match exactly: so a frame a level off in places is not found at all.
bool locate(const Image& part, const Image& whole, int* atX, int* atY) {
    for (int oy = 0; oy + part.height <= whole.height; oy++) {
        for (int ox = 0; ox + part.width <= whole.width; ox++) {
            bool matches = true;
            for (int y = 0; y < part.height && matches; y += 7) {
                for (int x = 0; x < part.width && matches; x += 11) {
                    const unsigned char* p = pixel(part, x, y);
                    if (p[0] + p[1] + p[2] > 60) {
                        matches = samePixel(p, pixel(whole, ox + x, oy + y));
                    }
                }
            }
            if (matches) {
                *atX = ox;
                *atY = oy;
                return true;
            }
        }
    }
    return false;
}

Image crop(const Image& image, int atX, int atY, int width, int height) {
    Image part;
    part.width = width;
    part.height = height;
    for (int y = atY; y < atY + height; y++) {
        const unsigned char* row = pixel(image, atX, y);
        part.rgb.insert(part.rgb.end(), row, row + (size_t)width * 3);
    }
    return part;
}

// How many surface commits velmo's WAYLAND_DEBUG lines show so far, and whether its keyboard got
// the press of E (evdev code 18).
size_t commitsIn(const std::string& log) {
    static const std::regex commit("wl_surface@[0-9]+\\.commit\\(\\)");
    return (size_t)std::distance(std::sregex_iterator(log.begin(), log.end(), commit), std::sregex_iterator());
}

bool hasPressOfE(const std::string& log) {
    static const std::regex press("wl_keyboard@[0-9]+\\.key\\([0-9]+, [0-9]+, 18, 1\\)");
    return std::regex_search(log, press);
}

// Everything the child writes for the next ms milliseconds.
void readFor(Child* child, int ms) {
    long long end = nowMs() + ms;
    for (long long now = nowMs(); now < end && (child->outFd >= 0 || child->errFd >= 0); now = nowMs()) {
        pump(child, (int)(end - now));
    }
}

class WaylandColourTest : public VelmoWindowTest {
  protected:
    WaylandColourTest() : VelmoWindowTest(kWait) {}

    void SetUp() override {
        if (!westonInstalled()) {
            GTEST_SKIP() << "weston is not installed: the Wayland tests run velmo on Debian's weston";
        }
    }

    void TearDown() override {
        VelmoWindowTest::TearDown();
        stopWeston(&weston);
    }

    // A weston of one output of this scale, in place of the one before.
    void startWestonAt(int scale) {
        stopWeston(&weston);
        std::string why;
        ASSERT_TRUE(startScaledWeston(&weston, {scale}, &why)) << why;
        window = weston.window;
    }

    // E, until velmo's keyboard has it, and then until velmo commits no more frames: a settled
    // picture alone can be the turning gears seen a whole number of teeth apart.
    bool framesStopped() {
        for (int attempt = 0; attempt < 5 && !hasPressOfE(velmo.err); attempt++) {
            xdotool("key e");
            readFor(&velmo, 1000);
        }
        if (!hasPressOfE(velmo.err)) {
            return false;
        }
        long long deadline = nowMs() + kWait;
        size_t commits = commitsIn(velmo.err);
        do {
            readFor(&velmo, 500);
            size_t now = commitsIn(velmo.err);
            if (now == commits) {
                return true;
            }
            commits = now;
        } while (nowMs() < deadline);
        return false;
    }

    // velmo's saved frame is width x height, and weston shows exactly its pixels.
    void expectShownAsSaved(int width, int height);

    Weston weston;
};

TEST_F(WaylandColourTest, TheOutputShowsTheFrameVelmoReadsBack) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(startWestonAt(scale));
        ASSERT_NO_FATAL_FAILURE(expectShownAsSaved(640 * scale, 480 * scale));
    }
}

void WaylandColourTest::expectShownAsSaved(int width, int height) {
    const std::string shot = makeTemporaryFile("velmo-wayland-colour", ".png");
    ASSERT_FALSE(shot.empty());
    westonPointerTo(weston, kWestonWidth / 2, 16); // on the panel, off velmo's frame
    std::vector<std::string> env = westonClientEnvironment(weston);
    env.push_back("WAYLAND_DEBUG=1"); // every request on stderr: the commits show when the frames stop
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--screenshot", shot}, env));
    long long deadline = nowMs() + kWait;
    Image output;
    while (!(captureWindow(weston.window, &output) && showsAFrame(output)) && nowMs() < deadline) {
        pump(&velmo, 100);
    }
    ASSERT_TRUE(showsAFrame(output)) << "no frame of velmo's on weston's output";
    // With the frames stopped, the frame on the output is the one velmo saves at its end.
    ASSERT_TRUE(framesStopped()) << "E did not stop velmo's frames";
    Image shown = settled();
    quitWith("q");
    Image saved;
    ASSERT_TRUE(readPng(shot, &saved));
    remove(shot.c_str());
    ASSERT_EQ(saved.width, width);
    ASSERT_EQ(saved.height, height);
    int atX = 0;
    int atY = 0;
    ASSERT_TRUE(locate(saved, shown, &atX, &atY))
        << "velmo's saved frame is nowhere on weston's output with the same colours";
    Image onOutput = crop(shown, atX, atY, saved.width, saved.height);
    for (int y = 0; y < saved.height; y++) {
        for (int x = 0; x < saved.width; x++) {
            const unsigned char* a = pixel(onOutput, x, y);
            const unsigned char* b = pixel(saved, x, y);
            ASSERT_TRUE(samePixel(a, b)) << "at (" << x << ", " << y << ") of the frame, placed at (" << atX << ", "
                                         << atY << "): weston shows " << (int)a[0] << " " << (int)a[1] << " "
                                         << (int)a[2] << ", velmo saved " << (int)b[0] << " " << (int)b[1] << " "
                                         << (int)b[2];
        }
    }
}

} // namespace
