// What one timer sample costs next to a plain clock reading, and what building the gears costs.
#include <benchmark/benchmark.h>

#include <time.h>

#include <map>
#include <string>

#include "geometry/gear.h"
#include "render/scene.h"
#include "tests/support/doubles.h"
#include "timing/timer.h"

namespace {

void plainClockReading(benchmark::State& state) {
    timespec now;
    for (auto _ : state) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        benchmark::DoNotOptimize(now);
    }
}
BENCHMARK(plainClockReading);

void pinnedTimerSample(benchmark::State& state) {
    timerInit();
    timerSample();
    for (auto _ : state) {
        benchmark::DoNotOptimize(timerSample());
    }
    if (timerLastError() != 0) {
        state.SkipWithError("timerSample failed");
    }
}
BENCHMARK(pinnedTimerSample);

void buildThreeGears(benchmark::State& state) {
    for (auto _ : state) {
        glRecorderReset();
        for (int gear = 0; gear < kGearCount; gear++) {
            buildGear(sceneGearParams(gear));
        }
        benchmark::DoNotOptimize(glCalls().data());
    }
    state.counters["calls"] = (double)glCalls().size();
}
BENCHMARK(buildThreeGears);

// Keeps each benchmark's time per iteration so the ratio can be printed after the table.
struct RecordingReporter : benchmark::ConsoleReporter {
    RecordingReporter() : ConsoleReporter(OO_Tabular) {} // plain text: the output goes to logs
    std::map<std::string, double> nanoseconds;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double sample = reporter.nanoseconds["pinnedTimerSample"];
    double plain = reporter.nanoseconds["plainClockReading"];
    if (sample > 0 && plain > 0) {
        printf("\ntimerSample: %.0f ns, plain clock_gettime: %.1f ns, ratio %.0f x\n", sample, plain, sample / plain);
        printf("two samples a frame: %.1f us\n", 2 * sample / 1000.0);
    }
    return 0;
}
