// What --screenshot without a frame count costs: velmo --stats against velmo --stats --screenshot
// FILE, each running for a fixed time under one private X server at 640 x 480 and ended by an
// Escape from xdotool, interleaved over rounds. The rates are velmo's own --stats figures.
//   screenshot_bench [ROUNDS] [SECONDS]
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "support/process.h"

namespace {

struct Row {
    const char* name;
    bool screenshot;
    std::vector<double> fps;
};

// Runs velmo for about seconds and returns its frame rate, or a negative number if it failed.
double framesPerSecondUntilEscape(const std::string& shotPath, bool screenshot, double seconds) {
    std::vector<std::string> command = {VELMO_PATH, "--stats"};
    if (screenshot) {
        command.push_back("--screenshot");
        command.push_back(shotPath);
    }
    Child velmo;
    if (!spawnChild(&velmo, command)) {
        return -1.0;
    }
    // Its window, polled for (search --sync would wait for ever on a velmo that ended at once).
    std::string window;
    long long deadline = nowMs() + 30000;
    while (window.empty() && nowMs() < deadline && (velmo.outFd >= 0 || velmo.errFd >= 0)) {
        pump(&velmo, 50);
        window = xdotool("search --name '^Velmo 1 - '");
    }
    if (window.empty()) {
        int status = waitChild(&velmo, 1000);
        fprintf(stderr, "screenshot_bench: no window from velmo (status %d): %s\n", status, velmo.err.c_str());
        return -1.0;
    }
    usleep((useconds_t)(seconds * 1e6));
    xdotool("key Escape");
    int status = waitChild(&velmo, 30000);
    std::string line;
    unsigned long long frames = 0;
    double drawnSeconds = 0.0, fps = 0.0;
    if (status != 0 || !waitForLine(&velmo, "Drew ", &line, 1) ||
        sscanf(line.c_str(), "Drew %llu frames in %lf s: %lf", &frames, &drawnSeconds, &fps) != 3) {
        fprintf(stderr, "screenshot_bench: velmo%s: status %d, %s%s\n", screenshot ? " --screenshot" : "", status,
                velmo.out.c_str(), velmo.err.c_str());
        return -1.0;
    }
    return fps;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? atoi(argv[1]) : 5;
    double seconds = argc > 2 ? atof(argv[2]) : 3.0;
    if (!startPrivateXServer()) {
        fprintf(stderr, "screenshot_bench: cannot start Xvfb\n");
        return 1;
    }
    char folder[] = "/tmp/velmo_screenshot_bench_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        fprintf(stderr, "screenshot_bench: cannot make a temporary folder\n");
        return 1;
    }
    std::string shotPath = std::string(folder) + "/last.png";
    Row rows[] = {{"velmo --stats", false, {}}, {"velmo --stats --screenshot FILE", true, {}}};
    std::vector<double> ratios;
    printf("%d rounds of %.1f s each, ended by Escape, at 640 x 480 under Xvfb, %ld processors online\n", rounds,
           seconds, sysconf(_SC_NPROCESSORS_ONLN));
    fflush(stdout);
    bool ok = true;
    for (int round = 0; round < rounds && ok; round++) {
        for (Row& row : rows) {
            double fps = framesPerSecondUntilEscape(shotPath, row.screenshot, seconds);
            ok = ok && fps > 0.0;
            row.fps.push_back(fps);
        }
        if (ok) {
            ratios.push_back(rows[1].fps.back() / rows[0].fps.back());
            printf("round %d of %d: %.0f and %.0f frames per second (%.3f)\n", round + 1, rounds, rows[0].fps.back(),
                   rows[1].fps.back(), ratios.back());
            fflush(stdout);
        }
    }
    bool saved = access(shotPath.c_str(), F_OK) == 0;
    unlink(shotPath.c_str());
    rmdir(folder);
    if (!ok) {
        return 1;
    }
    printf("\n%-32s %10s %10s %10s\n", "program", "fps median", "fps min", "fps max");
    for (const Row& row : rows) {
        printf("%-32s %10.0f %10.0f %10.0f\n", row.name, median(row.fps),
               *std::min_element(row.fps.begin(), row.fps.end()), *std::max_element(row.fps.begin(), row.fps.end()));
    }
    printf("\nwith --screenshot / without: %.3f (median of the per-round ratios %.3f)%s\n",
           median(rows[1].fps) / median(rows[0].fps), median(ratios), saved ? "" : "; no picture was saved");
    return saved ? 0 : 1;
}
