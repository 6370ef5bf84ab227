// velmo.exe, the cross-built Windows program on zyr's Win32 platform, under Wine on a private X
// server: what only the Win32 platform shows. The scenarios every target runs are in
// end_to_end_test.cpp, built into this executable too. Each test has an X server and a Wine
// prefix of its own (the Wine target's), so they run side by side.
#include <gtest/gtest.h>

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "support/image.h"
#include "support/probe_checks.h"
#include "support/process.h"
#include "tests/support/targets.h"
#include "tests/support/velmo_window.h"
#include "tests/support/wine.h"
#include "support/x11_keymap.h"
#include "zyr.h"

namespace {

const int kWait = 15000; // ms; a window under Wine takes a few seconds to go away without a window manager

// The processors a thread may run on, as /proc shows them ("0-14").
std::string allowedProcessors(const std::string& statusPath) {
    std::ifstream status(statusPath);
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 18, "Cpus_allowed_list:") == 0) {
            size_t start = line.find_first_not_of(" \t", 18);
            return start == std::string::npos ? "" : line.substr(start);
        }
    }
    return "";
}

class WineVelmoTest : public VelmoEndToEnd {};
class WineProbeTest : public ProbeEndToEnd {};

INSTANTIATE_TEST_SUITE_P(On, WineVelmoTest, ::testing::Values(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)),
                         targetName);
INSTANTIATE_TEST_SUITE_P(On, WineProbeTest, ::testing::Values(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)),
                         targetName);

// Tests of the Windows programs that need the target's session but no window of the fixtures.
class WineSessionTest : public TargetTest {
  protected:
    WineSessionTest() : TargetTest(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)) {}
};
class WineRun : public WineSessionTest {};
class WineScene : public WineSessionTest {};

// The frame-rate lines come from the timer's real Windows calls (the performance counter), and
// every sample pins the process to one processor and lets it go again.
TEST_P(WineVelmoTest, TheAffinityIsWholeAfterTheFrames) {
    ASSERT_NO_FATAL_FAILURE(start());
    input(key("a"));
    std::string line;
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &line, 5000));
    ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &line, 5000));
    input(key("a"));
    stopFrames();
    // The process's own threads (Wine names them after the program) may run where the test may:
    // the program was started so. Threads the driver starts natively (Mesa's llvmpipe workers and
    // its disk cache, which gives itself every processor) are not Windows threads: the process
    // affinity does not reach them.
    const std::string whole = allowedProcessors("/proc/self/status");
    ASSERT_FALSE(whole.empty());
    const std::string tasks = "/proc/" + std::to_string(velmo.pid) + "/task/";
    std::istringstream ids(runShell("ls " + tasks));
    std::string id;
    int threads = 0;
    while (ids >> id) {
        if (runShell("cat " + tasks + id + "/comm") == "velmo.exe\n") {
            threads++;
            EXPECT_EQ(allowedProcessors(tasks + id + "/status"), whole) << "thread " << id;
        }
    }
    EXPECT_GT(threads, 0);
    quitWith("Escape");
}

std::string keyLine(int code, int event) { return "key " + std::to_string(code) + " " + std::to_string(event); }

// With the X server's layout French, Russian or German, Wine gives the program that layout: the
// letters follow its labels (read with ToUnicodeEx), the number row keeps its digits under its
// symbols, and the comma on the US M place is no letter, since M has a key of its own. Each key
// has its place too. Wine gives the Russian letter places scan codes of its own, off the main
// block, and names X's level-three key (German AltGr) ISO_Level3_Shift: the keys are still the
// places' letters and the right Alt. Wine keeps the US virtual keys and gives other keys' scan
// codes under a Greek layout, so no Greek row can run here. M is left out: after a press of the
// key that prints m (the US semicolon place), Wine 8 drops the WM_KEYDOWN of the keys that follow.
TEST_P(WineProbeTest, TheLayoutsLettersDigitsAndPlaces) {
    const int down = 0x100, up = 0x101;
    const int vkOemComma = 0xBC;
    // The later tests of this process share the X server: they get the US layout back however
    // this one ends.
    struct UsLayoutAfter {
        ~UsLayoutAfter() { runShell("setxkbmap -layout us 2>&1"); }
    } usLayoutAfter;
    struct Case {
        const char* key; // the X key symbol xdotool types
        int keycode;     // where xdotool must find it: the US place
        int code;
        int place;
    };
    struct Layout {
        const char* name;
        std::vector<Case> cases;
    };
    const Layout layouts[] = {
        {"fr",
         {{"a", 24, 'A', 'Q'},
          {"q", 38, 'Q', 'A'},
          {"z", 25, 'Z', 'W'},
          {"eacute", 11, '2', '2'},
          {"comma", 58, ZYR_KEY_OTHER + vkOemComma, 'M'}}},
        {"ru",
         {{"Cyrillic_shorti", 24, 'Q', 'Q'},
          {"Cyrillic_ef", 38, 'A', 'A'},
          {"Cyrillic_ya", 52, 'Z', 'Z'},
          {"Cyrillic_zhe", 47, ZYR_KEY_OTHER + 0xF1, ZYR_KEY_SEMICOLON},
          {"Cyrillic_io", 49, ZYR_KEY_OTHER + 0xF4, ZYR_KEY_GRAVE},
          {"1", 10, '1', '1'}}},
        {"de",
         {{"y", 52, 'Y', 'Z'}, {"z", 29, 'Z', 'Y'}, {"ISO_Level3_Shift", 92, ZYR_KEY_RIGHT_ALT, ZYR_KEY_RIGHT_ALT}}},
    };
    auto placeLine = [](int code, int place, int event) {
        return "place " + std::to_string(code) + " " + std::to_string(place) + " " + std::to_string(event);
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        int status = -1;
        runShell(std::string("setxkbmap -layout ") + layout.name + " 2>&1", &status);
        ASSERT_EQ(status, 0);
        for (const Case& c : layout.cases) {
            EXPECT_EQ(keycodeOf(c.key), c.keycode) << c.key;
        }
        ASSERT_NO_FATAL_FAILURE(start({"--places"}));
        for (const Case& c : layout.cases) {
            SCOPED_TRACE(c.key);
            xdotool(std::string("key ") + c.key);
            expectLine(keyLine(c.code, down));
            expectLine(placeLine(c.code, c.place, down));
            expectLine(keyLine(c.code, up));
            expectLine(placeLine(c.code, c.place, up));
        }
        quit();
    }
}

// Alt pressed and released alone would open the window menu, which would swallow the next key.
TEST_P(WineProbeTest, AltAloneSwallowsNoKey) {
    const int down = 0x100, up = 0x101;
    ASSERT_NO_FATAL_FAILURE(start());
    input(key("alt"));
    expectLine(keyLine(ZYR_KEY_LEFT_ALT, down));
    expectLine(keyLine(ZYR_KEY_LEFT_ALT, up));
    input(key("x"));
    expectLine(keyLine('X', down));
    expectLine(keyLine('X', up));
    quit();
}

TEST_F(WineRun, WithoutADisplayStatusOneAndOneLineNamingTheCause) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH), {"DISPLAY"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 1);
    EXPECT_EQ(velmo.out, "");
    EXPECT_EQ(velmo.err.compare(0, 31, "zyr: cannot create the window: "), 0) << velmo.err;
    EXPECT_EQ(std::count(velmo.err.begin(), velmo.err.end(), '\n'), 1) << velmo.err;
}

// ZYR_PLATFORM on the Windows build, which has no choice to make: a name zyr does not know is one
// line and Win32 runs; a platform this build lacks is one line and status 1.
TEST_F(WineRun, ZyrPlatformIsAnsweredForTheWindowsBuild) {
    struct Case {
        const char* value;
        int status;
        const char* err;
    };
    const Case cases[] = {
        {"mir", 0,
         "zyr: ZYR_PLATFORM names no platform zyr knows (win32, wayland, x11, web): using win32, the only platform "
         "of this zyr\n"},
        {"x11", 1, "zyr: ZYR_PLATFORM=x11, but this zyr was built without X11\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Child velmo;
        ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, {"3"}), {std::string("ZYR_PLATFORM=") + c.value}));
        EXPECT_EQ(waitChild(&velmo, kWait), c.status);
        std::string err = velmo.err; // a Windows console line ends with CR LF
        err.erase(std::remove(err.begin(), err.end(), '\r'), err.end());
        EXPECT_EQ(err, c.err);
    }
}

// Without an OpenGL driver no pixel format is offered, and the line's cause is the failing call's
// own: not an error left over from an earlier call ("Invalid window handle").
TEST_F(WineRun, WithoutAnOpenGLDriverTheLineNamesThePixelFormatAndNoStaleCause) {
    Child velmo;
    ASSERT_TRUE(spawnChild(&velmo, wineCommand(VELMO_EXE_PATH, {"3"}), {"LIBGL_DRIVERS_PATH=/nonexistent"}));
    EXPECT_EQ(waitChild(&velmo, kWait), 1);
    EXPECT_EQ(velmo.out, "");
    std::string zyrLine;
    size_t at = velmo.err.find("zyr: ");
    if (at != std::string::npos) {
        zyrLine = velmo.err.substr(at, velmo.err.find('\n', at) - at);
    }
    if (!zyrLine.empty() && zyrLine.back() == '\r') {
        zyrLine.pop_back();
    }
    EXPECT_EQ(zyrLine,
              "zyr: no double-buffered RGBA pixel format with a 24-bit depth buffer: the system gave no reason")
        << velmo.err; // Mesa's own lines (libGL error: ...) come before it
}

// The tenth frame of the real scene drawn by the Windows build through Wine's OpenGL, against the
// reference the Linux image test uses, with its tolerance.
TEST_F(WineScene, TenthFrameMatchesTheReference) {
    const std::string out = makeTemporaryFile("velmo-wine-frame10", ".ppm");
    ASSERT_FALSE(out.empty());
    Child snapshot;
    ASSERT_TRUE(spawnChild(&snapshot, wineCommand(WINDOWS_SNAPSHOT_PATH, {windowsPath(out), "--frame", "10"})));
    const int status = waitChild(&snapshot, 60000);
    Image drawn, reference;
    const bool read = readPpm(out, &drawn);
    remove(out.c_str());
    ASSERT_EQ(status, 0) << snapshot.err;
    ASSERT_TRUE(read);
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    expectSameFrame(drawn, reference);
}

// velmo.exe must start on a Windows with nothing installed beside it.
TEST(WindowsBuild, VelmoExeImportsOnlySystemDlls) {
    int status = -1;
    std::string dump = runShell(std::string(OBJDUMP_PATH) + " -p " VELMO_EXE_PATH, &status);
    ASSERT_EQ(status, 0);
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll",
                                          "opengl32.dll", "msvcrt.dll", "ole32.dll"};
    std::istringstream lines(dump);
    std::string line;
    std::set<std::string> imported;
    while (std::getline(lines, line)) {
        size_t at = line.find("DLL Name: ");
        if (at == std::string::npos) {
            continue;
        }
        std::string name = line.substr(at + 10);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return (char)std::tolower(c); });
        imported.insert(name);
        bool universalCrt = name.compare(0, 11, "api-ms-win-") == 0 || name == "ucrtbase.dll";
        EXPECT_TRUE(system.count(name) == 1 || universalCrt) << name << " is not part of Windows";
    }
    EXPECT_EQ(imported.count("opengl32.dll"), 1u);
    EXPECT_EQ(imported.count("user32.dll"), 1u);
}

} // namespace
