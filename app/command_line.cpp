/*
 * Turns argv into a CommandLine record and supplies the help and version texts. parseCommandLine
 * walks the arguments once: options set fields, and the first operand is stored unconverted in
 * countArgv. For COMMAND_RUN, runVelmo hands that pair to frameLimitFromArgs, which converts it
 * through readCount. The record points into argv, so argv must outlive it.
 */
#include "command_line.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "app/quoted_name.h"

#ifndef VELMO_VERSION
// A build may define this itself, but only as a string literal, because versionText joins it to
// its neighbours at compile time.
#define VELMO_VERSION "unknown"
#endif

namespace {

// A lone "-" is an operand, since arg[1] is then the terminator. The cast is needed because
// isalpha is undefined for negative values, which bytes above 0x7F have where char is signed.
bool isOption(const char* arg) { return arg[0] == '-' && (arg[1] == '-' || isalpha((unsigned char)arg[1])); }

} // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    // Zeroing leaves stats false, screenshot null and error empty, so the branches below set only
    // what they change.
    CommandLine line = {};
    line.action = COMMAND_RUN;
    line.countArgc = 1;
    line.countArgv[0] = argc > 0 ? argv[0] : "velmo";
    bool optionsEnded = false; // after "--" every argument is an operand
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        // For "--screenshot=a.png" this points at "a.png" inside arg. For "--screenshot=" it
        // points at the terminator and is not null, which is how the error branch further down
        // recognises an empty value.
        const char* screenshotValue = strncmp(arg, "--screenshot=", 13) == 0 ? arg + 13 : nullptr;
        if (optionsEnded || !isOption(arg)) {
            // Only the first operand is kept: "velmo 5 7" stores "5" and ignores "7".
            if (line.countArgc == 1) {
                line.countArgv[1] = arg;
                line.countArgc = 2;
            }
        } else if (strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0) {
            line.action = COMMAND_HELP;
            return line;
        } else if (strcmp(arg, "--version") == 0) {
            line.action = COMMAND_VERSION;
            return line;
        } else if (strcmp(arg, "--stats") == 0) {
            line.stats = true;
        } else if (screenshotValue != nullptr && screenshotValue[0] != '\0') {
            line.screenshot = screenshotValue;
        } else if (strcmp(arg, "--screenshot") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            // The increment consumes the value, so the loop does not examine it: "--screenshot
            // --stats" names the file "--stats". A repeated option replaces the earlier name.
            line.screenshot = argv[++i];
        } else if (screenshotValue != nullptr || strcmp(arg, "--screenshot") == 0) {
            // Must stay after the two branches above, which take the usable values: what arrives
            // here has an empty value or no next argument.
            line.action = COMMAND_USAGE_ERROR;
            snprintf(line.error, sizeof line.error, "option '--screenshot' needs a file name");
            return line;
        } else {
            line.action = COMMAND_USAGE_ERROR;
            // Named in quotes; one that holds control characters as the shell would quote it.
            char cut[61];
            // The cut keeps at most 60 bytes, and this array has 6 * 61 + 8 = 374, so the message
            // fits in the 448 bytes of line.error.
            char quoted[quotedNameSize(sizeof cut)];
            snprintf(cut, sizeof cut, "%s", arg);
            const char* shown = quotedName(cut, quoted, sizeof quoted);
            // Getting the same pointer back means nothing was escaped, so the quotes are added
            // here; otherwise the text already carries its own.
            if (shown == cut) {
                snprintf(line.error, sizeof line.error, "unknown option '%s'", shown);
            } else {
                snprintf(line.error, sizeof line.error, "unknown option %s", shown);
            }
            return line;
        }
    }
    return line;
}

// The help in two parts, so that a build that cannot save pictures leaves --screenshot out.
#define VELMO_USAGE_HEAD                                                                                               \
    "Usage: velmo [OPTION]... [FRAMES]\n"                                                                              \
    "Draws three meshing gears in a window. With FRAMES, velmo draws that many frames and\n"                           \
    "exits; without (or with 0 or less) it runs until you quit. After --, every argument\n"                            \
    "is taken as FRAMES, not as an option.\n"                                                                          \
    "\n"                                                                                                               \
    "  --stats            at the end, print the frames drawn, the seconds, the mean frame\n"                           \
    "                     rate and the OpenGL renderer and version\n"
#define VELMO_USAGE_SCREENSHOT                                                                                         \
    "  --screenshot FILE  save the last frame shown to FILE as PNG (also --screenshot=FILE)\n"
#define VELMO_USAGE_TAIL                                                                                               \
    "  -h, --help         print this help and exit\n"                                                                  \
    "  --version          print the version and exit\n"                                                                \
    "\n"                                                                                                               \
    "Controls: Escape or Q quits. A prints the frame rate once a second. E updates only on\n"                          \
    "request, C continuously. F full screen. V vertical sync. X and Z turn the view, H\n"                              \
    "centres it. Alt with a button held and the pointer moved: left turns, right moves,\n"                             \
    "middle zooms. The wheel with Ctrl, Shift or Alt turns about Z, Y or X.\n"                                         \
    "\n"

const char* usageText(bool screenshots) {
    if (screenshots) {
        return VELMO_USAGE_HEAD VELMO_USAGE_SCREENSHOT VELMO_USAGE_TAIL
            "Exit status: 0 on a normal end, 1 if the window cannot be opened or the screenshot\n"
            "cannot be saved, 2 for a wrong command line or a screenshot FILE refused before the\n"
            "run (not a regular file, write-protected, or in a folder where it cannot be put).\n";
    }
    return VELMO_USAGE_HEAD VELMO_USAGE_TAIL
        "Exit status: 0 on a normal end, 1 if the window cannot be opened, 2 for a\n"
        "wrong command line.\n";
}

const char* versionText() { return "velmo " VELMO_VERSION "\n"; }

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
    // With digits "99999999999" the value sticks at 2147483649, one past even the magnitude of
    // INT32_MIN, so it is still out of range after negation and gets clamped below. Text without
    // digits leaves 0.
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

// "3" gives 4, while "0" gives 1 and "-5" gives -4, both of which mean no limit.
int64_t frameLimitFromArgs(int argc, const char* const* argv) {
    if (argc < 2) {
        return 0;
    }
    return (int64_t)readCount(argv[1]) + 1; // 64 bits: the largest count still gets its last frame
}
