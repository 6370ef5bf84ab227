// The Wayland row: frames per second of velmo on zyr's Wayland platform (on weston, nested in a
// private Xvfb with the pixman renderer) against velmo on X11 (GLFW, on the same Xvfb) and the
// same scene in a bare GLFW loop on X11, run interleaved at 640 x 480. Whole runs: the rate from a
// run of 1 frame and a run of FRAMES, so starting and ending drop out. On Wayland velmo starts
// with vertical sync, which waits for weston's frame callbacks: that row draws FRAMES / 20. With
// V (vertical sync off), the rate is read from velmo's own frame-rate lines (A), on both
// platforms alike (Xvfb has no vertical sync either way).
//   wayland_bench [ROUNDS] [FRAMES]
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/weston.h"

namespace {

const int kWestonRefreshHz = 60; // the mode of weston's X11 output

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds for one run to its end, or a negative number if it failed (said on stderr).
double runSeconds(const std::vector<std::string>& command, const std::vector<std::string>& env) {
    Child child;
    long long start = nowMs();
    if (!spawnChild(&child, command, env)) {
        return -1.0;
    }
    int status = waitChild(&child, 120000);
    if (status != 0) {
        fprintf(stderr, "wayland_bench: %s %s: status %d %s\n", command[0].c_str(), command.back().c_str(), status,
                child.err.c_str());
        return -1.0;
    }
    return (nowMs() - start) / 1000.0;
}

// The median of velmo's own frame-rate lines over `seconds`, after A and V through xdotool
// (weston and velmo's X window both take the keys under the pointer or the focus), or a negative
// number if it failed. The first lines after V are left out: they hold frames from before it.
double meterFps(const std::vector<std::string>& env, int seconds) {
    Child velmo;
    if (!spawnChild(&velmo, {VELMO_PATH}, env)) {
        return -1.0;
    }
    bool on = false;
    for (int attempt = 0; attempt < 6 && !on; attempt++) {
        usleep(500 * 1000); // A pressed before the window has the keyboard is lost
        xdotool("key a");
        on = waitForLine(&velmo, "Frames per second: ", nullptr, 3000);
        if (!on && waitForLine(&velmo, "Frames per second: ", nullptr, 0)) {
            on = true;
        }
    }
    std::vector<double> rates;
    if (on) {
        xdotool("key v");
        std::string line;
        for (int i = 0; i < seconds + 2 && waitForLine(&velmo, "Frames per second: ", &line, 5000); i++) {
            if (i >= 2) {
                rates.push_back(atof(line.c_str() + 19));
            }
        }
    }
    xdotool("key Escape");
    int status = waitChild(&velmo, 10000);
    if (!on || status != 0 || rates.empty()) {
        fprintf(stderr, "wayland_bench: velmo's frame-rate lines: %s, status %d %s\n", on ? "on" : "never on", status,
                velmo.err.c_str());
        return -1.0;
    }
    return median(rates);
}

// The rate a bare client paced by frame callbacks gets from weston over `seconds`, or a negative
// number if it failed.
double pacedClientFps(const char* path, const std::vector<std::string>& env, int seconds) {
    Child client;
    std::string line;
    if (!spawnChild(&client, {path, std::to_string(seconds)}, env) ||
        !waitForLine(&client, "Frames per second: ", &line, (seconds + 10) * 1000)) {
        fprintf(stderr, "wayland_bench: the paced client: %s\n", client.err.c_str());
        waitChild(&client, 10000);
        return -1.0;
    }
    return waitChild(&client, 10000) == 0 ? atof(line.c_str() + 19) : -1.0;
}

enum Method { kWholeRuns, kMeter, kPaced };

struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> env;
    Method method;
    int frames; // for whole runs
    std::vector<double> fps;
};

bool measure(Program* program, int meterSeconds) {
    double fps = -1.0;
    if (program->method == kMeter) {
        fps = meterFps(program->env, meterSeconds);
    } else if (program->method == kPaced) {
        fps = pacedClientFps(program->path, program->env, meterSeconds);
    } else {
        double a = runSeconds({program->path, "1"}, program->env);
        double b = runSeconds({program->path, std::to_string(program->frames)}, program->env);
        if (a >= 0.0 && b > a) {
            fps = (program->frames - 1) / (b - a);
        }
    }
    if (fps <= 0.0) {
        fprintf(stderr, "wayland_bench: %s failed\n", program->name);
        return false;
    }
    program->fps.push_back(fps);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    int frames = argc > 2 ? atoi(argv[2]) : 2000;
    if (!westonInstalled()) {
        fprintf(stderr, "wayland_bench: weston is not installed: no Wayland row\n");
        return 1;
    }
    Weston weston;
    std::string why;
    if (!startWeston(&weston, nullptr, &why)) {
        fprintf(stderr, "wayland_bench: %s\n", why.c_str());
        return 1;
    }
    // On X11 velmo must not see weston's socket; on Wayland it gets no DISPLAY.
    const std::vector<std::string> onX11 = {"WAYLAND_DISPLAY", "ZYR_PLATFORM", "XDG_SESSION_TYPE"};
    const std::vector<std::string> onWayland = westonClientEnvironment(weston);
    const int syncFrames = std::max(frames / 20, 10);
    const int meterSeconds = std::max(frames / 700, 3);
    Program programs[] = {
        {"velmo, Wayland, V", VELMO_PATH, onWayland, kMeter, 0, {}},
        {"velmo, X11, V", VELMO_PATH, onX11, kMeter, 0, {}},
        {"velmo, Wayland", VELMO_PATH, onWayland, kWholeRuns, syncFrames, {}},
        {"velmo, X11", VELMO_PATH, onX11, kWholeRuns, frames, {}},
        {"bare loop, X11", BARE_GEARS_PATH, onX11, kWholeRuns, frames, {}},
        {"paced client, Wayland", PACED_CLIENT_PATH, onWayland, kPaced, 0, {}},
    };
    printf("%d rounds at 640 x 480, weston %dx%d (pixman) nested in Xvfb, X11 on the same Xvfb; whole runs of %d\n"
           "frames (%d on Wayland with vertical sync), %d s of frame-rate lines with V; %ld processors online\n",
           rounds, kWestonWidth, kWestonHeight, frames, syncFrames, meterSeconds, sysconf(_SC_NPROCESSORS_ONLN));
    fflush(stdout);
    std::vector<double> meterRatio, syncRatio, overBare, overPaced;
    bool ok = true;
    for (int round = 0; round < rounds && ok; round++) {
        for (Program& program : programs) {
            ok = ok && measure(&program, meterSeconds);
        }
        if (ok) {
            meterRatio.push_back(programs[0].fps.back() / programs[1].fps.back());
            syncRatio.push_back(programs[2].fps.back() / programs[3].fps.back());
            overBare.push_back(programs[3].fps.back() / programs[4].fps.back());
            overPaced.push_back(programs[2].fps.back() / programs[5].fps.back());
            printf("round %d of %d:", round + 1, rounds);
            for (const Program& program : programs) {
                printf("  %s %.0f", program.name, program.fps.back());
            }
            printf("\n");
            fflush(stdout);
        }
    }
    stopWeston(&weston);
    if (!ok) {
        return 1;
    }
    printf("\n%-21s %10s %10s %10s\n", "program", "fps median", "fps min", "fps max");
    for (const Program& program : programs) {
        printf("%-21s %10.0f %10.0f %10.0f\n", program.name, median(program.fps),
               *std::min_element(program.fps.begin(), program.fps.end()),
               *std::max_element(program.fps.begin(), program.fps.end()));
    }
    printf("\n(medians of the per-round ratios)\n");
    printf("Wayland / X11, vertical sync off (V), velmo's own lines: %.3f\n", median(meterRatio));
    printf("Wayland / X11, as velmo starts (whole runs; Wayland waits for weston's frames): %.3f\n", median(syncRatio));
    printf("X11 / bare loop (whole runs): %.3f; so Wayland with V / bare loop: about %.3f\n", median(overBare),
           median(meterRatio) * median(overBare));
    // weston's X11 backend ends each repaint with a 10 ms timer and then waits for its repaint
    // window (7 ms before the next 60 Hz refresh): the paced client shows what that leaves.
    printf("Wayland with vertical sync / a bare client paced by frame callbacks: %.3f; / the output's %d Hz: %.3f\n",
           median(overPaced), kWestonRefreshHz, median(programs[2].fps) / kWestonRefreshHz);
    return 0;
}
