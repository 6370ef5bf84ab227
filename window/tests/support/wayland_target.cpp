// The Wayland target of the display tests: the programs (velmo and the probe) on zyr's Wayland platform, with no
// DISPLAY, each test on a weston of its own nested in a private Xvfb (it starts in about 0.1 s),
// shown on weston's output. xdotool's keys, pointer and wheel on weston's X window reach them as
// Wayland input. Each program runs under wayland_request_log, which keeps the title it asks for.
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "process.h"
#include "target.h"
#include "weston.h"
#include "x11_keymap.h"

namespace {

// The weston of the running test: one test at a time in a process.
Weston current;
// The programs' logs of their requests (wayland_request_log), for the test.
std::string requestLogs;

// The pointer on the panel's empty middle, away from every window.
void parkOnPanel() { westonPointerTo(current, kWestonWidth / 2, 16); }

std::string westonMissingProgram() { return missingProgram({"weston", "Xvfb", "xdotool", "setxkbmap"}); }

bool startTestWeston() {
    requestLogs = makeTemporaryFolder("velmo-requests");
    std::string why;
    if (requestLogs.empty() || !startWeston(&current, nullptr, &why)) {
        fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    return true;
}

void stopTestWeston() {
    stopWeston(&current);
    if (!requestLogs.empty()) {
        runShell("rm -rf '" + requestLogs + "'");
        requestLogs.clear();
    }
}

std::vector<std::string> loggedCommand(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command = {REQUEST_LOG_PATH, requestLogs, program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

std::vector<std::string> clientEnvironment() { return westonClientEnvironment(current); }

void sendToWeston(const std::string& window, const Act& act) { xdotool(xdotoolCommandFor(window, act)); }

// The weston window takes every client's input: the clients' windows show on its output, where
// the frame is looked for.
std::string westonWindow(const std::string&, int) { return current.window; }

// velmo's frame on weston's output: the box around the runs of pure black (the scene's background)
// at least 32 pixels long. The desktop's background, the panel and the pointer have none that long.
Image velmoFrameOnOutput(const Image& output, Origin* origin) {
    int left = output.width, top = output.height, right = -1, bottom = -1;
    for (int y = 0; y < output.height; y++) {
        int run = 0;
        for (int x = 0; x < output.width; x++) {
            const unsigned char* p = &output.rgb[(size_t)(y * output.width + x) * 3];
            run = p[0] == 0 && p[1] == 0 && p[2] == 0 ? run + 1 : 0;
            if (run >= 32) {
                left = std::min(left, x - run + 1);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Image frame;
    if (right < 0) {
        return frame;
    }
    origin->x = left;
    origin->y = top;
    frame.width = right - left + 1;
    frame.height = bottom - top + 1;
    for (int y = top; y <= bottom; y++) {
        const unsigned char* row = &output.rgb[(size_t)(y * output.width + left) * 3];
        frame.rgb.insert(frame.rgb.end(), row, row + (size_t)frame.width * 3);
    }
    return frame;
}

void pointerOnOutput(const std::string&, int x, int y) { westonPointerTo(current, x, y); }

// Where the frame is on the output, and its size: Wayland tells a client nothing of where its
// window is, but the output shows it. A busy machine may catch the output between two of weston's
// repaints, so the frame is looked for again for up to 2 s.
Geometry frameOnOutput(const std::string& window) {
    Geometry placed;
    for (int attempt = 0; attempt < 20 && placed.width <= 0; attempt++) {
        if (attempt > 0) {
            usleep(100 * 1000);
        }
        Image output;
        Origin at;
        if (captureWindow(window, &output)) {
            const Image frame = velmoFrameOnOutput(output, &at);
            if (frame.width > 0) {
                placed = {at.x, at.y, frame.width, frame.height};
            }
        }
    }
    return placed;
}

// The last title the program asked for, in wayland_request_log's file of its requests:
//     [1234.567]  -> xdg_toplevel@20.set_title("Velmo 1 - ...")
std::string askedTitle(const Child& program, const std::string&) {
    std::ifstream log(requestLogs + "/requests-" + std::to_string(program.pid));
    const std::string request = ".set_title(\"";
    std::string line, title;
    while (std::getline(log, line)) {
        const size_t start = line.find(request);
        const size_t end = line.rfind("\")");
        if (start != std::string::npos && end != std::string::npos && end >= start + request.size()) {
            title = line.substr(start + request.size(), end - start - request.size());
        }
    }
    return title;
}

// libdecor's title bar is 24 pixels high, above the window, with the close button at its right end.
bool clickCloseButton(const std::string&, const Origin& origin) {
    westonPointerTo(current, origin.x + 627, origin.y - 12);
    xdotool("click 1");
    parkOnPanel();
    return true;
}

// weston takes the X server's layout as it starts.
bool westonWithLayout(const char* layout) {
    stopWeston(&current);
    std::string why;
    if (!startWeston(&current, layout, &why)) {
        fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    return true;
}

bool frenchWeston() {
    const int usQ = 24;
    return westonWithLayout("fr") && keycodeOf("a") == usQ; // xdotool types a on the key in the US Q place
}

bool germanWeston() {
    const int usEquals = 21;
    return westonWithLayout("de") && keycodeOf("dead_acute") == usEquals;
}

} // namespace

Weston* testWeston() { return &current; }

void restartScaledWeston(const std::vector<int>& outputScales) {
    stopWeston(&current);
    std::string why;
    ASSERT_TRUE(startScaledWeston(&current, outputScales, &why)) << why;
}

std::string requestLogOf(pid_t program) {
    std::ifstream log(requestLogs + "/requests-" + std::to_string(program));
    return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

DisplayKind compositorOutputDisplay() {
    DisplayKind output;
    output.kind = "compositor-output";
    output.screenWidth = kWestonWidth;
    output.screenHeight = kWestonHeight;
    output.parkPointer = parkOnPanel;
    output.send = sendToWeston;
    output.inputDone = parkOnPanel; // weston draws its pointer into the output, over the gears
    output.windowOf = westonWindow;
    output.capture = captureWindow;
    output.frameIn = velmoFrameOnOutput;
    output.pointerTo = pointerOnOutput;
    output.placement = frameOnOutput;
    output.title = askedTitle;
    output.pressCloseButton = clickCloseButton;
    output.frenchLayout = frenchWeston;
    output.germanLayout = germanWeston;
    return output;
}

Target waylandTarget(const char* velmoPath, const char* probePath) {
    Target wayland;
    wayland.name = "Wayland";
    wayland.velmoPath = velmoPath;
    wayland.probePath = probePath;
    wayland.waitMs = 10000;
    wayland.display = compositorOutputDisplay();
    wayland.missingProgram = westonMissingProgram;
    wayland.prepare = startTestWeston;
    wayland.finish = stopTestWeston;
    wayland.command = loggedCommand;
    wayland.environment = clientEnvironment;
    wayland.processorTicks = ownProcessorTicks;
    return wayland;
}
