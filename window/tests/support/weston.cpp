/*
 * Brings up a compositor nested in a private X server, steers its pointer and takes both down
 * again. Both start functions go through one routine that resets the caller's record, starts the X
 * server, makes the runtime folder, spawns weston and polls until its socket and X windows exist.
 * The pointer and environment calls read that record, so they need a start that succeeded. A start
 * that fails stops what it had begun and leaves a reason.
 */
#include "weston.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "process.h"

namespace {

const char* const kWindowName = "Weston Compositor - screen0";
const char* const kSecondWindowName = "Weston Compositor - screen1";

std::string readWhole(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Waits up to timeoutMs for a process to end; true (and reaped) if it did.
bool reaped(pid_t pid, int timeoutMs) {
    // One check is made even with a timeout of 0. Polling, not blocking in waitpid, is what lets
    // endProcess go on to SIGKILL.
    long long deadline = nowMs() + timeoutMs;
    do {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return true;
        }
        usleep(10 * 1000);
    } while (nowMs() < deadline);
    return false;
}

// Leaves -1 behind, so a second call does nothing. The guard matters because kill takes 0 as the
// caller's own process group and -1 as every process it may signal.
void endProcess(pid_t* pid) {
    if (*pid <= 0) {
        return;
    }
    kill(*pid, SIGTERM);
    if (!reaped(*pid, 3000)) {
        kill(*pid, SIGKILL);
        waitpid(*pid, nullptr, 0);
    }
    *pid = -1;
}

// Every output's scale is in weston.ini, where the x11 backend reads it by the output's name.
std::string writeOutputConfig(const Weston& weston, const std::vector<int>& outputScales) {
    const std::string path = weston.runtimeDir + "/weston.ini";
    std::ofstream ini(path);
    // Scales {1, 2} give screen0 scale=1 and screen1 scale=2.
    for (size_t i = 0; i < outputScales.size(); i++) {
        ini << "[output]\nname=screen" << i << "\nscale=" << outputScales[i] << "\n\n";
    }
    return ini.good() ? path : "";
}

// Returns the child's pid, or -1 when fork fails. The child changes its own copy of the
// environment, so the caller's stays as it was. A failed exec shows as exit status 127, which the
// start loop meets as weston having ended.
pid_t spawnWeston(const Weston& weston, const std::string& config, int outputs) {
    pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM); // weston ends with the test that started it
    int log = open(weston.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int devNull = open("/dev/null", O_RDONLY);
    dup2(devNull, 0);
    dup2(log, 1);
    dup2(log, 2);
    setenv("XDG_RUNTIME_DIR", weston.runtimeDir.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY"); // a weston inside another compositor would pick its backend
    std::string socket = "--socket=" + weston.socket;
    std::string configFile = "--config=" + config;
    std::string outputCount = "--output-count=" + std::to_string(outputs);
    // These are bare pointers into the strings above, which must therefore live until execvp.
    std::vector<const char*> args = {"weston",       "--backend=x11-backend.so", "--width=1024",  "--height=768",
                                     "--use-pixman", "--shell=desktop-shell.so", "--idle-time=0", socket.c_str()};
    if (outputs > 1) {
        args.push_back(outputCount.c_str());
    }
    if (!config.empty()) {
        args.push_back(configFile.c_str());
    }
    args.push_back(nullptr);
    execvp("weston", const_cast<char* const*>(args.data()));
    _exit(127);
}

// Compares whole names of all visible windows. An empty result means not there yet, and the start
// loop asks again.
std::string findWindow(const char* name) {
    std::istringstream ids(xdotool("search --onlyvisible --name '.*'"));
    std::string id;
    while (ids >> id) {
        if (xdotool("getwindowname " + id) == name) {
            return id;
        }
    }
    return "";
}

bool fail(Weston* weston, std::string* why, const std::string& what) {
    *why = what;
    // The log lies in the runtime folder, which stopWeston deletes, so it is read first. Its path
    // is empty until that folder exists.
    if (!weston->log.empty()) {
        *why += "; weston's log:\n" + readWhole(weston->log);
    }
    stopWeston(weston);
    return false;
}

// Starts Xvfb (of the given screen, when not empty), sets the layout and starts weston with its
// outputs' scales (none: one output, as weston makes it by default).
bool startWestonOn(Weston* weston, const std::vector<std::string>& xServerArguments, const char* layout,
                   const std::vector<int>& outputScales, std::string* why) {
    *weston = Weston();
    if (!startPrivateXServer(xServerArguments, &weston->xServer)) {
        return fail(weston, why, "cannot start Xvfb");
    }
    if (layout != nullptr) {
        int status = -1;
        runShell(std::string("setxkbmap -layout ") + layout + " 2>&1", &status);
        if (status != 0) {
            return fail(weston, why, std::string("setxkbmap -layout ") + layout + " failed");
        }
    }
    const char* tmp = getenv("TMPDIR");
    std::string dir = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/velmo-weston-XXXXXX";
    if (mkdtemp(&dir[0]) == nullptr) { // mode 0700, as Wayland wants its runtime folder
        return fail(weston, why, "cannot make a runtime folder from " + dir);
    }
    weston->runtimeDir = dir;
    weston->socket = "velmo-" + std::to_string(getpid());
    weston->log = dir + "/weston.log";
    std::string config;
    // Without scales the assignment is skipped and config stays empty, so weston gets no --config;
    // with scales an empty path means the write failed.
    if (!outputScales.empty() && (config = writeOutputConfig(*weston, outputScales)).empty()) {
        return fail(weston, why, "cannot write weston.ini in " + dir);
    }
    const int outputs = outputScales.empty() ? 1 : (int)outputScales.size();
    weston->compositor = spawnWeston(*weston, config, outputs);
    if (weston->compositor < 0) {
        return fail(weston, why, "cannot start weston");
    }
    struct stat socketStat;
    const std::string socketPath = dir + "/" + weston->socket;
    long long deadline = nowMs() + 20000; // a loaded two-processor machine is slow to start it
    while (stat(socketPath.c_str(), &socketStat) != 0 || weston->window.empty() ||
           (outputs > 1 && weston->window2.empty())) {
        if (waitpid(weston->compositor, nullptr, WNOHANG) == weston->compositor) {
            // waitpid has already reaped it, so the pid is dropped before fail calls stopWeston,
            // which would otherwise signal a number the system may have reused.
            weston->compositor = -1;
            return fail(weston, why, "weston ended at start");
        }
        if (nowMs() > deadline) {
            return fail(weston, why, "no socket or no X window from weston within 20 s");
        }
        usleep(20 * 1000);
        if (weston->window.empty()) {
            weston->window = findWindow(kWindowName);
        }
        if (outputs > 1 && weston->window2.empty()) {
            weston->window2 = findWindow(kSecondWindowName);
        }
    }
    return true;
}

} // namespace

bool startWeston(Weston* weston, const char* layout, std::string* why) {
    return startWestonOn(weston, {}, layout, {}, why);
}

bool startScaledWeston(Weston* weston, const std::vector<int>& outputScales, std::string* why) {
    // The X windows side by side, each its output's size times its scale.
    int width = 0, height = 0;
    // Scales {1, 2} give a width of 1024 + 2048 = 3072 and a height of max(768, 1536) = 1536, so
    // the X screen is 3136x1600x24.
    for (int scale : outputScales) {
        width += kWestonWidth * scale;
        height = std::max(height, kWestonHeight * scale);
    }
    const std::string screen = std::to_string(width + 64) + "x" + std::to_string(height + 64) + "x24";
    if (!startWestonOn(weston, {"-screen", "0", screen}, nullptr, outputScales, why)) {
        return false;
    }
    // Within the 64-pixel margin beyond the windows: (3104, 1568) for scales {1, 2}. Set after the
    // start, which resets the record to its defaults.
    weston->outsideX = width + 32;
    weston->outsideY = height + 32;
    if (!weston->window2.empty()) {
        xdotool("windowmove --sync " + weston->window2 + " " + std::to_string(kWestonWidth * outputScales[0]) + " 0");
    }
    return true;
}

bool westonInstalled() {
    int status = -1;
    runShell("command -v weston >/dev/null 2>&1", &status);
    return status == 0;
}

// Weston goes first, as it is a client of the X server. Calling this again does nothing, but the
// socket, log and window strings keep their old values until the next start.
void stopWeston(Weston* weston) {
    endProcess(&weston->compositor);
    endProcess(&weston->xServer);
    if (!weston->runtimeDir.empty()) {
        runShell("rm -rf '" + weston->runtimeDir + "'");
        weston->runtimeDir.clear();
    }
}

// Dropping the pid lets a later stopWeston pass over the compositor and still end the X server and
// remove the folder.
void killCompositor(Weston* weston) {
    if (weston->compositor > 0) {
        kill(weston->compositor, SIGKILL);
        waitpid(weston->compositor, nullptr, 0);
        weston->compositor = -1;
    }
}

std::vector<std::string> westonClientEnvironment(const Weston& weston) {
    return {"DISPLAY", "ZYR_PLATFORM", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY=" + weston.socket,
            "XDG_RUNTIME_DIR=" + weston.runtimeDir};
}

void westonPointerTo(const Weston& weston, int x, int y, int output) {
    xdotool("mousemove " + std::to_string(weston.outsideX) + " " + std::to_string(weston.outsideY));
    xdotool(westonMotionTo(weston, x, y, output));
}

// Only builds the text. Any output but 0 means the second window, whose id is empty when weston
// has one output.
std::string westonMotionTo(const Weston& weston, int x, int y, int output) {
    return "mousemove --window " + (output == 0 ? weston.window : weston.window2) + " " + std::to_string(x) + " " +
           std::to_string(y);
}
