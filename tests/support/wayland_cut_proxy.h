// A Wayland socket between a client and a compositor that passes the messages of both ways, with
// their descriptors, until it has passed a given number of them, and then stops passing anything
// (as a stopped compositor would) or closes both ends (as a killed one would). It counts the
// messages it passed, so a run that passes all of them tells how many an open takes.
#ifndef VELMO_TEST_WAYLAND_CUT_PROXY_H
#define VELMO_TEST_WAYLAND_CUT_PROXY_H

#include <sys/types.h>

#include <string>

enum class Cut { kNever, kStop, kClose };

struct CutProxy {
    pid_t server = -1;
    std::string socket;       // its name in the runtime folder, for WAYLAND_DISPLAY
    volatile int* passed = 0; // the messages passed so far, shared with the serving process
};

// Serves runtimeDir/name, connecting each client to the compositor's socket at upstreamPath, and
// cuts after `messages` messages (counted over both ways; 0 cuts at once). False, saying why, when
// the socket cannot be made.
bool startCutProxy(CutProxy* proxy, const std::string& runtimeDir, const std::string& name,
                   const std::string& upstreamPath, Cut cut, int messages, std::string* why);

// The messages passed so far.
int cutProxyPassed(const CutProxy& proxy);

// Ends the serving process and removes its socket.
void stopCutProxy(CutProxy* proxy, const std::string& runtimeDir);

#endif
