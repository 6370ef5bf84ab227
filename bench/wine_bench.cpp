// The Wine rows: frames per second of velmo.exe (zyr's Win32 platform) under Wine against the
// same drawing in a bare Win32 loop under Wine (what velmo itself costs there), and against velmo
// (GLFW) on Linux (what Wine costs), run interleaved under one private X server at 640 x 480.
// Each rate is taken from a run of 1 frame and a run of FRAMES, so starting and ending (slow
// under Wine) drop out. Further arguments are more Windows programs that take a frame count (an
// earlier velmo.exe, say), each run in every round and printed against the bare loop too.
//   wine_bench [ROUNDS] [FRAMES] [PROGRAM.exe]...
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "support/process.h"
#include "tests/support/wine.h"

namespace {

struct Program {
    std::string name;
    std::vector<std::string> command; // the frame count is added at the end
    std::vector<double> fps;
};

bool measure(Program* program, int frames) {
    std::vector<std::string> one = program->command, many = program->command;
    one.push_back("1");
    many.push_back(std::to_string(frames));
    Run a = runToEnd(one, -1, -1, 120.0);
    Run b = runToEnd(many, -1, -1, 120.0);
    if (a.status != 0 || b.status != 0 || b.seconds <= a.seconds) {
        fprintf(stderr, "wine_bench: %s failed (1 frame: status %d, %.2f s; %d frames: status %d, %.2f s)\n",
                program->name.c_str(), a.status, a.seconds, frames, b.status, b.seconds);
        return false;
    }
    program->fps.push_back(framesPerSecond(a, b, frames));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    int frames = argc > 2 ? atoi(argv[2]) : 2000;
    if (!startPrivateXServer() || !startWine()) {
        fprintf(stderr, "wine_bench: cannot start Xvfb or make a Wine prefix\n");
        return 1;
    }
    enum { VELMO_EXE, BARE_WIN32, VELMO_LINUX };
    std::vector<Program> programs = {{"velmo.exe (Wine)", wineCommand(VELMO_EXE_PATH), {}},
                                     {"bare loop (Wine)", wineCommand(WINDOWS_BARE_GEARS_PATH), {}},
                                     {"velmo (Linux)", {VELMO_PATH}, {}}};
    for (int extra = 3; extra < argc; extra++) {
        std::string path = argv[extra];
        programs.push_back({path.substr(path.find_last_of('/') + 1) + " (Wine)", wineCommand(path), {}});
    }
    // Wine's desktop process leaves a few seconds after the last window and takes many seconds
    // to come back: an idle window (the probe, waiting in the event mode) keeps it for the
    // whole run. Its start also starts Wine's services, outside any round.
    Child keeper;
    if (!spawnChild(&keeper, wineCommand(WINDOWS_PROBE_PATH, {"--event"})) ||
        !waitForLine(&keeper, "update 1", nullptr, 60000)) {
        fprintf(stderr, "wine_bench: the Wine desktop does not come up\n");
        return 1;
    }
    // What the timer's calls cost here, before the rounds.
    Child timerCost;
    if (!spawnChild(&timerCost, wineCommand(WINDOWS_TIMER_COST_PATH)) || waitChild(&timerCost, 120000) != 0) {
        fprintf(stderr, "wine_bench: timer_cost_win32 failed: %s\n", timerCost.err.c_str());
        return 1;
    }
    timerCost.out.erase(std::remove(timerCost.out.begin(), timerCost.out.end(), '\r'), timerCost.out.end());
    printf("%s\n", timerCost.out.c_str());
    std::vector<double> overBare, overLinux; // velmo.exe against the others, round by round
    printf("%d rounds of %d frames at 640 x 480 under Xvfb, %ld processors online\n", rounds, frames,
           sysconf(_SC_NPROCESSORS_ONLN));
    fflush(stdout);
    double benchStart = nowSeconds();
    bool ok = true;
    for (int round = 0; round < rounds && ok; round++) {
        for (Program& program : programs) {
            ok = ok && measure(&program, frames);
        }
        if (ok) {
            double exe = programs[VELMO_EXE].fps.back();
            overBare.push_back(exe / programs[BARE_WIN32].fps.back());
            overLinux.push_back(exe / programs[VELMO_LINUX].fps.back());
            printf("round %d of %d (%.0f s): velmo.exe %.0f, bare loop %.0f, velmo on Linux %.0f", round + 1, rounds,
                   nowSeconds() - benchStart, exe, programs[BARE_WIN32].fps.back(), programs[VELMO_LINUX].fps.back());
            for (size_t extra = VELMO_LINUX + 1; extra < programs.size(); extra++) {
                printf(", %s %.0f", programs[extra].name.c_str(), programs[extra].fps.back());
            }
            printf(" frames per second\n");
            fflush(stdout);
        }
    }
    waitChild(&keeper, 1);
    stopWine();
    if (!ok) {
        return 1;
    }
    printf("\n%-24s %10s %10s %10s %12s\n", "program", "fps median", "fps min", "fps max", "/ bare loop");
    for (const Program& program : programs) {
        std::vector<double> overBareLoop;
        for (size_t round = 0; round < program.fps.size(); round++) {
            overBareLoop.push_back(program.fps[round] / programs[BARE_WIN32].fps[round]);
        }
        printf("%-24s %10.0f %10.0f %10.0f %12.3f\n", program.name.c_str(), median(program.fps),
               *std::min_element(program.fps.begin(), program.fps.end()),
               *std::max_element(program.fps.begin(), program.fps.end()), median(overBareLoop));
    }
    printf("\n/ bare loop: the median of the per-round ratios to the bare Win32 loop under Wine.\n");
    printf("\nvelmo.exe / bare loop under Wine: %.3f (median of the per-round ratios %.3f)\n",
           median(programs[VELMO_EXE].fps) / median(programs[BARE_WIN32].fps), median(overBare));
    printf("velmo.exe under Wine / velmo on Linux: %.3f (median of the per-round ratios %.3f)\n",
           median(programs[VELMO_EXE].fps) / median(programs[VELMO_LINUX].fps), median(overLinux));
    return 0;
}
