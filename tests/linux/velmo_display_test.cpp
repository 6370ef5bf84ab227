// The real program on a private X server: what only the Linux build shows (the command line, the
// statistics line and the screenshot). The scenarios every target runs are in end_to_end_test.cpp.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "support/image.h"
#include "support/process.h"
#include "support/target.h"
#include "tests/support/velmo_window.h"

namespace {

const int kWait = 10000;
const char* const kTitle = "^Velmo 1 - Continous loop keyboard and mouse$";

// On the X11 target: each test has an X server of its own.
class VelmoTest : public VelmoWindowTest {
  protected:
    VelmoTest() : VelmoWindowTest(x11Target(VELMO_PATH, "")) {}

    // The test's temporary folder goes with it, failed or not.
    void TearDown() override {
        VelmoWindowTest::TearDown();
        if (!folder.empty()) {
            EXPECT_EQ(system(("rm -rf '" + folder + "'").c_str()), 0);
        }
    }

    std::string folder;
};

TEST_F(VelmoTest, EveryCommandLineEndsOrRunsAsItShould) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool endsByItself; // false: runs until quit
    };
    const Case cases[] = {
        {"no argument", {}, false},
        {"5", {"5"}, true},
        {"0", {"0"}, false},
        {"-3", {"-3"}, false},
        {"abc", {"abc"}, false},
        {"12abc", {"12abc"}, true},
        {"two arguments", {"7", "9"}, true},
        {"a count after an option", {"--stats", "4"}, true},
        {"an empty argument", {""}, false},
        {"99999999999", {"99999999999"}, false},
        {"-99999999999", {"-99999999999"}, false},
        {"100000 digits", {std::string(100000, '9')}, false},
        {"100000 letters", {std::string(100000, 'x')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velmo = Child();
        std::vector<std::string> argv = c.args;
        argv.insert(argv.begin(), VELMO_PATH);
        ASSERT_TRUE(spawnChild(&velmo, argv));
        if (c.endsByItself) {
            EXPECT_EQ(waitChild(&velmo, kWait), 0);
        } else {
            window = waitForWindow(kTitle, kWait);
            usleep(500 * 1000);
            pump(&velmo, 0);
            EXPECT_EQ(kill(velmo.pid, 0), 0) << "still running";
            quitWith("Escape");
        }
        EXPECT_EQ(velmo.err, "");
    }
}

TEST_F(VelmoTest, StatsEndWithOneLineOfFramesSecondsRateAndRenderer) {
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--stats", "20"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    const std::regex line("Drew 20 frames in [0-9]+\\.[0-9]{3} s: [0-9]+\\.[0-9] frames per second, "
                          "OpenGL [^\n]+ on [^\n]+\n");
    EXPECT_TRUE(std::regex_match(velmo.out, line)) << velmo.out;
    EXPECT_NE(velmo.out.find("llvmpipe"), std::string::npos) << "the renderer is named";
    EXPECT_EQ(velmo.err, "");
}

// The saved picture is the last frame: the scene's own snapshot of that frame, and not the one
// before it (the gears turn two degrees a frame).
TEST_F(VelmoTest, ScreenshotSavesTheLastDrawnFrame) {
    folder = makeTemporaryFolder("velmo-shot");
    ASSERT_FALSE(folder.empty());
    const std::string dir = folder;
    const std::string shot = dir + "/shot.png";
    Image last;
    Image before;
    for (int frame : {3, 2}) {
        Child snapshot;
        std::string out = dir + "/frame" + std::to_string(frame) + ".png";
        ASSERT_TRUE(spawnChild(&snapshot, {SCENE_SNAPSHOT_PATH, out, "--frame", std::to_string(frame)}));
        ASSERT_EQ(waitChild(&snapshot, kWait), 0);
        ASSERT_TRUE(readPng(out, frame == 3 ? &last : &before));
    }
    for (const char* frames : {"3", "1"}) {
        SCOPED_TRACE(frames);
        velmo = Child();
        remove(shot.c_str());
        ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, frames, "--screenshot", shot}));
        EXPECT_EQ(waitChild(&velmo, kWait), 0);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, "");
        Image saved;
        ASSERT_TRUE(readPng(shot, &saved));
        EXPECT_EQ(saved.width, 640);
        EXPECT_EQ(saved.height, 480);
        if (std::string(frames) == "3") {
            EXPECT_LT(differingShare(saved, last, 2), 0.001);
            EXPECT_GT(differingShare(saved, before, 2), 0.01);
        } else {
            EXPECT_GT(centroidOf(saved, 0).pixels, 2000) << "the first frame shows the red gear";
        }
    }
    // Ended by a key, the run still saves the frame it drew last.
    velmo = Child();
    remove(shot.c_str());
    ASSERT_NO_FATAL_FAILURE(start({"--screenshot", shot}));
    quitWith("Escape");
    Image saved;
    ASSERT_TRUE(readPng(shot, &saved));
    EXPECT_GT(centroidOf(saved, 0).pixels, 2000);

    // Quit before its count's last frame, a run saves the frame it showed last.
    velmo = Child();
    remove(shot.c_str());
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "1000000000", "--screenshot", shot}));
    window = waitForWindow(kTitle, kWait);
    xdotool("key Escape");
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.err, "");
    ASSERT_TRUE(readPng(shot, &saved));
    EXPECT_GT(centroidOf(saved, 0).pixels, 2000);

    // A folder missing at the start is refused then (see the options tests); one removed during
    // the run fails the write, with the system's reason.
    velmo = Child();
    const std::string gone = dir + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    ASSERT_NO_FATAL_FAILURE(start({"--screenshot", gone + "/shot.png"}));
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    xdotool("key Escape");
    EXPECT_EQ(waitChild(&velmo, kWait), 1);
    EXPECT_EQ(velmo.err, "velmo: cannot write " + gone + "/shot.png: No such file or directory\n");
}

// Help, the version and a wrong command line answer at once: without a display, opening a
// window would end with status 1 and zyr's message instead.
TEST(VelmoRun, HelpVersionAndUsageErrorsOpenNoWindow) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* outStart; // what standard output starts with
        std::string err;
    };
    const std::string tryHelp = "Try 'velmo --help'.\n";
    const Case cases[] = {
        {{"--help"}, 0, "Usage: velmo [OPTION]... [FRAMES]\n", ""},
        {{"-h"}, 0, "Usage: velmo [OPTION]... [FRAMES]\n", ""},
        {{"5", "--help"}, 0, "Usage: velmo", ""},
        {{"--version"}, 0, "velmo 1.", ""},
        {{"--bogus"}, 2, "", "velmo: unknown option '--bogus'\n" + tryHelp},
        {{"-x", "5"}, 2, "", "velmo: unknown option '-x'\n" + tryHelp},
        {{"5", "--screenshot"}, 2, "", "velmo: option '--screenshot' needs a file name\n" + tryHelp},
        {{"-3"}, 1, "", "zyr: cannot start GLFW: X11: The DISPLAY environment variable is missing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        Child velmo;
        std::vector<std::string> argv = c.args;
        argv.insert(argv.begin(), VELMO_PATH);
        ASSERT_TRUE(spawnChild(&velmo, argv, {"DISPLAY", "WAYLAND_DISPLAY"}));
        EXPECT_EQ(waitChild(&velmo, kWait), c.status);
        EXPECT_EQ(velmo.out.rfind(c.outStart, 0), 0u) << velmo.out;
        EXPECT_EQ(velmo.err, c.err);
    }
}

TEST(VelmoRun, WithoutADisplayStatusOneAndOneLine) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH}, {"DISPLAY", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 1);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err, "zyr: cannot start GLFW: X11: The DISPLAY environment variable is missing\n");
}

} // namespace
