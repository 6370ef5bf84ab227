// velmo with vertical sync on weston draws at the pace weston gives a client paced by frame
// callbacks: each of its frames goes out as soon as weston asks for the next. The reference is
// a bare client that commits ready buffers on each callback (support/wayland_paced_client.cpp),
// and, when the machine is too busy for that, velmo's own rate on X11 without any sync.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/weston.h"

namespace {

const int kVelmoFrames = 150; // about 3 s at weston's pace here
const int kReferenceSeconds = 3;
const int kRounds = 3;          // a busy moment spoils a round, never all three
const double kLeastShare = 0.8; // of the pace a paced client can keep

// The rate of velmo's --stats line, or a negative number (said in *why).
double velmoRate(const std::vector<std::string>& env, int frames, std::string* why) {
    Child velmo;
    if (!spawnChild(&velmo, {VELMO_PATH, "--stats", std::to_string(frames)}, env)) {
        *why = "cannot start velmo";
        return -1.0;
    }
    std::string line;
    bool said = waitForLine(&velmo, "Drew ", &line, 60000);
    int status = waitChild(&velmo, 10000);
    int drawn = 0;
    double seconds = 0.0;
    double rate = 0.0;
    if (!said || status != 0 || sscanf(line.c_str(), "Drew %d frames in %lf s: %lf", &drawn, &seconds, &rate) != 3) {
        *why = "velmo --stats: status " + std::to_string(status) + ", said: " + line + velmo.err;
        return -1.0;
    }
    return rate;
}

double pacedClientRate(const std::vector<std::string>& env, std::string* why) {
    Child client;
    std::string line;
    bool said = spawnChild(&client, {PACED_CLIENT_PATH, std::to_string(kReferenceSeconds)}, env) &&
                waitForLine(&client, "Frames per second: ", &line, (kReferenceSeconds + 30) * 1000);
    int status = waitChild(&client, 10000);
    if (!said || status != 0) {
        *why = "the paced client: status " + std::to_string(status) + ", said: " + client.err;
        return -1.0;
    }
    return atof(line.c_str() + 19);
}

TEST(WaylandPacingTest, VerticalSyncKeepsThePaceOfAPacedClient) {
    if (!westonInstalled()) {
        GTEST_SKIP() << "weston is not installed: the Wayland tests run velmo on Debian's weston";
    }
    Weston weston;
    std::string why;
    ASSERT_TRUE(startWeston(&weston, nullptr, &why)) << why;
    const std::vector<std::string> onWayland = westonClientEnvironment(weston);
    // velmo on weston's X server, where nothing syncs: what velmo can draw here at all.
    const std::vector<std::string> onX11 = {"WAYLAND_DISPLAY", "ZYR_PLATFORM", "XDG_SESSION_TYPE"};
    std::string rounds;
    double best = 0.0;
    for (int round = 0; round < kRounds && best < kLeastShare; round++) {
        double reference = pacedClientRate(onWayland, &why);
        double synced = reference > 0.0 ? velmoRate(onWayland, kVelmoFrames, &why) : -1.0;
        double unsynced = synced > 0.0 ? velmoRate(onX11, 3 * kVelmoFrames, &why) : -1.0;
        if (unsynced <= 0.0) {
            break;
        }
        double share = synced / std::min(reference, unsynced);
        best = std::max(best, share);
        char text[160];
        snprintf(text, sizeof text, "\n  paced client %.1f, velmo with sync %.1f, velmo on X11 %.1f: %.2f", reference,
                 synced, unsynced, share);
        rounds += text;
    }
    stopWeston(&weston);
    ASSERT_TRUE(why.empty()) << why;
    EXPECT_GE(best, kLeastShare) << "frames per second:" << rounds;
}

} // namespace
