// Child processes for the tests that drive real programs: their output, their end, and xdotool.
#ifndef ZYR_TEST_PROCESS_H
#define ZYR_TEST_PROCESS_H

#include <sys/types.h>

#include <string>
#include <vector>

struct Child {
    pid_t pid = -1;
    int outFd = -1;
    int errFd = -1;
    std::string out;     // everything read from standard output so far
    std::string err;     // and from standard error
    size_t consumed = 0; // how much of out nextLine has handed out
    int status = -1;     // exit status once ended, or -1
};

// Starts argv[0] (a path) with the given extra environment entries ("NAME=value", or "NAME" to unset).
bool spawnChild(Child* child, const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// Reads what the child wrote for up to timeoutMs, or until its output ends.
void pump(Child* child, int timeoutMs);

// The next whole line of standard output, waiting up to timeoutMs; false on timeout or end.
bool nextLine(Child* child, std::string* line, int timeoutMs);

// Reads lines until one starts with prefix; the skipped lines go to skipped when given.
bool waitForLine(Child* child, const std::string& prefix, std::string* line, int timeoutMs,
                 std::vector<std::string>* skipped = nullptr);

// Waits for the child to end, killing it after timeoutMs; returns its exit status, or -1 if killed.
// What it wrote is read until its pipes close, for 5 s at most after its end.
int waitChild(Child* child, int timeoutMs);

// Whether the child still runs, or its exit status, and its standard error, after reading what
// it writes for up to timeoutMs or until it ends: for a failure's message.
std::string childState(Child* child, int timeoutMs);

// Runs a shell command to its end and returns its standard output.
std::string runShell(const std::string& command, int* status = nullptr);

// Runs xdotool with the given arguments; returns its output without the final newline.
std::string xdotool(const std::string& arguments);

// xdotool with a command that waits (--sync), ended after timeoutMs if it still waits.
std::string xdotoolWithin(const std::string& arguments, int timeoutMs);

// Waits up to timeoutMs for a visible window whose name matches the regular expression, and
// returns its id, or "" when none came.
std::string waitForWindow(const std::string& nameRegex, int timeoutMs);

// Milliseconds on a monotonic clock.
long long nowMs();

// Starts a private X server and points DISPLAY at it, for this process and its children.
// Stays up until the process ends, or until the caller ends it through *server when asked for,
// and keeps its state (the keyboard map) when its last client leaves.
bool startPrivateXServer(const std::vector<std::string>& extraArguments = {}, pid_t* server = nullptr);

// The first of these programs that is missing: a name not found on PATH, or a path that is not
// executable; "" when every one is there.
std::string missingProgram(const std::vector<std::string>& programs);

// Temporary files of the tests' own, in TMPDIR when it is set (else /tmp), so that runs at the
// same time never share one. Each returns "" when it cannot make its file or folder.
std::string temporaryFolder();
// A new folder, named from stem ("velmo-shot" gives velmo-shot-XXXXXX).
std::string makeTemporaryFolder(const std::string& stem);
// A new empty file, named from stem and ending in suffix (".png"); the caller removes it.
std::string makeTemporaryFile(const std::string& stem, const std::string& suffix);

#endif
