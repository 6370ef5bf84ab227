#include "app_state.h"

#include <ctype.h>

AppState initialAppState() { return AppState(); }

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

int64_t frameLimitFromArgs(int argc, const char* const* argv) {
    if (argc < 2) {
        return 0;
    }
    return (int64_t)readCount(argv[1]) + 1; // 64 bits: the largest count still gets its last frame
}
