// The temporary name beside a screenshot's target.
#include <gtest/gtest.h>

#include <string>

#include "screenshot/temp_name.h"

namespace {

// Checks how a temporary name is made in two steps. tempNameBeside keeps the target up to its last
// separator, puts a fixed pattern after it and returns the index where the random part starts;
// tempNameFill then overwrites that part in place.
TEST(TempName, LiesInTheTargetsFolderAndNeverGrowsWithTheTargetsName) {
    struct Case {
        std::string target;
        const char* separators;
        std::string expected;
    };
    // 255 bytes is the usual limit for one name on Linux, so a temporary name made by adding to
    // the target's would be too long.
    const std::string longName(255, 'n');
    const Case cases[] = {
        {"pic.png", "/", ".velmo-XXXXXX"},
        {"shots/pic.png", "/", "shots/.velmo-XXXXXX"},
        {"/home/u/shots/pic.png", "/", "/home/u/shots/.velmo-XXXXXX"},
        {"/pic.png", "/", "/.velmo-XXXXXX"},
        {"a//pic.png", "/", "a//.velmo-XXXXXX"},
        {"d/" + longName, "/", "d/.velmo-XXXXXX"},
        {longName, "/", ".velmo-XXXXXX"},
        // On POSIX a backslash is part of a name; on Windows it ends a folder, and so does a drive.
        {"a/b\\c.png", "/", "a/.velmo-XXXXXX"},
        {"a/b\\c.png", "\\/:", "a/b\\.velmo-XXXXXX"},
        {"C:\\shots\\pic.png", "\\/:", "C:\\shots\\.velmo-XXXXXX"},
        {"C:pic.png", "\\/:", "C:.velmo-XXXXXX"},
    };
    for (const Case& c : cases) {
        char temp[600];
        int at = tempNameBeside(c.target.c_str(), c.separators, temp, sizeof temp);
        EXPECT_EQ(temp, c.expected) << c.target;
        EXPECT_EQ(at, (int)c.expected.size() - kTempRandomLength) << c.target;
    }
}

TEST(TempName, RefusesABufferTooSmallForTheWholeName) {
    const std::string expected = "shots/.velmo-XXXXXX";
    char temp[64];
    // The name has 19 characters, so 19 bytes leave no room for the terminator and 20 are just
    // enough. The index is 19 - 6 = 13.
    EXPECT_EQ(tempNameBeside("shots/pic.png", "/", temp, expected.size()), -1);
    EXPECT_STREQ(temp, "");
    EXPECT_EQ(tempNameBeside("shots/pic.png", "/", temp, expected.size() + 1), 13);
    EXPECT_EQ(temp, expected);
}

TEST(TempName, TheRandomPartIsLowerCaseLettersAndDigits) {
    struct Case {
        unsigned char random[kTempRandomLength];
        const char* expected;
    };
    // Each byte is taken modulo 36, with 0 to 25 giving letters and 26 to 35 digits: 255 is 7 * 36
    // + 3, so 'd'.
    const Case cases[] = {
        {{0, 25, 26, 35, 36, 255}, "az09ad"},
        {{1, 2, 3, 61, 62, 71}, "bcdz09"},
    };
    for (const Case& c : cases) {
        char name[] = "dir/.velmo-XXXXXX";
        // "dir/.velmo-" is 11 characters long.
        tempNameFill(name + 11, c.random);
        EXPECT_EQ(std::string(name), std::string("dir/.velmo-") + c.expected);
    }
}

} // namespace
