// Windows programs under Debian's wine64, on the private X server of the test process.
#ifndef VELMO_TEST_WINE_H
#define VELMO_TEST_WINE_H

#include <string>
#include <vector>

// Makes a private Wine prefix and points WINEPREFIX at it, with Wine's own messages off; TMPDIR
// points into the prefix until stopWine. The prefix is a copy of the one VELMO_WINE_PREFIX names,
// where set (CTest's fixture makes it once for the run), or else made anew (about 8 s). Start
// the X server first: Wine's desktop opens on it. A failed start is reported on standard error
// and tried once more.
bool startWine();

// Ends the prefix's wineserver and removes the prefix.
void stopWine();

// A private X server, then startWine on it.
bool startXServerAndWine();

// One private X server and one prefix for the whole process, made by the first call and ended
// when the process exits. Every later call gives the first one's answer.
bool startWineSession();
const std::string& wineStartFailure(); // why one of the starts above last failed
std::string wineMissingProgram();      // Xvfb, xdotool or wine64, or ""

// The command line that runs a Windows program under Wine.
std::vector<std::string> wineCommand(const std::string& program, const std::vector<std::string>& args = {});

// A Unix path as a Windows program under Wine names it (drive Z: is the root).
std::string windowsPath(const std::string& unixPath);

#endif
