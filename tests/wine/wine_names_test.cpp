// velmo.exe's screenshot names under Wine: any name the system takes (beyond the ANSI code page)
// is saved, and named readably in velmo's lines; a read-only target is refused before the run.
// Wine passes such names on intact only under a UTF-8 locale, which these runs get.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "support/image.h"
#include "support/process.h"
#include "tests/support/targets.h"
#include "tests/support/velmo_window.h"
#include "tests/support/wine.h"

namespace {

const int kWait = 60000; // ms: Wine is slow to start on a loaded machine
const char kUtf8Locale[] = "LC_ALL=C.UTF-8";

std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class WineNames : public TargetTest {
  protected:
    WineNames() : TargetTest(wineTarget(VELMO_EXE_PATH, WINDOWS_PROBE_PATH)) {}

    void SetUp() override {
        TargetTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        folder = makeTemporaryFolder("velmo-wine-names");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        if (!folder.empty()) {
            runShell("chmod -R u+w '" + folder + "'; rm -rf '" + folder + "'");
        }
        TargetTest::TearDown();
    }

    // velmo.exe with these arguments, to its end.
    int velmo(const std::vector<std::string>& args, Child* child) {
        EXPECT_TRUE(spawnChild(child, wineCommand(VELMO_EXE_PATH, args), {kUtf8Locale}));
        return waitChild(child, kWait);
    }

    std::string folder;
};

// Each picture against the reference frame the Linux build's image test uses.
TEST_F(WineNames, NamesOutsideTheAnsiCodePageAndOf255BytesAreSaved) {
    Image reference;
    ASSERT_TRUE(readPng(REFERENCE_DIR "/gears_frame10.png", &reference));
    // The longest name a Linux file system takes: the new file's name beside it must still fit.
    const std::string longest = std::string(251, 'a') + ".png";
    for (const std::string& name : {std::string("日本語.png"), std::string("\xF0\x9F\xA6\x8A gears.png"),
                                    std::string("caf\xC3\xA9.png"), longest}) {
        SCOPED_TRACE(name);
        const std::string shot = folder + "/" + name;
        Child run;
        EXPECT_EQ(velmo({"--screenshot", windowsPath(shot), "10"}, &run), 0) << run.err;
        EXPECT_EQ(run.err, "");
        Image saved;
        ASSERT_TRUE(readPng(shot, &saved)) << "no file under the name given";
        expectSameFrame(saved, reference);
        EXPECT_EQ(runShell("ls -A '" + folder + "' | grep -c '^\\.velmo-'"), "0\n") << "a new file was left";
    }
}

// Refused before any window opens: without DISPLAY none could, so status 2 and the line show the
// refusal came first. The line names the file as the user wrote it, in UTF-8 on a pipe.
TEST_F(WineNames, AReadOnlyTargetOrAMissingFolderIsRefusedBeforeTheRunNamedReadably) {
    const std::string readOnly = folder + "/保存.png";
    {
        std::ofstream keep(readOnly, std::ios::binary);
        keep << "kept";
    }
    int status = -1;
    runShell(std::string(WINE64_PATH) + " cmd /c attrib +r '" + windowsPath(readOnly) + "' >/dev/null 2>&1", &status);
    ASSERT_EQ(status, 0);
    struct stat before = {};
    ASSERT_EQ(stat(readOnly.c_str(), &before), 0);
    ASSERT_EQ(before.st_mode & 0222, 0u) << "attrib +r makes the file read-only";
    struct Case {
        std::string target;
        std::string refusal;
    };
    const Case cases[] = {
        {windowsPath(readOnly), "it is write-protected (read-only)"},
        {windowsPath(folder) + "/ない/x.png", "the folder " + windowsPath(folder) + "/ない does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Child run;
        ASSERT_TRUE(
            spawnChild(&run, wineCommand(VELMO_EXE_PATH, {"--screenshot", c.target, "3"}), {kUtf8Locale, "DISPLAY"}));
        EXPECT_EQ(waitChild(&run, kWait), 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(withoutCarriageReturns(run.err),
                  "velmo: cannot save the screenshot as " + c.target + ": " + c.refusal + "\n");
    }
    EXPECT_EQ(contents(readOnly), "kept");
    struct stat after = {};
    ASSERT_EQ(stat(readOnly.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0222, 0u) << "the read-only flag is kept";
}

// Names Windows cannot save are refused before the run, by the name alone: a component too long
// for the system, a device's name with or without an extension, a character Windows forbids.
TEST_F(WineNames, NamesWindowsCannotSaveAreRefusedBeforeTheRun) {
    const std::string shots = windowsPath(folder) + "\\";
    const std::string tooLong = std::string(252, 'a') + ".png";
    struct Case {
        std::string target;
        std::string refusal;
    };
    const Case cases[] = {
        {shots + tooLong, "the name is 256 UTF-16 units long, more than the 255 Windows takes"},
        {shots + "CON", "Windows keeps the name for the device CON"},
        {shots + "con.png", "Windows keeps the name for the device CON"},
        {shots + "Nul.png", "Windows keeps the name for the device NUL"},
        {shots + "com1.png", "Windows keeps the name for the device COM1"},
        {shots + "LPT9", "Windows keeps the name for the device LPT9"},
        {shots + "a|b.png", "the name holds the character |, which Windows forbids in names"},
        {shots + "x.png:stream", "the name holds the character :, which Windows forbids in names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Child run;
        ASSERT_TRUE(
            spawnChild(&run, wineCommand(VELMO_EXE_PATH, {"--screenshot", c.target, "3"}), {kUtf8Locale, "DISPLAY"}));
        EXPECT_EQ(waitChild(&run, kWait), 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(withoutCarriageReturns(run.err),
                  "velmo: cannot save the screenshot as " + c.target + ": " + c.refusal + "\n");
    }
    EXPECT_EQ(runShell("ls -A '" + folder + "'"), "") << "nothing was written";
}

// A name's control characters reach the line as the shell quotes them: an escape is shown, not
// sent to the terminal, and a newline does not break the one line.
TEST_F(WineNames, ANameWithControlCharactersIsShownQuotedOnOneLine) {
    const std::string shots = windowsPath(folder) + "\\";
    struct Case {
        std::string target;
        std::string line;
    };
    const Case cases[] = {
        {shots + "a\nb.png", "velmo: cannot save the screenshot as '" + shots +
                                 "a'$'\\n''b.png': the name holds the control character U+000A, which Windows "
                                 "forbids in names\n"},
        {shots + "no\x1B[2Jdir\\x.png", "velmo: cannot save the screenshot as '" + shots +
                                            "no'$'\\033''[2Jdir\\x.png': the folder '" + shots +
                                            "no'$'\\033''[2Jdir' does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Child run;
        ASSERT_TRUE(
            spawnChild(&run, wineCommand(VELMO_EXE_PATH, {"--screenshot", c.target, "3"}), {kUtf8Locale, "DISPLAY"}));
        EXPECT_EQ(waitChild(&run, kWait), 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(withoutCarriageReturns(run.err), c.line);
    }
}

} // namespace
