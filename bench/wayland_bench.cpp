// The Wayland row: frames per second of velmo on zyr's Wayland platform (on weston, nested in a
// private Xvfb with the pixman renderer) against velmo on X11 (GLFW, on the same Xvfb) and the
// same scene in a bare GLFW loop on X11, run interleaved at 640 x 480. Each rate is taken from a
// run of 1 frame and a run of FRAMES, so starting and ending drop out.
//   wayland_bench [ROUNDS] [FRAMES]
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/weston.h"

namespace {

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

struct Program {
    const char* name;
    const char* path; // the frame count is its one argument
    std::vector<std::string> env;
    std::vector<double> fps;
};

bool measure(Program* program, int frames) {
    double a = runSeconds({program->path, "1"}, program->env);
    double b = runSeconds({program->path, std::to_string(frames)}, program->env);
    if (a < 0.0 || b < 0.0 || b <= a) {
        fprintf(stderr, "wayland_bench: %s failed (1 frame %.2f s, %d frames %.2f s)\n", program->name, a, frames, b);
        return false;
    }
    program->fps.push_back((frames - 1) / (b - a));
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
    Program programs[] = {{"velmo (Wayland)", VELMO_PATH, westonClientEnvironment(weston), {}},
                          {"velmo (X11)", VELMO_PATH, onX11, {}},
                          {"bare loop (X11)", BARE_GEARS_PATH, onX11, {}}};
    printf("%d rounds of %d frames at 640 x 480: weston %dx%d (pixman) nested in Xvfb, and the same Xvfb; "
           "%ld processors online\n",
           rounds, frames, kWestonWidth, kWestonHeight, sysconf(_SC_NPROCESSORS_ONLN));
    fflush(stdout);
    std::vector<double> overX11, overBare;
    bool ok = true;
    for (int round = 0; round < rounds && ok; round++) {
        for (Program& program : programs) {
            ok = ok && measure(&program, frames);
        }
        if (ok) {
            overX11.push_back(programs[0].fps.back() / programs[1].fps.back());
            overBare.push_back(programs[0].fps.back() / programs[2].fps.back());
            printf("round %d of %d: Wayland %.0f, X11 %.0f, bare loop %.0f frames per second\n", round + 1, rounds,
                   programs[0].fps.back(), programs[1].fps.back(), programs[2].fps.back());
            fflush(stdout);
        }
    }
    stopWeston(&weston);
    if (!ok) {
        return 1;
    }
    printf("\n%-18s %10s %10s %10s\n", "program", "fps median", "fps min", "fps max");
    for (const Program& program : programs) {
        printf("%-18s %10.0f %10.0f %10.0f\n", program.name, median(program.fps),
               *std::min_element(program.fps.begin(), program.fps.end()),
               *std::max_element(program.fps.begin(), program.fps.end()));
    }
    printf("\nWayland / X11: %.3f (median of the per-round ratios %.3f)\n",
           median(programs[0].fps) / median(programs[1].fps), median(overX11));
    printf("Wayland / bare loop: %.3f (median of the per-round ratios %.3f)\n",
           median(programs[0].fps) / median(programs[2].fps), median(overBare));
    return 0;
}
