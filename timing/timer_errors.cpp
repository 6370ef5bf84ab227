/*
 * Gives the printable line for a timer failure code by direct table lookup.
 */
#include "timer.h"

namespace {

// Indexed by TimerError, so entries must keep the enum's order: code 3 gives the stop time line.
const char* const kErrorMessages[] = {
    nullptr,
    "Cannot get clock frequency\n",
    "Cannot get start time\n",
    "Cannot get stop time\n",
    "No processor available to get start time\n",
    "No processor available to get stop time\n",
    "Cannot specify processor\n",
};

} // namespace

const char* timerErrorMessage(int code) {
    if (code < 0 || code >= (int)(sizeof kErrorMessages / sizeof kErrorMessages[0])) {
        return nullptr;
    }
    return kErrorMessages[code];
}
