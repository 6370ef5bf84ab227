// velmo under valgrind's memcheck on a private X server: no invalid access and no definite leak.
// The OpenGL driver is kept loaded (libvelmo_keep_loaded) so that any block it allocates is named
// by its frames instead of an unloaded module's addresses.
#include <gtest/gtest.h>

#include "support/process.h"
#include "support/skip.h"

namespace {

const int kMemcheckExit = 99;

Child runMemcheck(const char* program, const char* frames) {
    Child child;
    EXPECT_TRUE(spawnChild(&child,
                           {VALGRIND_PATH, "--error-exitcode=99", "--leak-check=full", "--show-leak-kinds=definite",
                            "--errors-for-leak-kinds=definite", "--suppressions=" SUPPRESSIONS, program, frames},
                           {"LD_PRELOAD=" KEEP_LOADED_PATH}));
    return child;
}

TEST(Memcheck, FiftyFramesWithoutErrorsOrDefiniteLeaks) {
    START_PRIVATE_X_SERVER();
    Child velmo = runMemcheck(VELMO_PATH, "50");
    EXPECT_EQ(waitChild(&velmo, 240000), 0) << velmo.err;
    EXPECT_NE(velmo.err.find("ERROR SUMMARY: 0 errors"), std::string::npos) << velmo.err;
    EXPECT_EQ(velmo.err.find("definitely lost in"), std::string::npos) << velmo.err;
}

TEST(Memcheck, ADeliberateLeakFailsTheRun) {
    START_PRIVATE_X_SERVER();
    Child leaky = runMemcheck(VELMO_LEAKY_PATH, "5");
    EXPECT_EQ(waitChild(&leaky, 240000), kMemcheckExit);
    EXPECT_NE(leaky.err.find("77 bytes in 1 blocks are definitely lost"), std::string::npos) << leaky.err;
    EXPECT_NE(leaky.err.find("loseOneBlock"), std::string::npos) << leaky.err;
}

} // namespace
