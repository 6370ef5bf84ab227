// Display tests on a machine without the tools they drive: skipped with a line that names the
// missing one, instead of failing on their first step.
#ifndef ZYR_TEST_SKIP_H
#define ZYR_TEST_SKIP_H

#include <gtest/gtest.h>

#include <string>

#include "process.h"

// Skips the calling test, from its body or its fixture's SetUp, when one of the programs (names
// looked up on PATH, or paths) is missing.
#define SKIP_WITHOUT(...)                                                                                              \
    do {                                                                                                               \
        const std::string missing_ = missingProgram({__VA_ARGS__});                                                    \
        if (!missing_.empty()) {                                                                                       \
            GTEST_SKIP() << missing_ << " is not installed: this test needs it";                                       \
        }                                                                                                              \
    } while (false)

// A private X server for the calling test (see startPrivateXServer), or a skip without Xvfb.
#define START_PRIVATE_X_SERVER()                                                                                       \
    do {                                                                                                               \
        SKIP_WITHOUT("Xvfb");                                                                                          \
        ASSERT_TRUE(startPrivateXServer());                                                                            \
    } while (false)

#endif
