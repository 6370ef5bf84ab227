// The command line and the starting state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_line.h"

namespace {

// The limit is the count plus one, and 0 when there is no argument. The count is read like a C
// integer: leading blanks and a sign are taken, reading stops at the first other character, and no
// digits mean 0, so "12abc" gives 13 and "abc" gives 1. Values outside the 32-bit range are held
// at its ends before the one is added: "-99999999999" becomes -2147483648 and gives -2147483647.
TEST(FrameLimit, EachCommandLineGivesItsLimit) {
    struct Case {
        std::vector<const char*> args;
        // Has to be 64 bits wide: 2147483647 + 1 does not fit in 32.
        int64_t expected;
    };
    // Named here because the table keeps only pointers into these strings, which must live as long
    // as the loop.
    const std::string longDigits(5000, '9');
    const std::string longJunk(5000, 'x');
    const Case cases[] = {
        {{"velmo"}, 0},
        {{"velmo", "5"}, 6},
        {{"velmo", "0"}, 1},
        {{"velmo", "-3"}, -2},
        {{"velmo", "abc"}, 1},
        {{"velmo", "12abc"}, 13},
        {{"velmo", "7", "9"}, 8},
        {{"velmo", ""}, 1},
        {{"velmo", "  \t42"}, 43},
        {{"velmo", "+8"}, 9},
        {{"velmo", "- 8"}, 1},
        {{"velmo", "2147483646"}, 2147483647},
        {{"velmo", "2147483647"}, 2147483648}, // the largest count keeps its last frame
        {{"velmo", "99999999999"}, 2147483648},
        {{"velmo", "-2147483648"}, -2147483647},
        {{"velmo", "-99999999999"}, -2147483647},
        {{"velmo", "00000000000000000000000000000000007"}, 8},
        {{"velmo", longDigits.c_str()}, 2147483648},
        {{"velmo", longJunk.c_str()}, 1},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters so that a failure on a 5000-character argument stays readable.
        std::string shown = c.args.size() > 1 ? std::string(c.args[1]).substr(0, 40) : "(none)";
        // The vector has no null pointer after its last argument, unlike main's argv, so the
        // function has to go by the count it is given.
        EXPECT_EQ(frameLimitFromArgs((int)c.args.size(), c.args.data()), c.expected) << shown;
    }
}

TEST(CommandLineOptions, EachCommandLineGivesItsActionOptionsAndCount) {
    struct Case {
        std::vector<const char*> args;
        // Arguments are taken from left to right, and the first help, version or bad option
        // settles the action: "--version --bogus" shows the version, while "--bogus --help" is an
        // error.
        CommandAction action;
        bool stats;
        const char* screenshot; // null: none
        // The first argument that is not an option; later ones are dropped, so "7 --stats 9" keeps
        // "7". It is kept beside help and errors too, as in "5 --help".
        const char* count;      // null: no count
        // An empty string, not null, when there is no error.
        const char* error;      // what a usage error says
    };
    // A leading dash does not make an option by itself: "-3", "-.5", "-" and "- 8" are counts,
    // while "-x" and "-help" are unknown options. After "--" everything is a count, even
    // "--stats". But "--screenshot" takes the next argument whatever it looks like, so in
    // "--screenshot -- 3" the file is named "--" and 3 is the count. Control characters in an
    // unknown option come back in shell quoting, so that the message cannot send an escape
    // sequence to the terminal.
    const Case cases[] = {
        {{"velmo"}, COMMAND_RUN, false, nullptr, nullptr, ""},
        {{"velmo", "5"}, COMMAND_RUN, false, nullptr, "5", ""},
        {{"velmo", "--help"}, COMMAND_HELP, false, nullptr, nullptr, ""},
        {{"velmo", "-h"}, COMMAND_HELP, false, nullptr, nullptr, ""},
        {{"velmo", "5", "--help"}, COMMAND_HELP, false, nullptr, "5", ""},
        {{"velmo", "--version"}, COMMAND_VERSION, false, nullptr, nullptr, ""},
        {{"velmo", "--version", "--bogus"}, COMMAND_VERSION, false, nullptr, nullptr, ""},
        {{"velmo", "--bogus"}, COMMAND_USAGE_ERROR, false, nullptr, nullptr, "unknown option '--bogus'"},
        {{"velmo", "-x"}, COMMAND_USAGE_ERROR, false, nullptr, nullptr, "unknown option '-x'"},
        {{"velmo", "--x\x1B[2J\n"},
         COMMAND_USAGE_ERROR,
         false,
         nullptr,
         nullptr,
         "unknown option '--x'$'\\033''[2J'$'\\n'"},
        {{"velmo", "--", "3"}, COMMAND_RUN, false, nullptr, "3", ""},
        {{"velmo", "--"}, COMMAND_RUN, false, nullptr, nullptr, ""},
        {{"velmo", "--", "--stats", "--help"}, COMMAND_RUN, false, nullptr, "--stats", ""},
        {{"velmo", "--stats", "--", "-x", "--bogus"}, COMMAND_RUN, true, nullptr, "-x", ""},
        {{"velmo", "--", "--"}, COMMAND_RUN, false, nullptr, "--", ""},
        {{"velmo", "4", "--", "--screenshot"}, COMMAND_RUN, false, nullptr, "4", ""},
        {{"velmo", "---"}, COMMAND_USAGE_ERROR, false, nullptr, nullptr, "unknown option '---'"},
        {{"velmo", "-help"}, COMMAND_USAGE_ERROR, false, nullptr, nullptr, "unknown option '-help'"},
        {{"velmo", "--HELP"}, COMMAND_USAGE_ERROR, false, nullptr, nullptr, "unknown option '--HELP'"},
        {{"velmo", "--bogus", "--help"}, COMMAND_USAGE_ERROR, false, nullptr, nullptr, "unknown option '--bogus'"},
        {{"velmo", "-3"}, COMMAND_RUN, false, nullptr, "-3", ""},
        {{"velmo", "-"}, COMMAND_RUN, false, nullptr, "-", ""},
        {{"velmo", "- 8"}, COMMAND_RUN, false, nullptr, "- 8", ""},
        {{"velmo", "-.5"}, COMMAND_RUN, false, nullptr, "-.5", ""},
        {{"velmo", "--stats", "5000"}, COMMAND_RUN, true, nullptr, "5000", ""},
        {{"velmo", "5000", "--stats"}, COMMAND_RUN, true, nullptr, "5000", ""},
        {{"velmo", "7", "--stats", "9"}, COMMAND_RUN, true, nullptr, "7", ""},
        {{"velmo", "--screenshot", "out.png", "1"}, COMMAND_RUN, false, "out.png", "1", ""},
        {{"velmo", "--screenshot", "5"}, COMMAND_RUN, false, "5", nullptr, ""},
        {{"velmo", "--screenshot=out.png", "2"}, COMMAND_RUN, false, "out.png", "2", ""},
        {{"velmo", "--screenshot=a=b.png"}, COMMAND_RUN, false, "a=b.png", nullptr, ""},
        {{"velmo", "--screenshot=--stats", "7"}, COMMAND_RUN, false, "--stats", "7", ""},
        {{"velmo", "--screenshot="},
         COMMAND_USAGE_ERROR,
         false,
         nullptr,
         nullptr,
         "option '--screenshot' needs a file name"},
        {{"velmo", "--screenshotx"}, COMMAND_USAGE_ERROR, false, nullptr, nullptr, "unknown option '--screenshotx'"},
        {{"velmo", "--screenshot", "--", "3"}, COMMAND_RUN, false, "--", "3", ""},
        {{"velmo", "1", "--screenshot"},
         COMMAND_USAGE_ERROR,
         false,
         nullptr,
         "1",
         "option '--screenshot' needs a file name"},
        {{"velmo", "--screenshot", ""},
         COMMAND_USAGE_ERROR,
         false,
         nullptr,
         nullptr,
         "option '--screenshot' needs a file name"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* arg : c.args) {
            // The brackets make an empty argument visible, as [].
            shown += std::string(" [") + arg + "]";
        }
        SCOPED_TRACE(shown);
        CommandLine line = parseCommandLine((int)c.args.size(), c.args.data());
        EXPECT_EQ(line.action, c.action);
        EXPECT_STREQ(line.error, c.error);
        // After a usage error the options read so far are not part of what is promised; only the
        // message and the count are checked.
        if (c.action != COMMAND_USAGE_ERROR) {
            EXPECT_EQ(line.stats, c.stats);
            EXPECT_STREQ(line.screenshot, c.screenshot);
        }
        // The count comes back as a small command line of its own, program name first, so that it
        // can be handed to frameLimitFromArgs as it is.
        EXPECT_STREQ(line.countArgv[0], "velmo");
        EXPECT_EQ(line.countArgc, c.count != nullptr ? 2 : 1);
        // EXPECT_EQ does not stop the test, so the length is checked again before the second entry
        // is read.
        if (c.count != nullptr && line.countArgc == 2) {
            EXPECT_STREQ(line.countArgv[1], c.count);
        }
    }
}

// The message keeps the first 60 characters of the option, here the two dashes and 58 of the 5000
// letters, and still closes the quote.
TEST(CommandLineOptions, AVeryLongUnknownOptionIsCutInTheMessage) {
    const std::string longOption = "--" + std::string(5000, 'x');
    const char* args[] = {"velmo", longOption.c_str()};
    CommandLine line = parseCommandLine(2, args);
    EXPECT_EQ(line.action, COMMAND_USAGE_ERROR);
    EXPECT_EQ(std::string(line.error), "unknown option '" + longOption.substr(0, 60) + "'");
}

// Runs both steps together: parseCommandLine passes over --stats and keeps "12abc", whose 12 gives
// the limit 13; the 9 has no effect. With options alone the limit is 0, the same as for no
// arguments at all.
TEST(CommandLineOptions, TheCountOfAnyCommandLineGivesTheLimitOfItsFirstCount) {
    const char* args[] = {"velmo", "--stats", "12abc", "9"};
    CommandLine line = parseCommandLine(4, args);
    EXPECT_EQ(frameLimitFromArgs(line.countArgc, line.countArgv), 13);
    const char* none[] = {"velmo", "--stats"};
    line = parseCommandLine(2, none);
    EXPECT_EQ(frameLimitFromArgs(line.countArgc, line.countArgv), 0);
}

TEST(CommandLineOptions, HelpNamesTheCountTheControlsAndTheExitStatusAndScreenshotsOnlyWhereTheyCanBeSaved) {
    for (bool screenshots : {true, false}) {
        SCOPED_TRACE(screenshots ? "with PNG support" : "without");
        const std::string usage = usageText(screenshots);
        for (const char* part : {"Usage: velmo [OPTION]... [FRAMES]\n", "After --", "--stats", "--version",
                                 "Escape or Q", "Exit status: 0"}) {
            EXPECT_NE(usage.find(part), std::string::npos) << part;
        }
        // Comparing the two truths checks both ways at once: the option must be named with PNG
        // support and must be absent without it.
        EXPECT_EQ(usage.find("--screenshot") != std::string::npos, screenshots);
        EXPECT_EQ(usage.back(), '\n');
    }
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with "velmo 1.".
    EXPECT_EQ(std::string(versionText()).rfind("velmo 1.", 0), 0u) << versionText();
}

// The comparisons are exact, which is sound here because small whole numbers have exact
// floating-point values.
TEST(AppStateStart, HoldsTheStartingValues) {
    AppState state = initialAppState();
    EXPECT_EQ(state.view.rotX, 20.0f);
    EXPECT_EQ(state.view.rotY, 30.0f);
    EXPECT_EQ(state.view.rotZ, 0.0f);
    EXPECT_EQ(state.view.posX, 0.0f);
    EXPECT_EQ(state.view.posY, 0.0f);
    EXPECT_EQ(state.view.posZ, 0.0f);
    EXPECT_EQ(state.gears.angle, 0.0f);
    for (uint32_t list : state.gears.lists) {
        EXPECT_EQ(list, 0u);
    }
    // Counting starts at 1, not 0, while a limit of 0 is also what frameLimitFromArgs gives for a
    // command line without a count.
    EXPECT_EQ(state.frames.count, 1u);
    EXPECT_EQ(state.frames.limit, 0);
    EXPECT_EQ(state.meter.framesSinceReport, 0);
    EXPECT_EQ(state.meter.secondsAccum, 0.0);
    EXPECT_EQ(state.meter.lastElapsed, 0.0);
    EXPECT_EQ(state.meter.showFps, 0);
    EXPECT_EQ(state.input.vsyncValue, 1);
    EXPECT_EQ(state.input.lastPointerX, 0);
    EXPECT_EQ(state.input.lastPointerY, 0);
    // This reads the global record itself, so a test that runs earlier in the same process must
    // not leave these fields changed.
    EXPECT_EQ(appState.frames.count, 1u) << "the program's record starts the same way";
    EXPECT_EQ(appState.view.rotY, 30.0f);
}

} // namespace
