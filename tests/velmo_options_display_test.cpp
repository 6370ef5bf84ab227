// velmo's command line and screenshot end to end: what is refused before a window opens, the
// picture a run ended by the user saves, and a failed write that leaves the old picture whole.
#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

#include "support/image.h"
#include "support/process.h"
#include "support/velmo_window.h"
#include "support/x11_acts.h"

namespace {

const int kWait = 10000;
const char* const kTitle = "^Velmo 1 - Continous loop keyboard and mouse$";
const std::string kNoDisplay = "zyr: cannot start GLFW: X11: The DISPLAY environment variable is missing\n";

// A folder of the test's own under TMPDIR, removed at the end.
struct TempFolder {
    std::string path;
    TempFolder() {
        const char* base = getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/velmo-options-XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr) {
            path = pattern;
        }
    }
    ~TempFolder() {
        if (!path.empty()) {
            runShell("rm -rf '" + path + "'");
        }
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

std::string fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    DIR* dir = opendir(folder.c_str());
    for (dirent* entry = dir != nullptr ? readdir(dir) : nullptr; entry != nullptr; entry = readdir(dir)) {
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") {
            names.insert(entry->d_name);
        }
    }
    if (dir != nullptr) {
        closedir(dir);
    }
    return names;
}

Child runWithoutDisplay(const char* program, std::vector<std::string> args) {
    Child velmo;
    args.insert(args.begin(), program);
    EXPECT_TRUE(spawnChild(&velmo, args, {"DISPLAY", "WAYLAND_DISPLAY"}));
    waitChild(&velmo, kWait);
    return velmo;
}

// Without a display, a run that got as far as opening its window would end with status 1 and zyr's
// line: status 2 and velmo's own line show the refusal came first.
TEST(VelmoScreenshotTarget, WhatIsNotARegularFileIsRefusedBeforeAnyWindowOpensAndLeftAsItWas) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    bool haveDevice = mknod((folder / "full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("/proc/self/fd/1", (folder / "stdout").c_str()), 0);
    ASSERT_EQ(symlink("missing.png", (folder / "dangling").c_str()), 0);
    struct Case {
        std::string name;
        const char* refusal;
        mode_t type; // what the path still is afterwards (the link's own type for links)
    };
    const Case cases[] = {
        {"fifo", "it is a FIFO, not a regular file", S_IFIFO},
        {"full", "it is a character device, not a regular file", S_IFCHR},
        {"folder", "it is a directory, not a regular file", S_IFDIR},
        {"stdout", "it is a FIFO, not a regular file", S_IFLNK}, // the child's standard output is a pipe
        {"dangling", "it is a symbolic link to nothing", S_IFLNK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "full" && !haveDevice) {
            printf("not run: mknod is not permitted here (%s)\n", strerror(errno));
            continue;
        }
        const std::string path = folder / c.name;
        Child velmo = runWithoutDisplay(VELMO_PATH, {"--screenshot", path, "3"});
        EXPECT_EQ(velmo.status, 2);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, "velmo: cannot save the screenshot as " + path + ": " + c.refusal + "\n");
        struct stat after;
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.type);
    }
    std::set<std::string> left = {"fifo", "folder", "stdout", "dangling"};
    if (haveDevice) {
        left.insert("full");
    }
    EXPECT_EQ(namesIn(folder.path), left) << "nothing written beside them";
}

// No window, so no picture: zyr's one line says why, and nothing is written or removed.
TEST(VelmoScreenshotTarget, WithoutADisplayOnlyTheReasonNoWindowOpenedIsPrinted) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::string old = folder / "old.png";
    ASSERT_EQ(runShell("cp '" REFERENCE_DIR "/gears_frame10.png' '" + old + "' && echo done"), "done\n");
    const std::string before = fileBytes(old);
    for (const std::string& path : {folder / "new.png", old}) {
        SCOPED_TRACE(path);
        Child velmo = runWithoutDisplay(VELMO_PATH, {"--screenshot", path, "3"});
        EXPECT_EQ(velmo.status, 1);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, kNoDisplay);
    }
    EXPECT_EQ(fileBytes(old), before);
    EXPECT_EQ(namesIn(folder.path), std::set<std::string>({"old.png"}));
}

TEST(VelmoWithoutPng, LeavesScreenshotOutOfItsHelpAndRefusesItAtOnce) {
    Child help = runWithoutDisplay(VELMO_WITHOUT_PNG_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: velmo", 0), 0u) << help.out;
    EXPECT_EQ(help.out.find("screenshot"), std::string::npos) << help.out;
    for (const char* option : {"--screenshot", "--screenshot=x.png"}) {
        SCOPED_TRACE(option);
        std::vector<std::string> args = {option, "3"};
        if (std::string(option) == "--screenshot") {
            args.insert(args.begin() + 1, "x.png");
        }
        Child velmo = runWithoutDisplay(VELMO_WITHOUT_PNG_PATH, args);
        EXPECT_EQ(velmo.status, 2);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, "velmo: this build cannot save screenshots (it has no PNG support)\n");
    }
}

// Each test has an X server of its own.
class VelmoOptionsTest : public VelmoWindowTest {
  protected:
    VelmoOptionsTest() : VelmoWindowTest(kWait) {}

    void SetUp() override {
        ASSERT_TRUE(startPrivateXServer());
        ASSERT_FALSE(folder.path.empty());
    }

    void start(std::vector<std::string> args) {
        args.insert(args.begin(), VELMO_PATH);
        ASSERT_TRUE(spawnChild(&velmo, args));
        window = waitForWindow(kTitle, waitMs);
        ASSERT_FALSE(window.empty());
        usleep(200 * 1000);
    }

    TempFolder folder;
};

// The picture is the frame on the screen when the run ends, read once at the end, though X
// turned the view in between: in the event mode no frame shows that yet.
TEST_F(VelmoOptionsTest, ARunEndedByAKeyOrTheCloseButtonSavesTheFrameShown) {
    for (const char* end : {"Escape", "the close button"}) {
        SCOPED_TRACE(end);
        velmo = Child();
        const std::string shot = folder / "shot.png";
        remove(shot.c_str());
        start({"--screenshot", shot});
        Image shown = stopFrames();
        xdotool("key x");
        usleep(300 * 1000);
        EXPECT_EQ(differingShare(capture(), shown, 0), 0.0) << "X alone draws no frame in the event mode";
        if (std::string(end) == "Escape") {
            quitWith("Escape");
        } else {
            ASSERT_TRUE(sendCloseRequest(std::stoul(window)));
            EXPECT_EQ(waitChild(&velmo, kWait), 0);
        }
        EXPECT_EQ(velmo.err, "");
        Image saved;
        ASSERT_TRUE(readPng(shot, &saved));
        ASSERT_EQ(saved.width, shown.width);
        ASSERT_EQ(saved.height, shown.height);
        EXPECT_LT(differingShare(saved, shown, 2), 0.001);
        EXPECT_GT(centroidOf(saved, 0).pixels, 2000) << "the gears are in it";
    }
}

// "--" ends the options, and --screenshot=FILE is the same option: the count's last frame is saved.
TEST_F(VelmoOptionsTest, TheCountAfterTwoDashesEndsTheRunAndTheJoinedFormSavesItsLastFrame) {
    const std::string reference = folder / "frame3.png";
    Child snapshot;
    ASSERT_TRUE(spawnChild(&snapshot, {SCENE_SNAPSHOT_PATH, reference, "--frame", "3"}));
    ASSERT_EQ(waitChild(&snapshot, kWait), 0);
    Image last;
    ASSERT_TRUE(readPng(reference, &last));
    const std::string shot = folder / "shot.png";
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--screenshot=" + shot, "--", "3"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err, "");
    Image saved;
    ASSERT_TRUE(readPng(shot, &saved));
    EXPECT_LT(differingShare(saved, last, 2), 0.001);
}

// A write that fails part way (here past a file-size limit, as on a full disk) loses nothing: the
// old picture stays byte for byte, the new file is removed, and the system's reason is given. The
// limit is set in the child, with the signal it raises ignored or left as it is.
TEST_F(VelmoOptionsTest, AFailedWriteLeavesTheOldPictureByteForByte) {
    const std::string old = folder / "old.png";
    ASSERT_EQ(runShell("cp '" REFERENCE_DIR "/gears_frame10.png' '" + old + "' && echo done"), "done\n");
    const std::string before = fileBytes(old);
    ASSERT_GT(before.size(), 4096u);
    for (const char* signal : {"trap '' XFSZ; ", ""}) {
        SCOPED_TRACE(signal[0] != '\0' ? "SIGXFSZ ignored" : "SIGXFSZ as it is");
        velmo = Child();
        // 4 blocks of 512 bytes: less than any picture of the gears.
        const std::string command =
            std::string(signal) + "ulimit -f 4; exec '" VELMO_PATH "' --screenshot '" + old + "' 3";
        ASSERT_TRUE(spawnChild(&velmo, {"/bin/sh", "-c", command}, {"MESA_SHADER_CACHE_DISABLE=true"}));
        EXPECT_EQ(waitChild(&velmo, kWait), 1);
        EXPECT_EQ(velmo.err, "velmo: cannot write " + old + ": File too large\n");
        EXPECT_EQ(fileBytes(old), before);
        EXPECT_EQ(namesIn(folder.path), std::set<std::string>({"old.png"})) << "the new file is removed";
    }
}

} // namespace
