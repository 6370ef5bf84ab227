// The end-to-end tests' Wine target: the cross-built programs on zyr's Win32 platform, all tests
// of the process on one private X server and one Wine prefix.
#include "wine.h"

#include "target.h"

Target wineTarget(const char* velmoExePath, const char* probeExePath) {
    Target wine;
    wine.name = "Wine";
    wine.velmoPath = velmoExePath;
    wine.probePath = probeExePath;
    wine.waitMs = 15000;   // a window under Wine takes a few seconds to go away without a window manager
    wine.lineEnd = "\r\n"; // a Windows console program's lines, through a pipe
    wine.missingProgram = wineMissingProgram;
    wine.prepare = startWineSession;
    wine.command = wineCommand;
    wine.focusNewWindows = true;
    wine.sharedDisplay = true;
    // Windows virtual keys, past zyr's first other-key code.
    wine.leftShiftCode = 0x1000 + 0x10;
    wine.leftAltCode = 0x1000 + 0x12;
    wine.spaceCode = 0x1000 + 0x20;
    return wine;
}
