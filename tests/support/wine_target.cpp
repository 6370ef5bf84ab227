// The end-to-end tests' Wine target: the cross-built programs on zyr's Win32 platform, all tests
// of the process on one private X server and one Wine prefix.
#include "wine.h"

#include "process.h"
#include "target.h"
#include "window/zyr.h"

namespace {

// Every test shares the one display: the pointer goes where no new window opens, so that nothing
// moves under it before a test moves it.
void parkPointerOffWindows() { xdotool("mousemove 1200 1000"); }

} // namespace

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
    wine.parkPointer = parkPointerOffWindows;
    wine.pressCloseButton = sendCloseButtonRequest;
    // The portable codes, the same on every target.
    wine.leftShiftCode = ZYR_KEY_LEFT_SHIFT;
    wine.leftAltCode = ZYR_KEY_LEFT_ALT;
    wine.spaceCode = ZYR_KEY_SPACE;
    return wine;
}
