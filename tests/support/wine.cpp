#include "wine.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "support/process.h"

namespace {

struct WineState {
    std::string prefix;
    std::string outerTemporaryFolder; // TMPDIR before startWine, or "" when it was not set
    bool sessionTried = false;
    bool sessionReady = false;
    std::string failure; // why the last start failed
};

WineState wine;

// wineserver sits beside wine64 in Debian's /usr/lib/wine.
std::string wineserverPath() {
    std::string path = WINE64_PATH;
    return path.substr(0, path.rfind('/') + 1) + "wineserver";
}

// A copy of the prefix that CTest's fixture made once for the run (tests/wine/make_wine_prefix.sh):
// the system's files are linked, which no test writes, and the registry files copied, which the
// server replaces as it saves. Across file systems, where nothing can be linked, all is copied.
bool copyPrefix(const std::string& made, const std::string& copy) {
    int status = -1;
    runShell("{ cp -al '" + made + "/.' '" + copy + "/' 2>/dev/null || cp -a '" + made + "/.' '" + copy +
                 "/'; } && for f in '" + made + "'/* '" + made +
                 "'/.update-timestamp; do [ ! -f \"$f\" ] || cp --remove-destination \"$f\" '" + copy + "/'; done",
             &status);
    return status == 0;
}

bool failWith(const std::string& why) {
    wine.failure = why;
    return false;
}

bool startWineOnce() {
    const char* outer = getenv("TMPDIR");
    wine.outerTemporaryFolder = outer != nullptr ? outer : "";
    wine.prefix = makeTemporaryFolder("velmo-wine");
    if (wine.prefix.empty()) {
        return failWith("no temporary folder for the prefix");
    }
    const char* made = getenv("VELMO_WINE_PREFIX");
    if (made != nullptr && made[0] != '\0' && !copyPrefix(made, wine.prefix)) {
        return failWith(std::string("the prefix ") + made + " could not be copied");
    }
    setenv("WINEPREFIX", wine.prefix.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    // Wine's server kills a program's process that is still there half a second after the program
    // ended, and its status is then 137. Mesa's shader cache makes the exit wait for the cache's
    // own thread to write, which under load takes longer: without the cache the exit is at once.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    // Wine keeps its server's folder in the temporary folder: inside the prefix it goes with it.
    const std::string inside = wine.prefix + "/tmp";
    if (mkdir(inside.c_str(), 0700) != 0) {
        return failWith("no folder " + inside);
    }
    setenv("TMPDIR", inside.c_str(), 1);
    // The server and Wine's own services stay up between the tests' programs (a cold start takes
    // seconds), and go ten seconds after the last one, should stopWine never run.
    runShell(wineserverPath() + " -p10 >/dev/null 2>&1");
    // Boots a new prefix (about 8 s), or the copy (about 1 s). Either way Wine's services start
    // here, with no descriptor of the tests': started by a program under test, they would keep its
    // output pipes open until the server ends. Wine's errors go to a log in the prefix, whose last
    // lines say why a boot failed.
    const std::string log = wine.prefix + "/wineboot.log";
    int status = -1;
    runShell("timeout 120 env WINEDEBUG=fixme-all " + std::string(WINE64_PATH) + " wineboot -i >'" + log + "' 2>&1",
             &status);
    return status == 0 || failWith("wineboot ended with status " + std::to_string(status) + ": " +
                                   runShell("tail -n 5 '" + log + "'"));
}

} // namespace

bool startWine() {
    if (startWineOnce()) {
        return true;
    }
    // Seen once in a full parallel run, for a reason not yet known: the first reason is kept on
    // the test's output, and the prefix made again from the start.
    fprintf(stderr, "Wine did not start (%s); trying once more\n", wine.failure.c_str());
    stopWine();
    return startWineOnce();
}

void stopWine() {
    if (wine.prefix.empty()) {
        return;
    }
    // Both wait for the server: a server that does not end is left to its persistence.
    runShell("timeout 20 " + wineserverPath() + " -k >/dev/null 2>&1");
    runShell("timeout 20 " + wineserverPath() + " -w >/dev/null 2>&1");
    runShell("rm -rf '" + wine.prefix + "'");
    wine.prefix.clear();
    if (wine.outerTemporaryFolder.empty()) {
        unsetenv("TMPDIR");
    } else {
        setenv("TMPDIR", wine.outerTemporaryFolder.c_str(), 1);
    }
}

std::vector<std::string> wineCommand(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command = {WINE64_PATH, program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

std::string windowsPath(const std::string& unixPath) { return "Z:" + unixPath; }

bool startXServerAndWine() { return (startPrivateXServer() || failWith("no private X server")) && startWine(); }

bool startWineSession() {
    if (!wine.sessionTried) {
        wine.sessionTried = true;
        wine.sessionReady = startXServerAndWine();
        atexit(stopWine);
    }
    return wine.sessionReady;
}

const std::string& wineStartFailure() { return wine.failure; }

std::string wineMissingProgram() { return missingProgram({"Xvfb", "xdotool", WINE64_PATH}); }
