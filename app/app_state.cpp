#include "app_state.h"

#include <ctype.h>

AppState initialAppState() {
    AppState state = {};
    state.viewRotX = 20.0f;
    state.viewRotY = 30.0f;
    state.frameCount = 1; // so that frameLimit = requested + 1 stops after the requested frames
    state.vsyncValue = 1;
    return state;
}

AppState appState = initialAppState();

int32_t readCount(const char* text) {
    while (isspace((unsigned char)*text)) {
        text++;
    }
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        text++;
    }
    // The magnitude stops growing once it is past every 32-bit value, so it cannot overflow.
    const int64_t pastLimit = (int64_t)INT32_MAX + 2;
    int64_t value = 0;
    for (; isdigit((unsigned char)*text); text++) {
        value = value * 10 + (*text - '0');
        if (value > pastLimit) {
            value = pastLimit;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return (int32_t)value;
}

int32_t frameLimitFromArgs(int argc, const char* const* argv) {
    if (argc < 2) {
        return 0;
    }
    int32_t count = readCount(argv[1]);
    return count == INT32_MAX ? INT32_MAX : count + 1;
}
