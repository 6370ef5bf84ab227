// Frames per second of velmo, of the same scene in a bare GLFW loop and of an empty frame, run
// interleaved under one private X server at 640 x 480, with the time to the first frame and the
// peak resident memory. Then the same with one busy process on the lowest allowed processor, the
// one velmo's timer pins itself to: velmo, the bare loop, and velmo kept off that processor as
// `taskset -c N` would.   frame_bench [ROUNDS] [FRAMES]
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "support/process.h"

namespace {

// A process that only spins, pinned to one processor, as another busy program would be.
pid_t startBusy(int processor) {
    pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(processor, &set);
        sched_setaffinity(0, sizeof set, &set);
        for (volatile unsigned long spin = 0;; spin = spin + 1) {
        }
    }
    return pid;
}

void stopBusy(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct Program {
    std::string name;
    const char* path;
    bool busy = false;       // runs while a busy process holds the lowest allowed processor
    bool slow = false;       // draws slowFrames instead of frames
    int firstProcessor = -1; // the processors it may use, or -1 for all
    int lastProcessor = -1;
    std::vector<double> fps = {};
    std::vector<double> overBare = {}; // against the bare loop without load, in the same round
    std::vector<double> firstFrame = {};
    long peakKiB = 0;
};

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    int frames = argc > 2 ? atoi(argv[2]) : 3000;
    // velmo on the busy processor is slow (each pinned timer sample waits for it): fewer frames.
    int slowFrames = std::max(frames / 8, 2);
    if (!startPrivateXServer()) {
        fprintf(stderr, "frame_bench: cannot start Xvfb\n");
        return 1;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    int lowest = -1;
    int highest = -1;
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++) {
        if (CPU_ISSET(cpu, &allowed)) {
            lowest = lowest < 0 ? cpu : lowest;
            highest = cpu;
        }
    }
    bool busyRows = highest > lowest;
    std::string busyName = " (" + std::to_string(lowest) + " busy)";
    std::vector<Program> programs = {
        {"velmo", VELMO_PATH},
        {"bare loop", BARE_GEARS_PATH},
        {"empty frame", EMPTY_FRAME_PATH},
    };
    if (busyRows) {
        programs.push_back({"velmo" + busyName, VELMO_PATH, true, true});
        programs.push_back({"bare loop" + busyName, BARE_GEARS_PATH, true});
        // Kept off the busy processor: on the last one alone, and on all the others.
        std::string last = std::to_string(highest);
        programs.push_back({"velmo -c " + last + busyName, VELMO_PATH, true, false, highest, highest});
        programs.push_back({"velmo -c " + std::to_string(lowest + 1) + "-" + last + busyName, VELMO_PATH, true, false,
                            lowest + 1, highest});
    }
    printf(
        "%d rounds of %d frames (%d for velmo with a busy processor) at 640 x 480 under Xvfb, %ld processors online\n",
        rounds, frames, slowFrames, sysconf(_SC_NPROCESSORS_ONLN));
    if (!busyRows) {
        printf("Only one processor allowed: no rows with a busy processor.\n");
    }
    fflush(stdout);
    double benchStart = nowSeconds();
    for (int round = 0; round < rounds; round++) {
        pid_t busy = -1;
        for (Program& program : programs) {
            if (program.busy && busy < 0) {
                busy = startBusy(lowest);
            }
            int count = program.slow ? slowFrames : frames;
            Run one = runToEnd({program.path, "1"}, program.firstProcessor, program.lastProcessor);
            Run many = runToEnd({program.path, std::to_string(count)}, program.firstProcessor, program.lastProcessor);
            if (one.status != 0 || many.status != 0) {
                fprintf(stderr, "frame_bench: %s failed\n", program.name.c_str());
                if (busy > 0) {
                    stopBusy(busy);
                }
                return 1;
            }
            program.fps.push_back(framesPerSecond(one, many, count));
            program.firstFrame.push_back(one.seconds);
            program.peakKiB = std::max({program.peakKiB, one.peakKiB, many.peakKiB});
        }
        if (busy > 0) {
            stopBusy(busy);
        }
        double bare = programs[1].fps.back();
        for (Program& program : programs) {
            program.overBare.push_back(program.fps.back() / bare);
        }
        printf("round %d of %d (%.0f s): velmo %.0f, bare loop %.0f frames per second", round + 1, rounds,
               nowSeconds() - benchStart, programs[0].fps.back(), bare);
        if (busyRows) {
            printf("; processor %d busy: velmo %.0f, off it %.0f and %.0f", lowest, programs[3].fps.back(),
                   programs[5].fps.back(), programs[6].fps.back());
        }
        printf("\n");
        fflush(stdout);
    }
    printf("\n%-22s %10s %10s %10s %12s %16s %12s\n", "program", "fps median", "fps min", "fps max", "/ bare loop",
           "first frame ms", "peak RSS MiB");
    for (const Program& program : programs) {
        printf("%-22s %10.0f %10.0f %10.0f %12.3f %16.1f %12.1f\n", program.name.c_str(), median(program.fps),
               *std::min_element(program.fps.begin(), program.fps.end()),
               *std::max_element(program.fps.begin(), program.fps.end()), median(program.overBare),
               median(program.firstFrame) * 1000.0, program.peakKiB / 1024.0);
    }
    printf("\n/ bare loop: the median of the per-round ratios to the bare loop's frame rate (no busy process).\n");
    printf("velmo / empty frame: %.3f\n", median(programs[0].fps) / median(programs[2].fps));
    if (busyRows) {
        printf("(%d busy): a process spinning on processor %d, the one velmo's timer pins to. -c: velmo allowed\n"
               "only those processors, as with taskset -c. On one processor alone Mesa's llvmpipe draws\n"
               "without helper threads.\n",
               lowest, lowest);
    }
    return 0;
}
