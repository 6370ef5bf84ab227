// The end-to-end tests' Wine target: the cross-built programs on zyr's Win32 platform, each test
// on a private X server of its own and a Wine prefix of its own.
#include "wine.h"

#include <stdio.h>

#include "targets.h"

namespace {

bool startTestSession() {
    if (!startXServerAndWine()) {
        fprintf(stderr, "no Wine session: %s\n", wineStartFailure().c_str());
        return false;
    }
    return true;
}

} // namespace

Target wineTarget(const char* velmoExePath, const char* probeExePath) {
    Target wine;
    wine.name = "Wine";
    wine.velmoPath = velmoExePath;
    wine.probePath = probeExePath;
    wine.waitMs = 15000;   // a window under Wine takes a few seconds to go away without a window manager
    wine.lineEnd = "\r\n"; // a Windows console program's lines, through a pipe
    wine.display = xWindowDisplay();
    wine.missingProgram = wineMissingProgram;
    wine.prepare = startTestSession;
    wine.finish = stopWine;
    wine.command = wineCommand;
    wine.environment = noEnvironment;
    wine.processorTicks = ownProcessorTicks;
    return wine;
}
