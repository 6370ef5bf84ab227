// What the frame-rate benchmarks share: running a program to its end, and the median of rounds.
#ifndef VELMO_BENCH_SUPPORT_H
#define VELMO_BENCH_SUPPORT_H

#include <string>
#include <vector>

// One program run to its end.
struct Run {
    double seconds; // from the start of the process to its end
    long peakKiB;   // its peak resident memory
    int status;     // its exit status, or -1 if it was killed or did not end in time
};

// Runs command (command[0] a path) with its standard output discarded. With firstProcessor 0 or
// more it may run only on processors firstProcessor to lastProcessor, as with taskset -c. A
// program still running after timeoutSeconds is killed.
Run runToEnd(const std::vector<std::string>& command, int firstProcessor = -1, int lastProcessor = -1,
             double timeoutSeconds = 300.0);

// Frames a second from a run of 1 frame and a run of frames: what starting and ending cost drops out.
double framesPerSecond(const Run& oneFrame, const Run& frames, int frameCount);

double median(std::vector<double> values);

// Seconds on a monotonic clock.
double nowSeconds();

#endif
