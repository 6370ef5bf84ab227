// The command line: the options, and the frame count read the way atoi reads it.
#ifndef VELMO_COMMAND_LINE_H
#define VELMO_COMMAND_LINE_H

#include <stdint.h>

enum CommandAction {
    COMMAND_RUN,
    COMMAND_HELP,        // -h, --help
    COMMAND_VERSION,     // --version
    COMMAND_USAGE_ERROR, // an unknown option, or one without its value
};

struct CommandLine {
    CommandAction action;
    bool stats;             // --stats
    const char* screenshot; // --screenshot FILE or --screenshot=FILE, or null
    // The program name and the frame count (the first argument that is not an option), laid
    // out for frameLimitFromArgs: countArgc is 1 without a count.
    int countArgc;
    const char* countArgv[2];
    char error[448]; // for COMMAND_USAGE_ERROR: what is wrong
};

// Options may come before or after the count. An argument is an option when it starts with
// "--", or with '-' and a letter: "-3" stays a count. "--" ends the options: every argument after
// it is an operand. The first of help, version or an error wins.
CommandLine parseCommandLine(int argc, const char* const* argv);

const char* usageText(bool screenshots); // the --help text; --screenshot only in a build that has it
const char* versionText();               // the --version line

// Reads a count the way atoi does (leading blanks, a sign, the leading digits), saturating
// at the limits of a 32-bit int instead of overflowing.
int32_t readCount(const char* text);

// frames.limit for a command line: 0 without an argument, else the first argument's count plus one.
int64_t frameLimitFromArgs(int argc, const char* const* argv);

#endif
