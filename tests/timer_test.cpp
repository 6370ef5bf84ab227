// The pinned timer: every path through a scripted operating system, then the real Linux calls.
#include <gtest/gtest.h>

#include <math.h>
#include <sched.h>

#include <set>

#include "timing/timer.h"
#include "timing/timer_os.h"

namespace {

// A scripted operating system that records every pin.
struct FakeOs {
    // The Ok switches only change the status an entry returns: the entry still writes its outputs,
    // so a caller that ignores the status would go on with plausible values.
    bool processOk = true;
    bool affinityOk = true;
    uint64_t processMask = 0x3;
    uint64_t systemMask = 0xFF;
    std::set<uint64_t> refused; // single-processor masks that cannot be pinned
    bool refuseAll = false;
    // Past the end of this list, reading number i gives i * 100, so a test that does not care
    // about times can leave it empty.
    std::vector<int64_t> counts;  // counter readings, in order
    std::vector<bool> countFails; // a true makes that reading fail
    size_t nextCount = 0;
    bool frequencyOk = true;
    int64_t frequency = 1000;
    std::vector<uint64_t> pins; // every setAffinity call
    // Not derived from processMask: a test that changes the process mask sets both, as the system
    // would show them.
    uint64_t current = 0x3;     // the mask in force
    uint64_t maskAtCount = 0;   // the mask in force at the latest reading
};

FakeOs fake;

// The entries go by position: process handle, affinity query, pin, counter, frequency. They are
// plain functions without captures, which is why the script has to live in the global fake.
const TimerOs kFakeOs = {
    [](void** handle) {
        *handle = &fake;
        return fake.processOk ? 1 : 0;
    },
    [](void*, uint64_t* process, uint64_t* system) {
        *process = fake.processMask;
        *system = fake.systemMask;
        return fake.affinityOk ? 1 : 0;
    },
    [](void*, uint64_t mask) {
        // Recorded before the refusal is decided, so pins also lists the attempts that failed.
        fake.pins.push_back(mask);
        // mask & (mask - 1) clears the lowest set bit: 0x4 & 0x3 is 0, a single processor, while
        // 0x6 & 0x5 leaves 0x4. Only single masks can be refused, so giving back a process mask
        // such as 0x3 works even under refuseAll.
        bool single = (mask & (mask - 1)) == 0;
        if (single && (fake.refuseAll || fake.refused.count(mask))) {
            return 0;
        }
        fake.current = mask;
        return 1;
    },
    [](int64_t* value) {
        // The index moves on for a failing reading too, so counts and countFails stay lined up by
        // reading number.
        size_t index = fake.nextCount++;
        if (index < fake.countFails.size() && fake.countFails[index]) {
            return 0;
        }
        // Noted only when a reading succeeds; a failed one leaves the mask of the reading before
        // it.
        fake.maskAtCount = fake.current;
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
    // Also called by hand at the start of each case in the table tests, because gtest runs it once
    // per test and the cases must not inherit each other's script.
    void SetUp() override {
        fake = FakeOs();
        timerUseOs(&kFakeOs);
    }
    void TearDown() override { timerUseOs(nullptr); }
};

// The candidates are the processors in both masks, tried from the lowest bit up. With 0xF and 0xA
// the common set is 0xA, whose lowest bit is 0x2; with 0xC and 0x4 refused, the search goes on to
// 0x8. The cases past bit 31 fail if a mask is ever cut to 32 bits.
TEST_F(TimerTest, FirstSampleTakesTheLowestUsableProcessor) {
    struct Case {
        const char* what;
        uint64_t processMask, systemMask;
        std::set<uint64_t> refused;
        uint64_t chosen;
    };
    const Case cases[] = {
        {"processors 0 and 1", 0x3, 0xFF, {}, 0x1},
        {"processors 2 and 3 only", 0xC, 0xFF, {}, 0x4},
        {"the lowest is refused", 0xC, 0xFF, {0x4}, 0x8},
        {"the system set narrows it", 0xF, 0xA, {}, 0x2},
        {"only processors past 31", 0xFFFFFFFF00000000ull, ~0ull, {}, 0x100000000ull},
        {"only processor 63", 0x8000000000000000ull, ~0ull, {}, 0x8000000000000000ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        fake.processMask = c.processMask;
        fake.current = c.processMask;
        fake.systemMask = c.systemMask;
        fake.refused = c.refused;
        // A value other than 0 shows that startCount came from the counter and not from a cleared
        // record.
        fake.counts = {500};
        ASSERT_EQ(timerInit(), 1);
        EXPECT_EQ(timerSample(), 1);
        EXPECT_EQ(timerState().cpuChosen, 1);
        EXPECT_EQ(timerState().cpuMask, c.chosen);
        EXPECT_EQ(fake.maskAtCount, c.chosen) << "the reading is taken pinned";
        EXPECT_EQ(timerState().startCount, 500.0);
        EXPECT_EQ(fake.current, c.processMask) << "the mask is given back";
        EXPECT_EQ(timerLastError(), 0);
    }
}

// Elapsed time runs from the first sample, not from the one before. At 1000 counts a second, the
// readings 1000, 1500 and 4000 give (1500 - 1000) / 1000 = 0.5 and (4000 - 1000) / 1000 = 3.0.
TEST_F(TimerTest, LaterSamplesReturnToTheChosenProcessorAndMeasure) {
    fake.processMask = fake.current = 0x6;
    fake.counts = {1000, 1500, 4000};
    timerInit();
    ASSERT_EQ(timerSample(), 1);
    EXPECT_LT(timerElapsed(), 0.0) << "before any later sample: (0 - start) / frequency";
    EXPECT_EQ(timerElapsed(), -1.0);
    ASSERT_EQ(timerSample(), 1);
    EXPECT_EQ(fake.maskAtCount, 0x2u);
    EXPECT_EQ(timerElapsed(), 0.5);
    ASSERT_EQ(timerSample(), 1);
    EXPECT_EQ(timerElapsed(), 3.0);
    // Each of the three samples pins processor 1 (0x2) and then sets the process mask 0x6 again;
    // no later sample searches.
    EXPECT_EQ(fake.pins, (std::vector<uint64_t>{0x2, 0x6, 0x2, 0x6, 0x2, 0x6}));
}

// A refusal of every processor is not reported as a failure: the sample returns 1, yet reads
// nothing and leaves the choice open.
TEST_F(TimerTest, ASystemThatRefusesEveryPinRecordsNothingAndSearchesAgain) {
    fake.refuseAll = true;
    timerInit();
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerState().cpuChosen, 0);
    EXPECT_EQ(fake.nextCount, 0u) << "no reading was taken";
    EXPECT_EQ(timerElapsed(), 0.0);
    // Both processors are tried in turn, and the process mask is set back even though no pin took
    // hold.
    EXPECT_EQ(fake.pins, (std::vector<uint64_t>{0x1, 0x2, 0x3}));
    fake.pins.clear();
    fake.refuseAll = false;
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerState().cpuChosen, 1) << "the next sample is again a first sample";
    EXPECT_EQ(fake.pins, (std::vector<uint64_t>{0x1, 0x3}));
}

TEST_F(TimerTest, EachFailureSetsItsCodeAndTheMaskIsAlwaysGivenBack) {
    struct Case {
        const char* what;
        // Changes the global fake after the optional first sample, so that sample still succeeds.
        // The same change can then give two codes: an empty system set is TIMER_NO_START_CPU at
        // first and TIMER_NO_STOP_CPU later.
        void (*arrange)();
        bool firstChosen; // take a successful first sample before the failing one
        int code;
    };
    // Two of the later cases differ in one point: a chosen processor still in the set but refused
    // gives TIMER_NO_STOP_CPU, while one that has left the set gives TIMER_CPU_UNAVAILABLE. In the
    // last case reading 0 is the good first sample and reading 1 the failing one.
    const Case cases[] = {
        {"no processor for the first sample", [] { fake.systemMask = 0; }, false, TIMER_NO_START_CPU},
        {"first reading fails", [] { fake.countFails = {true}; }, false, TIMER_NO_START_TIME},
        {"no processor later", [] { fake.systemMask = 0; }, true, TIMER_NO_STOP_CPU},
        {"chosen processor refused later", [] { fake.refused = {0x1}; }, true, TIMER_NO_STOP_CPU},
        {"chosen processor left the set", [] { fake.processMask = fake.current = 0x2; }, true, TIMER_CPU_UNAVAILABLE},
        {"later reading fails",
         [] {
             fake.countFails = {false, true};
         },
         true, TIMER_NO_STOP_TIME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        timerInit();
        if (c.firstChosen) {
            ASSERT_EQ(timerSample(), 1);
        }
        c.arrange();
        // Read after arrange, since one case moves the process to mask 0x2 and that is the mask to
        // be given back.
        uint64_t before = fake.processMask;
        EXPECT_EQ(timerSample(), 0);
        EXPECT_EQ(timerLastError(), c.code);
        if (before != 0) {
            // This holds even where no processor could be tried: the last call must still set the
            // process mask.
            EXPECT_EQ(fake.pins.back(), before) << "the process mask is set back";
            EXPECT_EQ(fake.current, before);
        }
        EXPECT_EQ(timerErrorMessage(c.code) != nullptr, true);
    }
}

TEST_F(TimerTest, TheChosenProcessorNeverChangesAndErrorsOutliveSuccesses) {
    timerInit();
    ASSERT_EQ(timerSample(), 1);
    fake.processMask = fake.current = 0x2; // processor 0 is gone
    // Processor 1 is usable, but times from two processors are not mixed: the sample fails. The
    // second try shows that a failure does not drop the choice and start a new search.
    EXPECT_EQ(timerSample(), 0);
    EXPECT_EQ(timerSample(), 0);
    EXPECT_EQ(timerLastError(), TIMER_CPU_UNAVAILABLE);
    fake.processMask = fake.current = 0x3; // back again
    EXPECT_EQ(timerSample(), 1);
    EXPECT_EQ(timerState().cpuMask, 0x1u);
    EXPECT_EQ(timerLastError(), TIMER_CPU_UNAVAILABLE) << "a success does not clear the code";
    timerInit();
    EXPECT_EQ(timerLastError(), 0) << "only timerInit clears it";
    EXPECT_EQ(timerState().cpuChosen, 0);
}

// The fake still writes 1000 when its query fails, so a recorded frequency of 0.0 shows that the
// value was discarded.
TEST_F(TimerTest, FailedFrequencyQueryGivesCodeOneAndANonFiniteElapsedTime) {
    fake.frequencyOk = false;
    EXPECT_EQ(timerInit(), 0);
    EXPECT_EQ(timerLastError(), TIMER_NO_FREQUENCY);
    EXPECT_EQ(timerState().frequency, 0.0);
    fake.counts = {100, 300};
    EXPECT_EQ(timerSample(), 1) << "samples do not depend on the frequency";
    EXPECT_EQ(timerSample(), 1);
    // (300 - 100) / 0.0 is positive infinity.
    EXPECT_TRUE(isinf(timerElapsed()));
    // Starting again must clear both readings: if 100 and 300 were left over, the result would be
    // infinite again, not NaN.
    timerInit();
    EXPECT_TRUE(isnan(timerElapsed())) << "0 / 0 before any sample";
}

// The masks are filled in despite the failure, so only the returned status can stop the sample. It
// gives the same code as an empty set, but here the mask is not set back either, as it was never
// changed.
TEST_F(TimerTest, AFailedAffinityQueryFailsTheSampleWithoutPinning) {
    fake.affinityOk = false;
    timerInit();
    EXPECT_EQ(timerSample(), 0);
    EXPECT_EQ(timerLastError(), TIMER_NO_START_CPU);
    EXPECT_TRUE(fake.pins.empty());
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
    // Codes 1 to 6 have a message; 0, the state without an error, and the first code past the end
    // have none.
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
    // The calling thread's processors at the latest reading, written by the counter entry below.
    cpu_set_t atCount;
};
LinuxWatch watch;

const TimerOs kWatchedLinux = {
    timerPlatformOs.currentProcess,
    timerPlatformOs.affinity,
    timerPlatformOs.setAffinity,
    [](int64_t* value) {
        // Taken inside the counter call, the one moment when the timer holds its pin; after
        // timerSample returns the mask is already back.
        sched_getaffinity(0, sizeof watch.atCount, &watch.atCount);
        return timerPlatformOs.counter(value);
    },
    timerPlatformOs.frequency,
};

// Returns -1 for an empty set.
int lowestCpu(const cpu_set_t& set) {
    for (int cpu = 0; cpu < CPU_SETSIZE; cpu++) {
        if (CPU_ISSET(cpu, &set)) {
            return cpu;
        }
    }
    return -1;
}

class LinuxTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sched_getaffinity(0, sizeof original, &original);
        timerUseOs(&kWatchedLinux);
    }
    void TearDown() override {
        timerUseOs(nullptr);
        // One test narrows the real mask of this thread, which would otherwise carry over to the
        // tests after it.
        sched_setaffinity(0, sizeof original, &original);
    }

    // Samples twice, checking the pin during each reading and the mask after it.
    void expectPinnedTo(int cpu) {
        // Not the fixture's original: a test may have narrowed the mask before calling this, and
        // that narrowed mask is what must come back.
        cpu_set_t before;
        sched_getaffinity(0, sizeof before, &before);
        ASSERT_EQ(timerInit(), 1);
        // The first round covers the search for a processor, the second the return to the chosen
        // one.
        for (int i = 0; i < 2; i++) {
            // Cleared so that a mask left from the round before cannot pass for this one.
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

    cpu_set_t original;
};

TEST_F(LinuxTimerTest, PinsToTheLowestAllowedProcessorAndRestoresTheMask) { expectPinnedTo(lowestCpu(original)); }

TEST_F(LinuxTimerTest, ChoosesProcessorTwoWhenOnlyTwoAndThreeAreAllowed) {
    // Both are needed for the narrowed mask to take hold as written: Linux drops processors the
    // thread may not use, and with only 3 left the choice would rightly be 3.
    if (!CPU_ISSET(2, &original) || !CPU_ISSET(3, &original)) {
        GTEST_SKIP() << "processors 2 and 3 are not both available here";
    }
    cpu_set_t narrowed;
    CPU_ZERO(&narrowed);
    CPU_SET(2, &narrowed);
    CPU_SET(3, &narrowed);
    ASSERT_EQ(sched_setaffinity(0, sizeof narrowed, &narrowed), 0);
    expectPinnedTo(2);
}

// Asks the platform's table directly, without the timer in between.
TEST_F(LinuxTimerTest, FrequencyIsNanoseconds) {
    int64_t frequency = 0;
    ASSERT_EQ(timerPlatformOs.frequency(&frequency), 1);
    EXPECT_EQ(frequency, 1000000000);
}

} // namespace
