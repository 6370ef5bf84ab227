// Velmo: three meshing gears in a zyr window.
#include <stdio.h>

#include "app/app_state.h"
#include "app/command_line.h"
#include "app/console_text.h"
#include "app/quoted_name.h"
#include "screenshot/png_file.h"
#include "app/run_options.h"
#include "app/standard_streams.h"
#include "app/utf8_arguments.h"
#include "input/input.h"
#include "render/frame.h"
#include "zyr.h"

namespace {

int runVelmo(int argc, char** argv) {
    CommandLine command = parseCommandLine(argc, argv);
    switch (command.action) {
    case COMMAND_HELP:
        fputs(usageText(pngSupported()), stdout);
        return 0;
    case COMMAND_VERSION:
        fputs(versionText(), stdout);
        return 0;
    case COMMAND_USAGE_ERROR:
        printText(stderr, "velmo: %s\nTry 'velmo --help'.\n", command.error);
        return 2;
    case COMMAND_RUN:
        break;
    }
    // A screenshot that could never be saved is refused before any window opens.
    static char refusal[2 * quotedNameSize(3 * 4096) + 256] = ""; // a long path and its folder, quoted
    if (command.screenshot != nullptr && !screenshotTargetAccepted(command.screenshot, refusal, sizeof refusal)) {
        printText(stderr, "velmo: %s\n", refusal);
        return 2;
    }
    appState.frames.limit = frameLimitFromArgs(command.countArgc, command.countArgv);
    runOptionsSetUp(command.stats, command.screenshot);
    zyrSetInitFunc(runOptionsInitFunc());
    zyrSetUpdateFunc(runOptionsUpdateFunc());
    zyrSetEndFunc(runOptionsEndFunc());
    zyrSetKeyboardFunc(onKey);
    zyrSetMouseFunc(onMouseButton);
    zyrSetMouseMoveFunc(onMouseMove);
    zyrSetMouseWheelFunc(onMouseWheel);
    zyrSetResizeFunc(onResize);
    zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
    zyrSetWindowTitle(u"Velmo 1 - Continous loop keyboard and mouse");
    return runOptionsFinish(zyrMainLoop());
}

} // namespace

// Windows gives the command line in UTF-16 (wmain, linked with -municode): read as UTF-8, it takes
// every name the system can, beyond the ANSI code page.
#ifdef _WIN32
int wmain(int argc, wchar_t** wideArgv) {
    openStandardStreams();
    char** argv = utf8Arguments(argc, wideArgv);
    if (argv == nullptr) {
        fprintf(stderr, "velmo: the command line cannot be read as UTF-8\n");
        return 2;
    }
    return runVelmo(argc, argv);
}
#else
int main(int argc, char** argv) {
    openStandardStreams(); // before anything opens a file or a connection
    return runVelmo(argc, argv);
}
#endif
