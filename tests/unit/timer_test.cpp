// The pinned timer: every path through a scripted operating system, then the real Linux calls.
#include <gtest/gtest.h>

#include <math.h>
#include <sched.h>
#include <string.h>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "timing/timer.h"
#include "timing/timer_os.h"

namespace {

using Cpus = std::set<int>;

// Tests the timer at two levels through the table of system calls that timerUseOs installs. The
// first tests use kFakeOs, whose functions read and write the global fake: a test scripts the
// system there, calls timerInit and timerSample, then checks the recorded pins, the set in force
// and timerState(). The Linux tests use a table that forwards to the real calls and notes the
// thread's mask at each reading. The last test runs the timer in a thread of its own while the
// main thread changes that thread's mask. The table has to be in place before timerInit is called.
TimerCpuSet toSet(const Cpus& cpus) {
    TimerCpuSet set;
    memset(&set, 0, sizeof set);
    for (int cpu : cpus) {
        // Processor 100 is bit 36 of word 1. The cast matters because shifting a plain int by 32
        // or more is undefined.
        set.words[cpu / 64] |= (uint64_t)1 << (cpu % 64);
    }
    return set;
}

Cpus fromSet(const TimerCpuSet& set) {
    Cpus cpus;
    for (int cpu = 0; cpu < TIMER_CPU_LIMIT; cpu++) {
        if ((set.words[cpu / 64] >> (cpu % 64)) & 1) {
            cpus.insert(cpu);
        }
    }
    return cpus;
}

Cpus range(int first, int last) {
    Cpus cpus;
    // Both ends are included, and a last below first gives the empty set.
    for (int cpu = first; cpu <= last; cpu++) {
        cpus.insert(cpu);
    }
    return cpus;
}

// A set as a list such as "0-3,8".
std::string text(const Cpus& cpus) {
    std::string out;
    for (auto it = cpus.begin(); it != cpus.end();) {
        int first = *it, last = *it;
        // A std::set is sorted and has no duplicates, so a run of neighbours ends at the first
        // gap. The iterator moves on here and not in the outer loop, which therefore starts each
        // time at the next run.
        for (++it; it != cpus.end() && *it == last + 1; ++it) {
            last = *it;
        }
        out += (out.empty() ? "" : ",") + std::to_string(first);
        if (last != first) {
            out += "-" + std::to_string(last);
        }
    }
    return out;
}

// A scripted operating system: the process set in force, what it refuses, and every pin.
struct FakeOs {
    bool processOk = true;
    bool affinityOk = true;
    Cpus process = {0, 1}; // the set in force, as the query reports it
    Cpus system = range(0, 7);
    // Only a pin to one of these alone is refused; a larger set that contains them is accepted, so
    // the whole set can still be given back.
    Cpus refused; // processors that cannot be pinned alone
    bool refuseAll = false;
    // Past the end of this list a reading is its index times 100.
    std::vector<int64_t> counts;  // counter readings, in order
    std::vector<bool> countFails; // a true makes that reading fail
    // Failed readings advance it as well, so one index serves both counts and countFails.
    size_t nextCount = 0;
    bool frequencyOk = true;
    int64_t frequency = 1000;
    // Refused calls are listed too, which lets a test count the attempts.
    std::vector<std::string> pins;     // every setAffinity call, as a list
    Cpus atCount;                      // the set in force at the latest reading
    std::function<void()> duringCount; // what another program does while a reading is taken
};

// Global because the functions in the table capture nothing and have no other way to reach the
// script.
FakeOs fake;

// The entries go by position: currentProcess, affinity, setAffinity, counter and frequency, as
// kWatchedLinux names them. Each returns 1 for success and 0 for failure.
const TimerOs kFakeOs = {
    [](void** handle) {
        *handle = &fake;
        return fake.processOk ? 1 : 0;
    },
    [](void*, TimerCpuSet* process, TimerCpuSet* system) {
        *process = toSet(fake.process);
        *system = toSet(fake.system);
        // Both sets are filled in even when the query is made to fail, so a timer that ignored the
        // result would go on to pin, and the tests would see it.
        return fake.affinityOk ? 1 : 0;
    },
    [](void*, const TimerCpuSet* set) {
        Cpus cpus = fromSet(*set);
        fake.pins.push_back(text(cpus));
        // An empty set is refused outright. A refusal leaves fake.process as it was, so the set in
        // force changes on success alone.
        if (cpus.empty() || (cpus.size() == 1 && (fake.refuseAll || fake.refused.count(*cpus.begin())))) {
            return 0;
        }
        fake.process = cpus;
        return 1;
    },
    [](int64_t* value) {
        size_t index = fake.nextCount++;
        // A failing reading uses up its index but does not touch atCount or run duringCount.
        if (index < fake.countFails.size() && fake.countFails[index]) {
            return 0;
        }
        // Copied before duringCount runs, so it holds what the timer itself set and not the
        // outside change.
        fake.atCount = fake.process;
        if (fake.duringCount) {
            fake.duringCount();
        }
        *value = index < fake.counts.size() ? fake.counts[index] : (int64_t)index * 100;
        return 1;
    },
    [](int64_t* value) {
        *value = fake.frequency;
        return fake.frequencyOk ? 1 : 0;
    },
};

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Table tests call this again for each row. It resets the script but not the timer, whose
        // state lasts until the next timerInit.
        fake = FakeOs();
        timerUseOs(&kFakeOs);
    }
    // Null puts the timer back on the platform's own table, so that later tests do not reach the
    // fake.
    void TearDown() override { timerUseOs(nullptr); }
};

TEST_F(TimerTest, FirstSampleTakesTheLowestUsableProcessorOfTheWholeSet) {
    struct Case {
        const char* what;
        Cpus process, system, refused;
        int chosen;
    };
    // A processor must be in both sets, so {0, 1, 2, 3} with a system set of {1, 3} gives 1.
    // Several rows sit around 63 and 64, where the set goes from one 64-bit word to the next, and
    // others reach the top of the last word. Processor 5 refuses pins but is chosen all the same,
    // as the process already runs on it alone.
    const Case cases[] = {
        {"processors 0 and 1", {0, 1}, range(0, 7), {}, 0},
        {"processors 2 and 3 only", {2, 3}, range(0, 7), {}, 2},
        {"the lowest is refused", {2, 3}, range(0, 7), {2}, 3},
        {"the system set narrows it", {0, 1, 2, 3}, {1, 3}, {}, 1},
        {"only processors past 31", range(32, 63), range(0, 63), {}, 32},
        {"only processor 63", {63}, range(0, 63), {}, 63},
        {"processors 63 and 64", {63, 64}, range(0, 127), {}, 63},
        {"processors 63 and 64, 63 refused", {63, 64}, range(0, 127), {63}, 64},
        {"only processor 100", {100}, range(0, 127), {}, 100},
        {"alone on processor 5, which refuses pins", {5}, range(0, 7), {5}, 5},
        {"processors 64 and above", range(64, 200), range(0, 255), {}, 64},
        {"processors 1024 and 5000", {1024, 5000}, range(0, TIMER_CPU_LIMIT - 1), {}, 1024},
        {"only the last processor there can be",
         {TIMER_CPU_LIMIT - 1},
         range(0, TIMER_CPU_LIMIT - 1),
         {},
         TIMER_CPU_LIMIT - 1},
        {"all of them, the first 4096 refused", range(0, TIMER_CPU_LIMIT - 1), range(0, TIMER_CPU_LIMIT - 1),
         range(0, 4095), 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fake.process = c.process;
        fake.system = c.system;
        fake.refused = c.refused;
        // One scripted reading is enough: a refused pin takes none, so the start must be this
        // first value.
        fake.counts = {500};
        ASSERT_EQ(timerInit(), 1);
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerState().cpuChosen, 1);
        EXPECT_EQ(timerState().cpu, c.chosen);
        EXPECT_EQ(fake.atCount, Cpus{c.chosen}) << "the reading is taken pinned to that one alone";
        EXPECT_EQ(timerState().startCount, 500.0);
        EXPECT_EQ(fake.process, c.process) << "the whole set is given back";
        if (c.process.size() == 1) {
            EXPECT_TRUE(fake.pins.empty()) << "alone on it already: nothing to pin or give back";
        } else {
            // What is given back is the process's own set, not its overlap with the system set: in
            // the row narrowed to {1, 3} the last call is still "0-3".
            EXPECT_EQ(fake.pins.back(), text(c.process));
        }
        // Refusals passed over on the way to a usable processor leave no error code.
        EXPECT_EQ(timerLastError(), 0);
    }
}

TEST_F(TimerTest, LaterSamplesReturnToTheChosenProcessorAndMeasure) {
    fake.process = {1, 2};
    fake.counts = {1000, 1500, 4000};
    timerInit();
    ASSERT_EQ(timerSample(), 1);
    EXPECT_LT(timerElapsed(), 0.0) << "before any later sample: (0 - start) / frequency";
    // No stop has been taken yet, so the stop is still 0: (0 - 1000) / 1000 = -1.
    EXPECT_EQ(timerElapsed(), -1.0);
    ASSERT_EQ(timerSample(), 1);
    EXPECT_EQ(fake.atCount, Cpus{1});
    EXPECT_EQ(timerElapsed(), 0.5);
    ASSERT_EQ(timerSample(), 1);
    // Time runs from the first sample and not from the previous one: (4000 - 1000) / 1000 = 3.
    EXPECT_EQ(timerElapsed(), 3.0);
    // Each of the three samples pins to processor 1 and then gives the whole set back.
    EXPECT_EQ(fake.pins, (std::vector<std::string>{"1", "1-2", "1", "1-2", "1", "1-2"}));
}

// Once the system has refused every processor it will not pin at all: the readings are taken
// where the process runs, and time goes on.
TEST_F(TimerTest, ASystemThatRefusesEveryPinIsReadUnpinnedFromThenOn) {
    fake.refuseAll = true;
    fake.counts = {1000, 1250, 3000};
    timerInit();
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerState().unpinned, 1);
    EXPECT_EQ(timerState().startCount, 1000.0);
    // Nothing is given back here, because no pin ever took hold.
    EXPECT_EQ(fake.pins, (std::vector<std::string>{"0", "1"})) << "each processor was tried once";
    EXPECT_EQ(fake.process, (Cpus{0, 1}));
    fake.pins.clear();
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerElapsed(), 0.25);
    // Pins would be accepted again from here on, but the timer has noted that it reads unpinned
    // and does not try.
    fake.refuseAll = false;
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerElapsed(), 2.0);
    EXPECT_TRUE(fake.pins.empty()) << "no more pins are tried";
    EXPECT_EQ(timerLastError(), 0);
    timerInit();
    EXPECT_EQ(timerState().unpinned, 0) << "timerInit tries pinning again";
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerState().cpuChosen, 1);
}

// Where the sets cannot be read there is nothing to pin to and nothing to give back.
TEST_F(TimerTest, AFailedAffinityQueryReadsTheCounterUnpinned) {
    struct Case {
        const char* what;
        bool processOk, affinityOk;
    };
    const Case cases[] = {{"the query fails", true, false}, {"the process handle fails", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fake.processOk = c.processOk;
        fake.affinityOk = c.affinityOk;
        // At 1000 counts a second, the later readings lie 2, 2.5 and 3 seconds after the first.
        fake.counts = {1000, 3000, 3500, 4000};
        timerInit();
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerElapsed(), 2.0);
        EXPECT_TRUE(fake.pins.empty());
        EXPECT_EQ(timerState().cpuChosen, 0);
        EXPECT_EQ(timerLastError(), 0);
        // Unlike a refusal of every pin, a failed query is not held against later samples: the
        // next one asks again.
        fake.processOk = fake.affinityOk = true; // readable again: pinned from now on
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerState().cpuChosen, 1);
        EXPECT_EQ(fake.atCount, Cpus{0});
        EXPECT_EQ(timerElapsed(), 2.5) << "the start is kept";
        fake.affinityOk = false; // and a chosen timer reads unpinned while it fails
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerElapsed(), 3.0);
        EXPECT_EQ(timerState().cpuChosen, 1);
    }
}

TEST_F(TimerTest, EachFailureSetsItsCodeAndLeavesTheSetAsItWas) {
    struct Case {
        const char* what;
        void (*arrange)();
        int samplesBefore; // successful samples before the failing one
        int code;
    };
    // The same trouble gives a start code while there is no start yet and a stop code afterwards,
    // even when the timer is choosing again. A chosen processor that refuses the pin gives
    // TIMER_NO_STOP_CPU, while one that has left the set gives TIMER_CPU_UNAVAILABLE. In the last
    // row the lost sample takes no reading, so the second entry of countFails meets the sample
    // that chooses again.
    const Case cases[] = {
        {"no processor for the first sample", [] { fake.system = {}; }, 0, TIMER_NO_START_CPU},
        {"first reading fails", [] { fake.countFails = {true}; }, 0, TIMER_NO_START_TIME},
        {"no processor later", [] { fake.system = {}; }, 1, TIMER_NO_STOP_CPU},
        {"chosen processor refused later", [] { fake.refused = {0}; }, 1, TIMER_NO_STOP_CPU},
        {"chosen processor left the set", [] { fake.process = {1}; }, 1, TIMER_CPU_UNAVAILABLE},
        {"later reading fails",
         [] {
             fake.countFails = {false, true};
         },
         1, TIMER_NO_STOP_TIME},
        {"no processor when choosing again", [] { fake.system = {}; }, -1, TIMER_NO_STOP_CPU},
        {"reading fails when choosing again",
         [] {
             fake.countFails = {false, true};
         },
         -1, TIMER_NO_STOP_TIME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        timerInit();
        for (int i = 0; i < c.samplesBefore; i++) {
            ASSERT_EQ(timerSample(), 1);
        }
        if (c.samplesBefore < 0) { // chosen, then lost: the failing sample chooses again
            ASSERT_EQ(timerSample(), 1);
            fake.refused = {0};
            ASSERT_EQ(timerSample(), 0);
            // The refusal is lifted so that the next failure can come only from what the row
            // arranges.
            fake.refused = {};
            ASSERT_EQ(timerState().cpuChosen, 0);
        }
        c.arrange();
        // Taken after arrange, which may itself change the set: the sample must leave the narrowed
        // set, not the earlier one.
        Cpus before = fake.process;
        EXPECT_EQ(timerSample(), 0);
        EXPECT_EQ(timerLastError(), c.code);
        EXPECT_EQ(fake.process, before) << "the set is as it was";
        EXPECT_NE(timerErrorMessage(c.code), nullptr);
    }
}

// A lost processor costs one sample (one frame); the next one chooses again from the lowest
// available, and the interval runs on from the first start.
TEST_F(TimerTest, AfterALostProcessorTheNextSampleChoosesAgain) {
    struct Case {
        const char* what;
        void (*lose)();
        int code;
        int next; // the processor chosen again
    };
    // Leaving the process set and leaving the system set both count as unavailable. With the
    // system down to 2-7, the process set {0, 1, 2} leaves only 2 to choose.
    const Case cases[] = {
        {"processor 0 left the set",
         [] {
             fake.process = {1, 3};
         },
         TIMER_CPU_UNAVAILABLE, 1},
        {"processor 0 refuses the pin", [] { fake.refused = {0}; }, TIMER_NO_STOP_CPU, 1},
        {"processor 0 went offline", [] { fake.system = range(2, 7); }, TIMER_CPU_UNAVAILABLE, 2},
        {"the set was narrowed past 63",
         [] {
             fake.process = {70, 64};
             fake.system = range(0, 127);
         },
         TIMER_CPU_UNAVAILABLE, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fake.process = {0, 1, 2};
        // The two good samples read 1000 and 2000 and the lost one reads nothing, so the next
        // reads 3000, 2 seconds after the start. Had the lost sample taken a reading, the result
        // would be 3.
        fake.counts = {1000, 2000, 3000, 4000, 5000};
        timerInit();
        ASSERT_EQ(timerSample(), 1);
        ASSERT_EQ(timerSample(), 1);
        c.lose();
        Cpus narrowed = fake.process;
        EXPECT_EQ(timerSample(), 0);
        EXPECT_EQ(timerLastError(), c.code);
        EXPECT_EQ(timerState().cpuChosen, 0);
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerState().cpu, c.next);
        EXPECT_EQ(fake.atCount, Cpus{c.next});
        EXPECT_EQ(fake.process, narrowed) << "the narrowed set stays";
        EXPECT_EQ(timerState().startCount, 1000.0) << "the start is kept";
        EXPECT_EQ(timerElapsed(), 2.0) << "the failed sample took no reading";
        fake.process.insert(0); // processor 0 is back: the new choice stays while it is there
        fake.system.insert(0);
        fake.refused.clear();
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerState().cpu, c.next);
        EXPECT_EQ(timerLastError(), c.code) << "a success does not clear the code";
    }
    // Starts from what the last row left behind: an error code, a start and a chosen processor.
    timerInit();
    EXPECT_EQ(timerLastError(), 0) << "only timerInit clears it";
    EXPECT_EQ(timerState().cpuChosen, 0);
    EXPECT_EQ(timerState().started, 0);
}

// The set is given back only while it is the one the timer pinned: another program's change
// made during the sample stays.
TEST_F(TimerTest, ASetChangedFromOutsideDuringASampleIsKept) {
    struct Case {
        const char* what;
        void (*outside)();
        Cpus after;
        bool givenBack;
    };
    // The outside change goes to processor 1 because a change to 0 would look just like the
    // timer's own pin. When the set cannot be read, the timer cannot tell and gives its saved set
    // back.
    const Case cases[] = {
        {"nothing changed", [] {}, {0, 1}, true},
        {"narrowed to processor 1", [] { fake.process = {1}; }, {1}, false},
        {"widened to 0-3", [] { fake.process = range(0, 3); }, range(0, 3), false},
        {"the set cannot be read: given back", [] { fake.affinityOk = false; }, {0, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        timerInit();
        ASSERT_EQ(timerSample(), 1);
        fake.pins.clear();
        // Set after the first sample, so that the change falls in the second, between its pin and
        // the moment the set would be given back.
        fake.duringCount = c.outside;
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(fake.process, c.after);
        // Two calls are the pin and the return of the set; one call is the pin alone.
        EXPECT_EQ(fake.pins.size(), c.givenBack ? 2u : 1u);
    }
}

TEST_F(TimerTest, FailedFrequencyQueryGivesCodeOneAndANonFiniteElapsedTime) {
    fake.frequencyOk = false;
    EXPECT_EQ(timerInit(), 0);
    EXPECT_EQ(timerLastError(), TIMER_NO_FREQUENCY);
    // The fake still writes 1000 through the pointer here, but a failed query must leave the
    // frequency at 0.
    EXPECT_EQ(timerState().frequency, 0.0);
    fake.counts = {100, 300};
    EXPECT_EQ(timerSample(), 1) << "samples do not depend on the frequency";
    EXPECT_EQ(timerSample(), 1);
    // (300 - 100) / 0 is infinity in floating point.
    EXPECT_TRUE(isinf(timerElapsed()));
    // Clears the start and stop counts, which is what turns the division below into 0 / 0.
    timerInit();
    EXPECT_TRUE(isnan(timerElapsed())) << "0 / 0 before any sample";
}

TEST(TimerMessages, EachCodeHasItsMessage) {
    const char* expected[] = {nullptr,
                              "Cannot get clock frequency\n",
                              "Cannot get start time\n",
                              "Cannot get stop time\n",
                              "No processor available to get start time\n",
                              "No processor available to get stop time\n",
                              "Cannot specify processor\n",
                              nullptr};
    // Goes one past the last code, and the index into expected is the code itself, so the
    // numbering of the codes is checked along with the texts.
    for (int code = 0; code <= 7; code++) {
        const char* message = timerErrorMessage(code);
        if (expected[code] == nullptr) {
            EXPECT_EQ(message, nullptr) << code;
        } else {
            EXPECT_STREQ(message, expected[code]) << code;
        }
    }
    EXPECT_EQ(timerErrorMessage(-1), nullptr);
}

// The real calls, watched through a table that forwards to them.
struct LinuxWatch {
    // The thread's mask at the latest reading.
    cpu_set_t atCount;
    cpu_set_t outside; // set from "outside" during the reading when change is 1
    int change;
};
LinuxWatch watch;

const TimerOs kWatchedLinux = {
    timerPlatformOs.currentProcess,
    timerPlatformOs.affinity,
    timerPlatformOs.setAffinity,
    [](int64_t* value) {
        // A pid of 0 means the calling thread, here the one that is taking the sample.
        sched_getaffinity(0, sizeof watch.atCount, &watch.atCount);
        if (watch.change) {
            // The timer has already pinned at this point and has not yet looked at the set again,
            // so this acts as a change from outside in the middle of a sample.
            sched_setaffinity(0, sizeof watch.outside, &watch.outside);
        }
        return timerPlatformOs.counter(value);
    },
    timerPlatformOs.frequency,
};

int lowestCpu(const cpu_set_t& set, int from = 0) {
    for (int cpu = from; cpu < CPU_SETSIZE; cpu++) {
        if (CPU_ISSET(cpu, &set)) {
            return cpu;
        }
    }
    // No processor at or after from is in the set.
    return -1;
}

cpu_set_t onlyCpus(std::initializer_list<int> cpus) {
    cpu_set_t set;
    // A local cpu_set_t starts with undefined contents, and CPU_SET only adds to it.
    CPU_ZERO(&set);
    for (int cpu : cpus) {
        CPU_SET(cpu, &set);
    }
    return set;
}

class LinuxTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before a test or the timer can narrow it. TearDown sets it again even after a
        // failed assertion, so one test's mask does not reach the next.
        sched_getaffinity(0, sizeof original, &original);
        watch = LinuxWatch();
        timerUseOs(&kWatchedLinux);
    }
    void TearDown() override {
        timerUseOs(nullptr);
        sched_setaffinity(0, sizeof original, &original);
    }

    // Samples twice, checking the pin during each reading and the mask after it.
    void expectPinnedTo(int cpu) {
        cpu_set_t before;
        sched_getaffinity(0, sizeof before, &before);
        // An ASSERT in a helper returns from the helper alone; the calling test goes on.
        ASSERT_EQ(timerInit(), 1);
        for (int i = 0; i < 2; i++) {
            // Cleared so that a sample which took no reading fails the count below instead of
            // passing on the mask of the one before.
            CPU_ZERO(&watch.atCount);
            ASSERT_EQ(timerSample(), 1);
            EXPECT_EQ(CPU_COUNT(&watch.atCount), 1);
            EXPECT_EQ(lowestCpu(watch.atCount), cpu);
            cpu_set_t after;
            sched_getaffinity(0, sizeof after, &after);
            EXPECT_TRUE(CPU_EQUAL(&after, &before)) << "the mask is what it was";
        }
        EXPECT_GE(timerElapsed(), 0.0);
        EXPECT_LT(timerElapsed(), 1.0);
        EXPECT_EQ(timerLastError(), 0);
    }

    // Two processors this thread may use, or a skip.
    bool twoCpus(int* first, int* second) {
        *first = lowestCpu(original);
        *second = *first >= 0 ? lowestCpu(original, *first + 1) : -1;
        // With fewer than two processors second is -1, and the callers skip.
        return *second >= 0;
    }

    cpu_set_t original;
};

TEST_F(LinuxTimerTest, PinsToTheLowestAllowedProcessorAndRestoresTheMask) { expectPinnedTo(lowestCpu(original)); }

TEST_F(LinuxTimerTest, ChoosesProcessorTwoWhenOnlyTwoAndThreeAreAllowed) {
    if (!CPU_ISSET(2, &original) || !CPU_ISSET(3, &original)) {
        GTEST_SKIP() << "processors 2 and 3 are not both available here";
    }
    cpu_set_t narrowed = onlyCpus({2, 3});
    ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
    // The helper records the mask afresh, so it is the narrowed set {2, 3} that has to come back
    // after each sample.
    expectPinnedTo(2);
}

// The table reads the thread's whole set and pins to any one of its processors; a processor
// the kernel does not have is refused, not cut down to another.
TEST_F(LinuxTimerTest, TheTableCarriesTheWholeSetBothWays) {
    static TimerCpuSet process, system, one;
    void* handle = nullptr;
    ASSERT_EQ(timerPlatformOs.currentProcess(&handle), 1);
    ASSERT_EQ(timerPlatformOs.affinity(handle, &process, &system), 1);
    Cpus expected;
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++) {
        if (CPU_ISSET(cpu, &original)) {
            expected.insert(cpu);
        }
    }
    EXPECT_EQ(text(fromSet(process)), text(expected));
    for (int cpu : expected) {
        EXPECT_TRUE(fromSet(system).count(cpu)) << cpu << " is online";
        one = toSet({cpu});
        // Each pin replaces the one before: the kernel checks a new mask against the processors
        // the thread may be given, not against its present mask.
        ASSERT_EQ(timerPlatformOs.setAffinity(handle, &one), 1) << cpu;
        cpu_set_t now;
        sched_getaffinity(0, sizeof now, &now);
        EXPECT_EQ(CPU_COUNT(&now), 1);
        EXPECT_EQ(lowestCpu(now), cpu);
    }
    one = toSet({TIMER_CPU_LIMIT - 1});
    EXPECT_EQ(timerPlatformOs.setAffinity(handle, &one), 0) << "no kernel here has that processor";
    // Writes back the set read at the start, so the comparison below checks a full trip through
    // both conversions.
    ASSERT_EQ(timerPlatformOs.setAffinity(handle, &process), 1);
    cpu_set_t now;
    sched_getaffinity(0, sizeof now, &now);
    EXPECT_TRUE(CPU_EQUAL(&now, &original));
}

TEST_F(LinuxTimerTest, AMaskChangedDuringTheReadingStays) {
    int first, second;
    if (!twoCpus(&first, &second)) {
        GTEST_SKIP() << "needs two processors";
    }
    ASSERT_EQ(timerInit(), 1);
    ASSERT_EQ(timerSample(), 1);
    // The timer is pinned to first at that moment, so only a change to another processor can be
    // told from its own pin.
    watch.outside = onlyCpus({second});
    watch.change = 1;
    ASSERT_EQ(timerSample(), 1);
    cpu_set_t now;
    sched_getaffinity(0, sizeof now, &now);
    EXPECT_TRUE(CPU_EQUAL(&now, &watch.outside)) << "the change made during the sample is kept";
}

TEST_F(LinuxTimerTest, AProcessorTakenAwayIsReplacedByTheNextSample) {
    int first, second;
    if (!twoCpus(&first, &second)) {
        GTEST_SKIP() << "needs two processors";
    }
    ASSERT_EQ(timerInit(), 1);
    ASSERT_EQ(timerSample(), 1);
    ASSERT_EQ(timerState().cpu, first);
    cpu_set_t narrowed = onlyCpus({second});
    // Made between two samples, so the next one finds its chosen processor gone before it reads
    // the counter.
    ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
    EXPECT_EQ(timerSample(), 0);
    EXPECT_EQ(timerLastError(), TIMER_CPU_UNAVAILABLE);
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerState().cpu, second);
    EXPECT_EQ(lowestCpu(watch.atCount), second);
    // Still measured from the start taken on the first processor, before the loss.
    EXPECT_GT(timerElapsed(), 0.0);
}

TEST_F(LinuxTimerTest, FrequencyIsNanoseconds) {
    int64_t frequency = 0;
    ASSERT_EQ(timerPlatformOs.frequency(&frequency), 1);
    // One count is a nanosecond, so a second is 1000000000 counts.
    EXPECT_EQ(frequency, 1000000000);
}

// Another program changes the thread's set while the timer samples back to back, 400 times at
// random moments: half of the changes to the processor the timer pins to (which the kernel gives
// no way to tell from the pin while it lasts), half to another one. Each change is checked once
// two samples have followed it. The kernel has no exchange of the set, so a change that falls
// between a read of the set and the write after it is lost: here about a third of each kind,
// where a restore that ignored outside changes loses about two thirds. The counts are reported.
struct OutsideChanges {
    // The sampler's kernel thread id, which the main thread needs to change that thread's mask and
    // not its own.
    std::atomic<long> tid{0};
    std::atomic<long> samples{0};
    // The main thread sets pause to ask for a halt, and the sampler sets paused to confirm it. The
    // fields are atomic because both threads use them.
    std::atomic<int> pause{0};
    std::atomic<int> paused{0};
    std::atomic<int> stop{0};
};

void sampleWithoutPause(OutsideChanges* run) {
    // Has to run in the sampling thread itself and before its first sample: whoever has seen a
    // sample counted can rely on tid being set.
    run->tid = syscall(SYS_gettid);
    timerInit();
    while (!run->stop) {
        // Looked at only between two samples, so once paused is 1 no pin is in force and the mask
        // can be read or set without disturbing a sample.
        if (run->pause) {
            run->paused = 1;
            // Watching stop as well lets the thread end even if it is told to stop while paused.
            while (run->pause && !run->stop) {
                std::this_thread::yield();
            }
            run->paused = 0;
            // Goes back to read pause again before sampling. If a new pause is asked for while
            // paused still shows the old 1, the caller goes ahead at once, and this thread halts
            // again without taking a sample in between.
            continue;
        }
        timerSample();
        // Counts attempts, failed ones included, since a change of the mask may well cost a
        // sample.
        run->samples++;
    }
}

// Waits until the sampler has taken count more samples; false after 10 s.
bool waitForSamples(OutsideChanges* run, long count) {
    // A sample already under way counts as the first, so a caller that needs a whole sample after
    // some event must ask for two.
    long until = run->samples + count;
    timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (run->samples < until) {
        std::this_thread::yield();
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec > 10) {
            return false;
        }
    }
    return true;
}

void pauseSampler(OutsideChanges* run) {
    run->pause = 1;
    while (!run->paused) {
        std::this_thread::yield();
    }
}

void spinFor(long nanoseconds) {
    timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    // Spins because a sleep can overshoot by more than the few microseconds wanted here.
    do {
        clock_gettime(CLOCK_MONOTONIC, &now);
    } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < nanoseconds);
}

TEST(LinuxTimerOutsideChanges, AtMostHalfOf400ChangesDuringBackToBackSamplesAreUndone) {
    cpu_set_t base;
    ASSERT_EQ(sched_getaffinity(0, sizeof base, &base), 0);
    const int pinned = lowestCpu(base);
    int other = -1;
    for (int cpu = pinned + 1; cpu >= 0 && cpu < CPU_SETSIZE; cpu++) {
        // Each hit replaces the one before, so this ends at the highest processor in the set.
        other = CPU_ISSET(cpu, &base) ? cpu : other;
    }
    if (other < 0) {
        GTEST_SKIP() << "needs two processors";
    }
    // This test has no fixture to install a table, and the choice must be made before the sampler
    // thread starts using it.
    timerUseOs(nullptr);
    OutsideChanges run;
    std::thread sampler(sampleWithoutPause, &run);
    // A fixed seed repeats the same delays in each run, though the two threads still interleave
    // differently.
    std::mt19937 random(12345);
    const int kChanges = 400;
    int undone[2] = {0, 0}; // to the pinned processor, to the other one
    // Also makes sure that run.tid is set, since 0 would aim the calls below at this thread.
    bool progressed = waitForSamples(&run, 1);
    for (int change = 0; change < kChanges && progressed; change++) {
        pauseSampler(&run);
        // Each round starts from the full set again, whatever the last change left behind.
        ASSERT_EQ(sched_setaffinity(run.tid, sizeof base, &base), 0);
        run.pause = 0;
        progressed = waitForSamples(&run, 1);
        // Up to 20 microseconds, so that the change lands at varying points of a sample.
        spinFor((long)(random() % 20000));
        const int toPinned = change % 2 == 0;
        cpu_set_t target = onlyCpus({toPinned ? pinned : other});
        ASSERT_EQ(sched_setaffinity(run.tid, sizeof target, &target), 0);
        // Of two samples counted after the change, at least the second began after it, so the
        // timer has had its chance to undo the change.
        progressed = progressed && waitForSamples(&run, 2);
        pauseSampler(&run);
        cpu_set_t now;
        // Read while the sampler is halted; in the middle of a sample the mask could be a passing
        // pin.
        ASSERT_EQ(sched_getaffinity(run.tid, sizeof now, &now), 0);
        undone[toPinned ? 0 : 1] += !CPU_EQUAL(&now, &target);
        run.pause = 0;
    }
    run.stop = 1;
    sampler.join();
    sched_setaffinity(0, sizeof base, &base);
    // Checked only after the thread has been joined, so a failure here leaves no sampler running.
    ASSERT_TRUE(progressed) << "the sampler stopped taking samples";
    printf("outside changes undone: %d of %d to processor %d (the pinned one), %d of %d to processor %d\n", undone[0],
           kChanges / 2, pinned, undone[1], kChanges / 2, other);
    RecordProperty("undone_to_pinned", undone[0]);
    RecordProperty("undone_to_other", undone[1]);
    // Each kind has 200 changes, so the limit of 100 is half of them.
    EXPECT_LE(undone[1], kChanges / 4) << "of 200 changes to another processor";
    EXPECT_LE(undone[0], kChanges / 4) << "of 200 changes to the pinned processor";
}

} // namespace
