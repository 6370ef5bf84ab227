// libFuzzer: random sequences of events through the input and update handlers, with the OpenGL
// recorder, the fake window layer and a fake timer whose answers come from the input too.
// Built with clang in the sanitizer build; UndefinedBehaviorSanitizer stops on any finding.
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "app/app_state.h"
#include "input/input.h"
#include "render/frame.h"
#include "tests/support/doubles.h"

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at;
};

bool more(const Bytes& in) { return in.at < in.size; }

uint32_t take(Bytes* in, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; i++) {
        value = value << 8 | (more(*in) ? in->data[in->at++] : 0);
    }
    return value;
}

// Any bits at all: the layer promises only the low 16 (or 8) bits, the handlers must cope.
int anyInt(Bytes* in) { return (int)take(in, 4); }

int eventKind(Bytes* in) {
    const int kinds[] = {0x100, 0x101, 0x102, 0};
    uint32_t pick = take(in, 1);
    return pick < 4 ? kinds[pick] : anyInt(in);
}

double clockStep(Bytes* in) {
    uint32_t pick = take(in, 1);
    switch (pick) {
    case 0:
        return NAN;
    case 1:
        return INFINITY;
    case 2:
        return -0.5;
    default:
        return pick / 256.0;
    }
}

void check(bool holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "handler fuzzer: %s\n", what);
        __builtin_trap();
    }
}

void frame(uint32_t samples, double step) {
    FakeTimer& timer = fakeTimer();
    timer.samples = {(int)(samples & 1) ^ 1, (int)(samples >> 1 & 1) ^ 1};
    timer.nextSample = 0;
    timer.now += step;
    uint64_t countBefore = appState.frames.count;
    glRecorderReset();
    zyrCalls().clear();
    onUpdate();
    size_t pushes = glCallsNamed("glPushMatrix").size();
    size_t pops = glCallsNamed("glPopMatrix").size();
    check(pushes == pops, "matrix pushes and pops differ");
    check(appState.gears.angle >= 0.0f && appState.gears.angle < 360.0f, "gear angle left [0, 360)");
    check(glCalls().empty() == (appState.frames.count == countBefore), "a frame drawn without being counted");
    const FrameCountState& frames = appState.frames;
    bool limitMet = !glCalls().empty() && frames.limit > 1 && frames.count == (uint64_t)frames.limit;
    check(zyrCalls().size() == (limitMet ? 1u : 0u), "an exit request other than at the frame limit");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The button echo and the meter print; the fuzzer's own report goes to standard error.
    return freopen("/dev/null", "w", stdout) == nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in = {data, size, 0};
    appState = initialAppState();
    fakeZyr() = FakeZyr();
    // Any limit a command line can give, and a count that may start next to where 32 or 64 bits wrap.
    appState.frames.limit = (int64_t)(int32_t)take(&in, 4) + 1;
    const uint64_t counts[] = {1, ((uint64_t)1 << 32) - 8, UINT64_MAX - 8, 2147483640u};
    appState.frames.count = counts[take(&in, 1) % 4];
    appState.meter.showFps = -(int32_t)(take(&in, 1) & 1);
    fakeTimer() = FakeTimer();
    fakeTimer().initResult = (int)(take(&in, 1) & 1);
    fakeTimer().lastError = (int)take(&in, 1) - 1;
    glRecorderReset();
    onInit();
    onResize(640, 480);
    while (more(in)) {
        zyrCalls().clear();
        switch (take(&in, 1) % 6) {
        case 0: {
            int key = anyInt(&in);
            onKey(key, eventKind(&in));
            break;
        }
        case 1: {
            int x = anyInt(&in), y = anyInt(&in);
            onMouseMove(x, y, anyInt(&in));
            break;
        }
        case 2: {
            int amount = anyInt(&in);
            onMouseWheel(0, 0, amount, anyInt(&in));
            break;
        }
        case 3: {
            int event = eventKind(&in);
            onMouseButton(0, 0, event, anyInt(&in));
            break;
        }
        case 4: {
            // A run of up to 256 frames alike, so that long runs cost few bytes.
            int frames = (int)take(&in, 1) + 1;
            uint32_t samples = take(&in, 1);
            double step = clockStep(&in);
            for (int i = 0; i < frames; i++) {
                frame(samples, step);
            }
            break;
        }
        default: {
            int width = (int)(take(&in, 2) % 4096) + 1, height = (int)(take(&in, 2) % 4096) + 1;
            glRecorderReset();
            onResize(width, height);
            break;
        }
        }
    }
    return 0;
}
