// velmo's command line and screenshot end to end: what is refused before a window opens, the
// picture a run ended by the user saves, and a failed write that leaves the old picture whole.
#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "support/image.h"
#include "support/process.h"
#include "tests/support/velmo_window.h"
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

// The kernel's own folders let root pass every permission check, yet take no new file: the check
// makes the file the write would make, so the refusal comes before the run, as for any user.
TEST(VelmoScreenshotTarget, AFolderThatTakesNoNewFileIsRefusedBeforeAnyWindowOpens) {
    for (const std::string folder : {"/sys", "/proc"}) {
        SCOPED_TRACE(folder);
        Child velmo = runWithoutDisplay(VELMO_PATH, {"--screenshot", folder + "/x.png", "3"});
        EXPECT_EQ(velmo.status, 2);
        EXPECT_EQ(velmo.out, "");
        const std::string line = "velmo: cannot save the screenshot as " + folder +
                                 "/x.png: no new file can be made in the folder " + folder;
        EXPECT_EQ(velmo.err.rfind(line + " (", 0), 0u) << velmo.err;
        EXPECT_EQ(velmo.err.find('\n'), velmo.err.size() - 1) << "one line";
    }
}

// A name's control characters are shown as the shell quotes them, not sent to the terminal, and
// a newline in the name does not end the line: the refusal stays one line.
TEST(VelmoScreenshotTarget, ANameWithControlCharactersIsShownQuotedOnOneLine) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {folder / "no\x1B[2Jdir/x.png", "velmo: cannot save the screenshot as '" + folder.path +
                                            "/no'$'\\033''[2Jdir/x.png': the folder '" + folder.path +
                                            "/no'$'\\033''[2Jdir' does not exist\n"},
        {folder / "a\nb", "velmo: cannot save the screenshot as '" + folder.path +
                              "/a'$'\\n''b': it is a directory, not a regular file\n"},
    };
    ASSERT_EQ(mkdir((folder / "a\nb").c_str(), 0700), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Child velmo = runWithoutDisplay(VELMO_PATH, {"--screenshot", c.path, "3"});
        EXPECT_EQ(velmo.status, 2);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, c.line);
    }
}

// zyr's line names the display it could not open with the name's control characters shown.
TEST(VelmoLines, ADisplayNameWithControlCharactersStaysOnZyrsOneLine) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "3"}, {"DISPLAY=no\x1B[2J\nscreen", "WAYLAND_DISPLAY"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 1);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err, "zyr: cannot start GLFW: X11: Failed to open display no$'\\033'[2J$'\\n'screen\n");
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

// No window, so no frames to count: --stats adds nothing to zyr's line, alone or with a screenshot.
TEST(VelmoStats, WithoutADisplayOnlyTheReasonNoWindowOpenedIsPrinted) {
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    const std::vector<std::vector<std::string>> commands = {{"--stats", "3"},
                                                            {"--stats", "--screenshot", folder / "new.png", "3"}};
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args.size());
        Child velmo = runWithoutDisplay(VELMO_PATH, args);
        EXPECT_EQ(velmo.status, 1);
        EXPECT_EQ(velmo.out, "");
        EXPECT_EQ(velmo.err, kNoDisplay);
    }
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
        ASSERT_NO_FATAL_FAILURE(start({"--screenshot", shot}));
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

// Root passes every permission check, so these run velmo as nobody, in folders made for that user.
// A refusal comes before the window opens; a target that passes is saved.
TEST_F(VelmoOptionsTest, AFolderOrFileTheUserMayNotReplaceIsRefusedBeforeAnyWindowOpens) {
    const std::string setpriv = runShell("command -v setpriv | tr -d '\\n'");
    if (geteuid() != 0 || setpriv.empty()) {
        GTEST_SKIP() << "needs root and setpriv to run velmo as another user";
    }
    char real[PATH_MAX];
    ASSERT_NE(realpath(folder.path.c_str(), real), nullptr);
    const std::string inside = real;
    const std::string nobody = setpriv + " --reuid=65534 --regid=65534 --clear-groups ";
    const std::string setUp = "cd '" + inside +
                              "' && chmod 755 . && mkdir rodir sticky own ownsticky && chmod 755 rodir && "
                              "touch rodir/a.png && chmod 666 rodir/a.png && "
                              "chmod 1777 sticky && touch sticky/other.png && chmod 666 sticky/other.png && "
                              "chown 65534:65534 own ownsticky && chmod 1777 ownsticky && "
                              "touch ownsticky/roots.png && chmod 666 ownsticky/roots.png && " +
                              nobody + "sh -c 'touch own/keep.png own/plain.png sticky/mine.png' && " +
                              "chmod 444 own/keep.png && ln -s '" + inside + "/rodir/a.png' own/torodir.png && " +
                              "ln -s ../own/plain.png rodir/toown.png && echo done";
    ASSERT_EQ(runShell(setUp), "done\n");
    if (runShell(nobody + "test -x '" + VELMO_PATH + "' -a -w '" + inside + "/own' && echo yes") != "yes\n") {
        GTEST_SKIP() << "nobody cannot run velmo or reach " << inside;
    }
    const std::string denied = "no new file can be made in the folder ";
    struct Case {
        std::string name;
        std::string refusal; // "" where the picture is saved
    };
    const Case cases[] = {
        {"rodir/a.png", denied + inside + "/rodir (Permission denied)"},
        {"rodir/new.png", denied + inside + "/rodir (Permission denied)"},
        {"nodir/x.png", "the folder " + inside + "/nodir does not exist"},
        {"sticky/other.png", "the folder " + inside + "/sticky is sticky and the file belongs to another user"},
        {"sticky/mine.png", ""},
        {"sticky/new.png", ""},
        {"ownsticky/roots.png", ""}, // the folder's owner may replace any file in it
        {"own/keep.png", "it is write-protected (Permission denied)"},
        {"own/plain.png", ""},
        {"own/new.png", ""},
        // The file a link leads to is replaced, so its folder counts, not the link's.
        {"own/torodir.png", denied + inside + "/rodir (Permission denied)"},
        {"rodir/toown.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = inside + "/" + c.name;
        velmo = Child();
        ASSERT_TRUE(spawnChild(
            &velmo,
            {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", VELMO_PATH, "--screenshot", path, "3"},
            {"WAYLAND_DISPLAY", "MESA_SHADER_CACHE_DISABLE=true"}));
        waitChild(&velmo, kWait);
        EXPECT_EQ(velmo.out, "");
        if (c.refusal.empty()) {
            EXPECT_EQ(velmo.status, 0);
            EXPECT_EQ(velmo.err, "");
            Image saved;
            EXPECT_TRUE(readPng(path, &saved)) << "the picture is saved";
        } else {
            EXPECT_EQ(velmo.status, 2);
            EXPECT_EQ(velmo.err, "velmo: cannot save the screenshot as " + path + ": " + c.refusal + "\n");
        }
    }
    EXPECT_EQ(namesIn(inside + "/own"), std::set<std::string>({"keep.png", "new.png", "plain.png", "torodir.png"}));
}

// The new file's name never grows with the target's: names up to the system's 255 bytes are saved,
// and nothing else is left in the folder; a longer one is refused at once.
TEST_F(VelmoOptionsTest, ATargetNameOfUpTo255BytesIsSavedAndALongerOneRefused) {
    for (size_t length : {249u, 250u, 255u}) {
        SCOPED_TRACE(length);
        velmo = Child();
        const std::string name = std::string(length - 4, 'p') + ".png";
        const std::string shot = folder / name;
        ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--screenshot", shot, "3"}));
        EXPECT_EQ(waitChild(&velmo, kWait), 0);
        EXPECT_EQ(velmo.err, "");
        Image saved;
        EXPECT_TRUE(readPng(shot, &saved));
        EXPECT_EQ(namesIn(folder.path), std::set<std::string>({name}));
        remove(shot.c_str());
    }
    // One byte more is a name the system cannot take: refused before the window opens.
    velmo = Child();
    const std::string tooLong = folder / (std::string(252, 'p') + ".png");
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--screenshot", tooLong, "3"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 2);
    EXPECT_EQ(velmo.err, "velmo: cannot save the screenshot as " + tooLong + ": File name too long\n");
    EXPECT_TRUE(namesIn(folder.path).empty());
}

// Replacing is a new file renamed over the name: another hard link to the old file keeps the old
// picture, and the two names are separate files afterwards.
TEST_F(VelmoOptionsTest, AHardLinkToTheTargetKeepsTheOldPicture) {
    const std::string first = folder / "h1.png";
    const std::string second = folder / "h2.png";
    ASSERT_EQ(runShell("cp '" REFERENCE_DIR "/gears_frame10.png' '" + first + "' && ln '" + first + "' '" + second +
                       "' && echo done"),
              "done\n");
    const std::string before = fileBytes(first);
    struct stat old;
    ASSERT_EQ(stat(second.c_str(), &old), 0);
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--screenshot", first, "7"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 0);
    EXPECT_EQ(velmo.err, "");
    EXPECT_EQ(fileBytes(second), before);
    EXPECT_NE(fileBytes(first), before);
    Image saved;
    EXPECT_TRUE(readPng(first, &saved));
    struct stat newFirst;
    struct stat newSecond;
    ASSERT_EQ(stat(first.c_str(), &newFirst), 0);
    ASSERT_EQ(stat(second.c_str(), &newSecond), 0);
    EXPECT_EQ(newSecond.st_ino, old.st_ino);
    EXPECT_NE(newFirst.st_ino, old.st_ino);
    EXPECT_EQ(newFirst.st_nlink, 1u);
    EXPECT_EQ(newSecond.st_nlink, 1u);
}

// The children of a process (strace's tracee), from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;) {
        children.push_back(child);
    }
    return children;
}

// strace holds each fsync for 1.5 s, so the signal comes while the new file is written. The
// handler removes it, and velmo then ends as the signal would have ended it; the old picture stays.
TEST_F(VelmoOptionsTest, ASignalDuringTheWriteRemovesTheNewFileAndEndsVelmoAsTheSignalWould) {
    const std::string missing = missingProgram({"strace"});
    if (!missing.empty()) {
        GTEST_SKIP() << "no " << missing;
    }
    const std::string strace = runShell("command -v strace | tr -d '\\n'");
    TempFolder traces;
    ASSERT_FALSE(traces.path.empty());
    const std::string old = folder / "old.png";
    ASSERT_EQ(runShell("cp '" REFERENCE_DIR "/gears_frame10.png' '" + old + "' && echo done"), "done\n");
    const std::string before = fileBytes(old);
    struct Case {
        int signal;
        const char* name;
    };
    const Case cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velmo = Child();
        const std::string trace = traces / c.name;
        ASSERT_TRUE(spawnChild(&velmo,
                               {strace, "-f", "--seccomp-bpf", "-qq", "-o", trace, "-e", "trace=fsync", "-e",
                                "inject=fsync:delay_enter=1500000", VELMO_PATH, "--screenshot", old, "3"},
                               {"MESA_SHADER_CACHE_DISABLE=true"}));
        // The new file appears once the last frame is read back.
        std::set<std::string> names;
        for (long long end = nowMs() + 3 * kWait; nowMs() < end; usleep(10 * 1000)) {
            names = namesIn(folder.path);
            if (names.size() > 1) {
                break;
            }
        }
        ASSERT_EQ(names.size(), 2u) << "the new file beside old.png";
        std::vector<pid_t> tracees = childrenOf(velmo.pid);
        ASSERT_EQ(tracees.size(), 1u);
        ASSERT_EQ(kill(tracees[0], c.signal), 0);
        waitChild(&velmo, 3 * kWait);
        EXPECT_EQ(namesIn(folder.path), std::set<std::string>({"old.png"})) << "the new file is removed";
        EXPECT_EQ(fileBytes(old), before);
        EXPECT_NE(fileBytes(trace).find(std::string("+++ killed by ") + c.name + " +++"), std::string::npos)
            << fileBytes(trace);
    }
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

namespace {

// The X server killed under the open window: the loop returns 1 with zyr's line, the end handler
// does not run on the dead connection (no picture is taken, none written), and --stats still
// counts the frames drawn.
TEST(VelmoLostServer, AKilledXServerEndsTheRunWithZyrsLineAndTheStats) {
    pid_t server = 0;
    ASSERT_TRUE(startPrivateXServer({}, &server));
    TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--stats", "--screenshot", folder / "shot.png", "1000000"}));
    ASSERT_FALSE(waitForWindow(kTitle, kWait).empty());
    usleep(300 * 1000);
    ASSERT_EQ(kill(server, SIGKILL), 0);
    const long long killedAt = nowMs();
    EXPECT_EQ(waitChild(&velmo, kWait), 1);
    EXPECT_LT(nowMs() - killedAt, 5000) << "ends soon after the server";
    const std::regex stats("Drew [1-9][0-9]* frames in [0-9]+\\.[0-9]{3} s: [0-9]+\\.[0-9] frames per second, "
                           "OpenGL [^\n]+ on [^\n]+\n");
    EXPECT_TRUE(std::regex_match(velmo.out, stats)) << velmo.out;
    EXPECT_EQ(velmo.err, "zyr: lost the connection to the X server\n");
    EXPECT_EQ(namesIn(folder.path), std::set<std::string>()) << "no picture, no new file left";
}

// An X server that takes the connection and never answers (stopped) holds the open inside Xlib,
// as a driver short of memory holds it inside glfwCreateWindow: zyr bounds the open to 20 s and
// ends with its line and status 1.
TEST(VelmoLostServer, AnOpenThatNeverReturnsEndsAfterTwentySecondsWithZyrsLine) {
    pid_t server = 0;
    ASSERT_TRUE(startPrivateXServer({}, &server));
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    Child velmo;
    const long long startedAt = nowMs();
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "--stats", "3"}));
    const int status = waitChild(&velmo, 60000);
    const long long took = nowMs() - startedAt;
    kill(server, SIGKILL);
    kill(server, SIGCONT);
    EXPECT_EQ(status, 1);
    EXPECT_GE(took, 19000);
    EXPECT_LT(took, 40000);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err,
              "zyr: cannot create the window and its OpenGL context: the OpenGL driver did not return within 20 s\n");
}

} // namespace
