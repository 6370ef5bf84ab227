// The real program when the system takes its processor away, will not pin it, or starts it with
// standard descriptors closed.
#include <gtest/gtest.h>

#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/process.h"
#include "support/skip.h"

namespace {

const int kWait = 10000;
const int kPrompt = 5000; // a quit key must end the program within this
const char* const kTitle = "'^Velmo 1 - Continous loop keyboard and mouse$'";

bool allowedHere(int cpu) {
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 && CPU_ISSET(cpu, &set);
}

// A line of /proc/PID/status such as "Cpus_allowed_list:", without its name.
std::string statusField(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, name.size(), name) == 0) {
            size_t value = line.find_first_not_of(" \t", name.size());
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

std::string descriptorTarget(pid_t pid, int fd) {
    char target[256];
    std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, (size_t)length) : "";
}

// Forgets the lines already written, so that the next one waited for was written after now.
void skipWritten(Child* child) {
    pump(child, 0);
    size_t end = child->out.rfind('\n');
    if (end != std::string::npos && end + 1 > child->consumed) {
        child->consumed = end + 1;
    }
}

class VelmoSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SKIP_WITHOUT("xdotool");
        START_PRIVATE_X_SERVER();
    }

    void TearDown() override {
        if (velmo.pid > 0) {
            waitChild(&velmo, 1);
        }
    }

    // Starts argv with the extra environment and waits up to ten seconds for velmo's window.
    void start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
        ASSERT_TRUE(spawnChild(&velmo, argv, env));
        window = runShell(std::string("timeout 10 xdotool search --sync --name ") + kTitle);
        while (!window.empty() && window.back() == '\n') {
            window.pop_back();
        }
        ASSERT_FALSE(window.empty()) << "no window; velmo is " << childState(&velmo, 1000);
    }

    // Waits for frame-rate lines with a count above zero.
    void expectFrameRateLines(int lines) {
        for (int i = 0; i < lines; i++) {
            std::string line;
            ASSERT_TRUE(waitForLine(&velmo, "Frames per second: ", &line, kWait)) << "no frame-rate line " << i;
            int frames = 0;
            EXPECT_EQ(sscanf(line.c_str(), "Frames per second: %d", &frames), 1);
            EXPECT_GT(frames, 0) << line;
        }
    }

    Child velmo;
    std::string window;
};

// The chosen processor 2 is taken away while velmo runs: one frame is lost, the timer takes
// processor 3, and the run goes on to its frame limit.
TEST_F(VelmoSystemTest, TakingTheChosenProcessorAwayKeepsItDrawingToItsLimit) {
    if (std::string(TASKSET_PATH).empty()) {
        GTEST_SKIP() << "taskset is not installed";
    }
    if (!allowedHere(2) || !allowedHere(3)) {
        GTEST_SKIP() << "processors 2 and 3 are not both available here";
    }
    ASSERT_NO_FATAL_FAILURE(start({TASKSET_PATH, "-c", "2,3", VELMO_PATH, "10000"}));
    xdotool("key a");
    ASSERT_NO_FATAL_FAILURE(expectFrameRateLines(1)); // by now the timer has chosen processor 2
    int status = -1;
    runShell(std::string(TASKSET_PATH) + " -p -c 3 " + std::to_string(velmo.pid) + " >/dev/null 2>&1", &status);
    ASSERT_EQ(status, 0) << "velmo had already ended: 10000 frames went by too fast to change the set on the way";
    skipWritten(&velmo);
    expectFrameRateLines(2);
    EXPECT_EQ(statusField(velmo.pid, "Cpus_allowed_list:"), "3") << "the new set is the one in force";
    EXPECT_EQ(waitChild(&velmo, 120000), 0);
    EXPECT_EQ(velmo.err, "");
}

// Where the system will not pin, the timer reads the clock unpinned: the meter counts and a
// frame limit is reached.
TEST_F(VelmoSystemTest, WhereTheSystemWillNotPinTheMeterAndTheLimitStillWork) {
    struct Case {
        const char* what;
        const char* library;
    };
    const Case cases[] = {
        {"every pin refused", REFUSE_PIN_PATH},
        {"the affinity query fails", REFUSE_QUERY_PATH},
    };
    // The sanitizer build preloads a library of its own already: keep it first.
    const char* preloaded = getenv("LD_PRELOAD");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string preload = "LD_PRELOAD=";
        if (preloaded != nullptr && preloaded[0] != '\0') {
            preload += std::string(preloaded) + ":";
        }
        preload += c.library;
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(start({VELMO_PATH}, {preload}));
        xdotool("key a");
        expectFrameRateLines(2);
        xdotool("key q");
        EXPECT_EQ(waitChild(&velmo, kPrompt), 0);
        EXPECT_EQ(velmo.err, "");

        velmo = Child();
        ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH, "300"}, {preload}));
        EXPECT_EQ(waitChild(&velmo, 30000), 0) << "300 frames";
        EXPECT_EQ(velmo.out, "");
    }
}

// A closed standard descriptor would be taken by the X connection, and a line printed there
// would corrupt the protocol stream: velmo opens it on /dev/null first. LIBGL_DEBUG makes the
// driver write to standard error after the connection is open.
TEST_F(VelmoSystemTest, ClosedStandardDescriptorsAreOpenedOnDevNull) {
    struct Case {
        const char* what;
        int closed; // bit n: descriptor n
        const char* redirection;
    };
    const Case cases[] = {
        {"standard input closed", 1, "<&-"},
        {"standard output closed", 2, ">&-"},
        {"standard error closed", 4, "2>&-"},
        {"all three closed", 7, "<&- >&- 2>&-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velmo = Child();
        ASSERT_NO_FATAL_FAILURE(
            start({"/bin/sh", "-c", std::string("exec \"$0\" ") + c.redirection, VELMO_PATH}, {"LIBGL_DEBUG=verbose"}));
        for (int fd = 0; fd <= 2; fd++) {
            std::string target = descriptorTarget(velmo.pid, fd);
            if (c.closed & (1 << fd)) {
                EXPECT_EQ(target, "/dev/null") << "descriptor " << fd;
            } else {
                EXPECT_NE(target.rfind("socket:", 0), 0u) << "descriptor " << fd << " is the X connection";
            }
        }
        xdotool("mousemove --window " + window + " 100 100 click 1 click 3 click 1 key a");
        if ((c.closed & 2) == 0) {
            std::string line;
            for (int click = 0; click < 3; click++) {
                ASSERT_TRUE(waitForLine(&velmo, "Event: mouse key up", &line, kWait)) << "click " << click;
            }
            expectFrameRateLines(1);
        }
        xdotool("key q");
        EXPECT_EQ(waitChild(&velmo, kPrompt), 0) << "Q ends it promptly";
    }
}

} // namespace
