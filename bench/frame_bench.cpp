// Frames per second of velmo, of the same scene in a bare GLFW loop and of an empty frame, run
// interleaved under one private X server at 640 x 480, with the time to the first frame and the
// peak resident memory.   frame_bench [ROUNDS] [FRAMES]
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

struct Run {
    double seconds;
    long peakKiB;
    int status;
};

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Runs a program to its end, its output discarded, and measures the whole process.
Run runTimed(const char* path, const std::string& frames) {
    double start = now();
    pid_t pid = fork();
    if (pid == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        execl(path, path, frames.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    wait4(pid, &status, 0, &usage);
    return {now() - start, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Program {
    const char* name;
    const char* path;
    std::vector<double> fps;
    std::vector<double> firstFrame;
    long peakKiB;
};

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    int frames = argc > 2 ? atoi(argv[2]) : 3000;
    if (!startPrivateXServer()) {
        fprintf(stderr, "frame_bench: cannot start Xvfb\n");
        return 1;
    }
    Program programs[] = {{"velmo", VELMO_PATH, {}, {}, 0},
                          {"bare loop", BARE_GEARS_PATH, {}, {}, 0},
                          {"empty frame", EMPTY_FRAME_PATH, {}, {}, 0}};
    std::vector<double> velmoOverBare;
    printf("%d rounds of %d frames at 640 x 480 under Xvfb, %ld processors online\n", rounds, frames,
           sysconf(_SC_NPROCESSORS_ONLN));
    for (int round = 0; round < rounds; round++) {
        for (Program& program : programs) {
            Run one = runTimed(program.path, "1");
            Run many = runTimed(program.path, std::to_string(frames));
            if (one.status != 0 || many.status != 0) {
                fprintf(stderr, "frame_bench: %s failed\n", program.name);
                return 1;
            }
            program.fps.push_back((frames - 1) / (many.seconds - one.seconds));
            program.firstFrame.push_back(one.seconds);
            program.peakKiB = std::max({program.peakKiB, one.peakKiB, many.peakKiB});
        }
        velmoOverBare.push_back(programs[0].fps.back() / programs[1].fps.back());
    }
    printf("\n%-12s %10s %10s %10s %16s %12s\n", "program", "fps median", "fps min", "fps max", "first frame ms",
           "peak RSS MiB");
    for (const Program& program : programs) {
        printf("%-12s %10.0f %10.0f %10.0f %16.1f %12.1f\n", program.name, median(program.fps),
               *std::min_element(program.fps.begin(), program.fps.end()),
               *std::max_element(program.fps.begin(), program.fps.end()), median(program.firstFrame) * 1000.0,
               program.peakKiB / 1024.0);
    }
    printf("\nvelmo / bare loop:   %.3f (median of the per-round ratios %.3f)\n",
           median(programs[0].fps) / median(programs[1].fps), median(velmoOverBare));
    printf("velmo / empty frame: %.3f\n", median(programs[0].fps) / median(programs[2].fps));
    return 0;
}
