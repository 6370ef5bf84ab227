// velmo under a minute of random input: it keeps drawing, ends with status 0 on its frame limit,
// and its resident memory stays flat after the first seconds.
// VELMO_SOAK_SECONDS and VELMO_SOAK_SEED change the length and the input.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "support/image.h"
#include "support/process.h"
#include "support/skip.h"

namespace {

long residentKiB(pid_t pid) {
    std::string status = runShell("cat /proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmRSS:");
    return at == std::string::npos ? -1 : atol(status.c_str() + at + 6);
}

bool stillRunning(Child* child) {
    int status = 0;
    pid_t done = waitpid(child->pid, &status, WNOHANG);
    if (done == child->pid) {
        child->pid = -1;
        child->status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int setting(const char* name, int fallback) {
    const char* value = getenv(name);
    return value != nullptr ? atoi(value) : fallback;
}

TEST(Soak, RandomInputKeepsItDrawingWithFlatMemory) {
    const int seconds = setting("VELMO_SOAK_SECONDS", 60);
    const unsigned seed = (unsigned)setting("VELMO_SOAK_SEED", 20261222);
    RecordProperty("seed", (int)seed);
    SKIP_WITHOUT("xdotool");
    START_PRIVATE_X_SERVER();
    Child velmo;
    // No frame count: a fast machine draws any fixed count before the minute is up.
    ASSERT_TRUE(spawnChild(&velmo, {VELMO_PATH}));
    const std::string window = waitForWindow("^Velmo 1 - ", 10000);
    ASSERT_FALSE(window.empty());

    // Every key but Escape, Q and F, which would end the run or leave the window.
    std::vector<std::string> keys;
    for (char c = 'a'; c <= 'z'; c++) {
        if (c != 'q' && c != 'f') {
            keys.push_back(std::string(1, c));
        }
    }
    for (const char* key : {"1", "5", "0", "space", "Return", "Tab", "BackSpace", "Left", "Up", "F1", "F5", "minus",
                            "comma", "shift+a", "shift+x"}) {
        keys.push_back(key);
    }
    const char* modifiers[] = {"", "ctrl", "shift", "alt", "ctrl+shift", "ctrl+alt"};
    std::mt19937 random(seed);
    auto pick = [&](size_t count) { return (size_t)(random() % count); };
    auto point = [&] { return std::to_string(20 + pick(600)) + " " + std::to_string(20 + pick(440)); };

    long long start = nowMs();
    long baseline = -1, highest = 0;
    int actions = 0, stillChecks = 0;
    while (nowMs() - start < seconds * 1000LL && stillRunning(&velmo)) {
        std::string command;
        switch (pick(4)) {
        case 0:
            command = "key " + keys[pick(keys.size())];
            break;
        case 1: {
            std::string button = std::to_string(1 + pick(3));
            command = "mousemove --window " + window + " " + point() + " keydown alt mousedown " + button +
                      " mousemove --window " + window + " " + point() + " mousemove --window " + window + " " +
                      point() + " mouseup " + button + " keyup alt";
            break;
        }
        case 2: {
            std::string modifier = modifiers[pick(6)];
            std::string wheel = pick(2) ? "4" : "5";
            command =
                modifier.empty() ? "click " + wheel : "keydown " + modifier + " click " + wheel + " keyup " + modifier;
            break;
        }
        default: {
            std::string modifier = modifiers[pick(6)];
            std::string button = std::to_string(1 + pick(3));
            command = "mousemove --window " + window + " " + point() + " " +
                      (modifier.empty() ? "click " + button
                                        : "keydown " + modifier + " click " + button + " keyup " + modifier);
            break;
        }
        }
        xdotool(command);
        actions++;
        pump(&velmo, 0); // keep its output moving: a full pipe would stop it
        long elapsed = (long)(nowMs() - start);
        if (baseline < 0 && elapsed > 5000) {
            baseline = residentKiB(velmo.pid);
        }
        if (baseline >= 0) {
            highest = std::max(highest, residentKiB(velmo.pid));
        }
        // Every ten seconds: back to continuous updates with the gears centred in view (drags may
        // have moved them out of it), and the picture must change.
        if (elapsed / 10000 > stillChecks) {
            stillChecks++;
            xdotool("key c h");
            Image before, after;
            ASSERT_TRUE(captureWindow(window, &before));
            bool changed = false;
            for (int attempt = 0; attempt < 15 && !changed; attempt++) { // a loaded machine may be slow
                usleep(200 * 1000);
                ASSERT_TRUE(captureWindow(window, &after));
                changed = differingShare(before, after, 0) > 0.0;
            }
            EXPECT_TRUE(changed) << "still drawing after " << elapsed / 1000 << " s";
        }
    }
    xdotool("key Escape");
    EXPECT_EQ(waitChild(&velmo, 300000), 0) << velmo.err;
    EXPECT_EQ(velmo.err, "");
    ASSERT_GE(baseline, 0) << "ended within the first seconds";
    EXPECT_LT(highest - baseline, 1024) << "resident memory grew from " << baseline << " KiB to " << highest;
    printf("soak: %d actions, resident memory %ld KiB after 5 s, at most %ld KiB later, seed %u\n", actions, baseline,
           highest, seed);
}

} // namespace
