/*
 * Measures child programs and condenses the figures. runToEnd starts a command and polls until it
 * is reaped, giving its time, peak memory and status; framesPerSecond sets two such runs against
 * each other, and median sums up several rounds.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

double nowSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

Run runToEnd(const std::vector<std::string>& command, int firstProcessor, int lastProcessor, double timeoutSeconds) {
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    double start = nowSeconds();
    pid_t pid = fork();
    if (pid == 0) {
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        if (firstProcessor >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int cpu = firstProcessor; cpu <= lastProcessor; cpu++) {
                CPU_SET(cpu, &set);
            }
            if (sched_setaffinity(0, sizeof set, &set) != 0) {
                // Leaves the child at once with a nonzero status, which the caller receives as
                // Run.status; 127 below likewise means execv failed.
                _exit(126);
            }
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        return {0.0, 0, -1};
    }
    // Polled every millisecond, so that a program that hangs cannot hang the benchmark; on runs
    // of seconds the millisecond is lost in the noise.
    int status = 0;
    rusage usage = {};
    bool killed = false;
    const timespec pause = {0, 1000000};
    pid_t ended = 0;
    // Zero means still running. After the kill the loop goes on until wait4 reaps the child, which
    // also fills usage.
    while ((ended = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        if (!killed && nowSeconds() - start > timeoutSeconds) {
            kill(pid, SIGKILL);
            killed = true;
        }
        nanosleep(&pause, nullptr);
    }
    double seconds = nowSeconds() - start;
    bool exited = ended == pid && !killed && WIFEXITED(status);
    return {seconds, usage.ru_maxrss, exited ? WEXITSTATUS(status) : -1};
}

double framesPerSecond(const Run& oneFrame, const Run& frames, int frameCount) {
    // The one-frame run cancels start, end and one frame: 3000 frames in 2.0 s against 0.5 s give
    // 2999 / 1.5, about 1999.
    return (frameCount - 1) / (frames.seconds - oneFrame.seconds);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    // Needs at least one value. 1, 2, 3, 4 give (2 + 3) / 2 = 2.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
