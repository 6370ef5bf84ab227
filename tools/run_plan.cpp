// What velmo will do with a command line, for make run (tools/run.sh), which bounds a run on a
// virtual display and saves its last frame: read by velmo's own parser and checks, so that the
// script never reads velmo's command line itself.
//   velmo_run_plan [ARGUMENT]...
// Prints one line: "ends" when velmo ends before any window opens (help, version, a wrong command
// line, a screenshot refused), else "run FRAMES POSITION SCREENSHOT": the frames velmo draws (0:
// until quit), the position of the count among the arguments (0: none given), and "given" when the
// command line saves a screenshot itself, "possible" when it could, "impossible" when the build
// cannot.
#include <stdio.h>

#include "app/command_line.h"
#include "screenshot/png_file.h"

namespace {

// The position of the argument that parseCommandLine took for the count (it points into argv).
int countPosition(const CommandLine& command, int argc, char** argv) {
    for (int i = 1; i < argc && command.countArgc == 2; i++) {
        if (argv[i] == command.countArgv[1]) {
            return i;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine command = parseCommandLine(argc, argv);
    char refusal[3 * 4096] = "";
    if (command.action != COMMAND_RUN ||
        (command.screenshot != nullptr && !screenshotTargetAccepted(command.screenshot, refusal, sizeof refusal))) {
        puts("ends");
        return 0;
    }
    int frames = command.countArgc == 2 ? readCount(command.countArgv[1]) : 0;
    const char* screenshot = command.screenshot != nullptr ? "given" : pngSupported() ? "possible" : "impossible";
    printf("run %d %d %s\n", frames > 0 ? frames : 0, countPosition(command, argc, argv), screenshot);
    return 0;
}
