// Test doubles for the window layer and the timer, linked in place of the real ones.
#ifndef VELMO_TEST_FAKES_H
#define VELMO_TEST_FAKES_H

#include <string>
#include <vector>

// Every zyr call the handlers made, as text: "zyrExit(27)", "zyrRedisplay()".
std::vector<std::string>& zyrCalls();

// The fake timer: each timerSample takes the next scripted result (1 once the script is used
// up); timerElapsed returns now, which the test moves on.
struct FakeTimer {
    int initResult = 1;
    int lastError = 0;
    std::vector<int> samples;
    size_t nextSample = 0;
    int sampleCalls = 0;
    double now = 0.0;
};
FakeTimer& fakeTimer();

#endif
