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

// Seconds for one run to its end, or a negative number if it failed.
double runSeconds(const std::vector<std::string>& command) {
    Child child;
    long long start = nowMs();
    if (!spawnChild(&child, command) || waitChild(&child, 120000) != 0) {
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
        fprintf(stderr, "wine_bench: %s failed\n", program->name);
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
    // Wine's first program in a new prefix starts its services: not part of any round.
    runSeconds(wineCommand(VELMO_EXE_PATH, {"1"}));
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
