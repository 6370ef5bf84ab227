// The Wine row: frames per second of velmo.exe (zyr's Win32 platform) under Wine against velmo
// (GLFW) on Linux, run interleaved under one private X server at 640 x 480. Each rate is taken
// from a run of 1 frame and a run of FRAMES, so starting and ending (slow under Wine) drop out.
//   wine_bench [ROUNDS] [FRAMES]
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/wine.h"

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds for one run to its end, or a negative number if it failed (said on stderr).
double runSeconds(const std::vector<std::string>& command) {
    Child child;
    long long start = nowMs();
    if (!spawnChild(&child, command)) {
        return -1.0;
    }
    int status = waitChild(&child, 120000);
    if (status != 0) {
        fprintf(stderr, "wine_bench: %s %s: status %d %s\n", command[0].c_str(), command.back().c_str(), status,
                child.err.c_str());
        return -1.0;
    }
    return (nowMs() - start) / 1000.0;
}

struct Program {
    const char* name;
    std::vector<std::string> command; // the frame count is added at the end
    std::vector<double> fps;
};

bool measure(Program* program, int frames) {
    std::vector<std::string> one = program->command, many = program->command;
    one.push_back("1");
    many.push_back(std::to_string(frames));
    double a = runSeconds(one), b = runSeconds(many);
    if (a < 0.0 || b < 0.0 || b <= a) {
        fprintf(stderr, "wine_bench: %s failed (1 frame %.2f s, %d frames %.2f s)\n", program->name, a, frames, b);
        return false;
    }
    program->fps.push_back((frames - 1) / (b - a));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    int frames = argc > 2 ? atoi(argv[2]) : 3000;
    if (!startPrivateXServer() || !startWine()) {
        fprintf(stderr, "wine_bench: cannot start Xvfb or make a Wine prefix\n");
        return 1;
    }
    Program programs[] = {{"velmo (Linux)", {VELMO_PATH}, {}}, {"velmo.exe (Wine)", wineCommand(VELMO_EXE_PATH), {}}};
    // Wine's desktop process leaves a few seconds after the last window and takes many seconds
    // to come back: an idle window (the probe, waiting in the event mode) keeps it for the
    // whole run. Its start also starts Wine's services, outside any round.
    Child keeper;
    if (!spawnChild(&keeper, wineCommand(WINDOWS_PROBE_PATH, {"--event"})) ||
        !waitForLine(&keeper, "update 1", nullptr, 60000)) {
        fprintf(stderr, "wine_bench: the Wine desktop does not come up\n");
        return 1;
    }
    std::vector<double> ratios;
    printf("%d rounds of %d frames at 640 x 480 under Xvfb, %ld processors online\n", rounds, frames,
           sysconf(_SC_NPROCESSORS_ONLN));
    bool ok = true;
    for (int round = 0; round < rounds && ok; round++) {
        for (Program& program : programs) {
            ok = ok && measure(&program, frames);
        }
        if (ok) {
            ratios.push_back(programs[1].fps.back() / programs[0].fps.back());
        }
    }
    waitChild(&keeper, 1);
    stopWine();
    if (!ok) {
        return 1;
    }
    printf("\n%-18s %10s %10s %10s\n", "program", "fps median", "fps min", "fps max");
    for (const Program& program : programs) {
        printf("%-18s %10.0f %10.0f %10.0f\n", program.name, median(program.fps),
               *std::min_element(program.fps.begin(), program.fps.end()),
               *std::max_element(program.fps.begin(), program.fps.end()));
    }
    printf("\nWine / Linux: %.3f (median of the per-round ratios %.3f)\n",
           median(programs[1].fps) / median(programs[0].fps), median(ratios));
    return 0;
}
