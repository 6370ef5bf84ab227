// The end-to-end tests' Wayland target: velmo and the probe on zyr's Wayland platform, with no
// DISPLAY, each test on a weston of its own nested in a private Xvfb (it starts in about 0.1 s).
// xdotool's keys, pointer and wheel on weston's X window reach them as Wayland input.
#include <stdio.h>

#include <algorithm>
#include <regex>

#include "process.h"
#include "target.h"
#include "weston.h"
#include "window/zyr.h"

namespace {

// The weston of the running test: one test at a time in a process.
Weston current;

// The pointer on the panel's empty middle, away from every window.
void parkOnPanel() { westonPointerTo(current, kWestonWidth / 2, 16); }

std::string westonMissingProgram() { return missingProgram({"weston", "Xvfb", "xdotool", "setxkbmap"}); }

bool startTestWeston() {
    std::string why;
    if (!startWeston(&current, nullptr, &why)) {
        fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    return true;
}

void stopTestWeston() { stopWeston(&current); }

std::vector<std::string> clientEnvironment() { return westonClientEnvironment(current); }

std::string westonWindow() { return current.window; }

// velmo's frame on weston's output: the box around the runs of pure black (the scene's background)
// at least 32 pixels long. The desktop's background, the panel and the pointer have none that long.
Image velmoFrameOnOutput(const Image& output, int* frameX, int* frameY) {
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
    *frameX = left;
    *frameY = top;
    frame.width = right - left + 1;
    frame.height = bottom - top + 1;
    for (int y = top; y <= bottom; y++) {
        const unsigned char* row = &output.rgb[(size_t)(y * output.width + left) * 3];
        frame.rgb.insert(frame.rgb.end(), row, row + (size_t)frame.width * 3);
    }
    return frame;
}

void pointerOnOutput(const std::string&, int x, int y) { westonPointerTo(current, x, y); }

// libdecor's title bar is 24 pixels high, above the window, with the close button at its right end.
bool clickCloseButton(const std::string&, int x, int y) {
    westonPointerTo(current, x + 627, y - 12);
    xdotool("click 1");
    parkOnPanel();
    return true;
}

// WAYLAND_DEBUG's line for each request the client sends.
bool debugAsksForTitle(const std::string& log, const std::string& title) {
    return std::regex_search(log, std::regex("xdg_toplevel@[0-9]+\\.set_title\\(\"" + title + "\"\\)")) &&
           std::regex_search(log, std::regex("xdg_toplevel@[0-9]+\\.set_app_id\\(\"[^\"]+\"\\)"));
}

bool frenchWeston() {
    stopWeston(&current);
    std::string why;
    if (!startWeston(&current, "fr", &why)) {
        fprintf(stderr, "%s\n", why.c_str());
        return false;
    }
    return true;
}

} // namespace

Weston* testWeston() { return &current; }

Target waylandTarget(const char* velmoPath, const char* probePath) {
    Target wayland;
    wayland.name = "Wayland";
    wayland.velmoPath = velmoPath;
    wayland.probePath = probePath;
    wayland.waitMs = 10000;
    wayland.missingProgram = westonMissingProgram;
    wayland.prepare = startTestWeston;
    wayland.finish = stopTestWeston;
    wayland.command = nativeCommand;
    wayland.environment = clientEnvironment;
    wayland.parkPointer = parkOnPanel;
    wayland.compositorWindow = westonWindow;
    wayland.frameOnOutput = velmoFrameOnOutput;
    wayland.pointerTo = pointerOnOutput;
    wayland.pointerInFrame = true; // it would hide part of the gears
    // The views are read from velmo's own saved frames, which hold only what velmo drew: weston's
    // picture is the compositor's, pointer and all.
    wayland.viewsFromSavedFrames = true;
    wayland.screenWidth = kWestonWidth;
    wayland.screenHeight = kWestonHeight;
    wayland.showsTitle = false;
    wayland.showsPlacement = false; // Wayland tells a client nothing of where its window is
    wayland.pressCloseButton = clickCloseButton;
    wayland.requestLog = "WAYLAND_DEBUG=1";
    wayland.logAsksForTitle = debugAsksForTitle;
    wayland.frenchLayout = frenchWeston;
    // The portable codes, the same on every target.
    wayland.leftShiftCode = ZYR_KEY_LEFT_SHIFT;
    wayland.leftAltCode = ZYR_KEY_LEFT_ALT;
    wayland.spaceCode = ZYR_KEY_SPACE;
    return wayland;
}
