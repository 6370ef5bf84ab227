/*
 * Runs real programs for the tests and collects what they write without letting either side block
 * the other. spawnChild fills a Child with a process id and two pipe descriptors, pump alone reads
 * those pipes into out and err, and the line readers and waiting functions call pump until a line,
 * an end or a deadline comes. A descriptor of -1 marks a closed pipe and a pid of -1 a child not
 * started or already reaped. The rest runs shell commands to their end, starts a private Xvfb that
 * later children find through DISPLAY, and looks up programs and temporary paths.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>

extern char** environ;

long long nowMs() {
    timespec now;
    // Setting the system's time cannot stretch or cut a deadline on this clock. 2 s and 345678901
    // ns give 2 * 1000 + 345 = 2345.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

bool spawnChild(Child* child, const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int outPipe[2];
    int errPipe[2];
    // Close-on-exec keeps these ends out of programs executed later: a stray copy of a write end
    // would hold the pipe open after the child is gone.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        // The copies dup2 makes do not carry close-on-exec, so 1 and 2 stay open in the new
        // program while the original ends close.
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // This runs after the fork, so the test's own environment stays as it was. The first '='
        // splits an entry: "A=b=c" sets A to "b=c".
        for (const std::string& entry : env) {
            size_t equals = entry.find('=');
            if (equals == std::string::npos) {
                unsetenv(entry.c_str());
            } else {
                setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
            }
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. _exit leaves the stdio buffers and exit handlers copied
        // from the test alone, and 127 is a shell's status for a command it cannot find.
        _exit(127);
    }
    // While the parent held a write end, its reads would never see the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);
    // Only the pid and descriptors are set: text, consumed and status stay as the Child had them.
    child->pid = pid;
    child->outFd = outPipe[0];
    child->errFd = errPipe[0];
    return true;
}

void pump(Child* child, int timeoutMs) {
    pollfd fds[2] = {{child->outFd, POLLIN, 0}, {child->errFd, POLLIN, 0}};
    if (child->outFd < 0 && child->errFd < 0) {
        return;
    }
    // poll skips a negative descriptor and leaves its revents at 0, so one closed pipe does not
    // disturb the other.
    if (poll(fds, 2, timeoutMs) <= 0) {
        return;
    }
    char buffer[65536];
    int* descriptors[2] = {&child->outFd, &child->errFd};
    std::string* sinks[2] = {&child->out, &child->err};
    for (int i = 0; i < 2; i++) {
        if (fds[i].revents == 0 || *descriptors[i] < 0) {
            continue;
        }
        // One read for each ready pipe, so it does not block. A hang-up also sets revents: the
        // read then returns 0 and the pipe is closed below.
        ssize_t length = read(*descriptors[i], buffer, sizeof buffer);
        if (length > 0) {
            sinks[i]->append(buffer, (size_t)length);
        } else {
            close(*descriptors[i]);
            *descriptors[i] = -1;
        }
    }
}

bool nextLine(Child* child, std::string* line, int timeoutMs) {
    long long deadline = nowMs() + timeoutMs;
    for (;;) {
        // Text already read is searched before the clock is looked at, so a whole line in out is
        // handed out even with a timeout of 0 or less.
        size_t end = child->out.find('\n', child->consumed);
        if (end != std::string::npos) {
            *line = child->out.substr(child->consumed, end - child->consumed);
            child->consumed = end + 1;
            return true;
        }
        long long left = deadline - nowMs();
        // Gives up early only when both pipes are closed. Text after the last newline is never
        // handed out as a line, but stays in out.
        if (left <= 0 || (child->outFd < 0 && child->errFd < 0)) {
            return false;
        }
        pump(child, (int)left);
    }
}

bool waitForLine(Child* child, const std::string& prefix, std::string* line, int timeoutMs,
                 std::vector<std::string>* skipped) {
    long long deadline = nowMs() + timeoutMs;
    std::string current;
    // Past the deadline the time left is negative, yet nextLine still returns lines already read,
    // so these are all compared before this fails.
    while (nextLine(child, &current, (int)(deadline - nowMs()))) {
        if (current.compare(0, prefix.size(), prefix) == 0) {
            if (line != nullptr) {
                *line = current;
            }
            return true;
        }
        if (skipped != nullptr) {
            skipped->push_back(current);
        }
    }
    return false;
}

namespace {

// A shell's way of giving an ended process's status: its exit code, or 128 + the signal.
int exitStatus(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus); }

// Reads what the child writes until it ends or the deadline passes, and whether it ended. Once it
// has, reads on until its pipes close, for 5 s at most, since a process it started may hold them
// open, and notes its status.
bool reapBy(Child* child, long long deadline) {
    int status = 0;
    // Polling with WNOHANG leaves room to pump: a child blocked on a full pipe would never get to
    // its end. The check comes before the deadline's, so a child that has ended is reaped even
    // with no time left.
    while (waitpid(child->pid, &status, WNOHANG) != child->pid) {
        if (nowMs() >= deadline) {
            return false;
        }
        pump(child, 20);
    }
    const long long drained = nowMs() + 5000;
    while ((child->outFd >= 0 || child->errFd >= 0) && nowMs() < drained) {
        pump(child, (int)(drained - nowMs()));
    }
    // The process id is free for reuse once reaped, so it must not be waited for or killed again.
    child->pid = -1;
    child->status = exitStatus(status);
    return true;
}

} // namespace

int waitChild(Child* child, int timeoutMs) {
    if (child->pid < 0 || reapBy(child, nowMs() + timeoutMs)) {
        return child->status;
    }
    // SIGKILL cannot be caught, so the blocking waitpid that follows returns and leaves no zombie.
    kill(child->pid, SIGKILL);
    waitpid(child->pid, nullptr, 0);
    child->pid = -1;
    child->status = -1;
    return -1;
}

std::string childState(Child* child, int timeoutMs) {
    if (child->pid > 0) {
        reapBy(child, nowMs() + timeoutMs);
    }
    // reapBy sets pid to -1 when the child ended, so a positive pid here means that the time ran
    // out first.
    const std::string state = child->pid > 0 ? "still running" : "ended with status " + std::to_string(child->status);
    return state + "; stderr: " + child->err;
}

std::string runShell(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    size_t length;
    while ((length = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, length);
    }
    int result = pclose(pipe);
    if (status != nullptr) {
        *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    }
    return output;
}

std::string xdotool(const std::string& arguments) {
    std::string output = runShell("xdotool " + arguments);
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

std::string xdotoolWithin(const std::string& arguments, int timeoutMs) {
    // Rounded up to whole seconds: 1500 gives 2 and 1 gives 1. Rounding down would turn 999 into
    // 0, which timeout takes as no limit.
    const std::string seconds = std::to_string((timeoutMs + 999) / 1000);
    std::string output = runShell("timeout " + seconds + " xdotool " + arguments);
    while (!output.empty() && output.back() == '\n') {
        output.pop_back();
    }
    return output;
}

std::string waitForWindow(const std::string& nameRegex, int timeoutMs) {
    // A search ends with BadWindow when a window it walks goes meanwhile (Wine makes and drops
    // windows of its own as a program starts): each search is one look, tried until the deadline.
    const long long deadline = nowMs() + timeoutMs;
    for (;;) {
        // The expression stands between single quotes in the shell command, so it must not contain
        // one. A search may take 5 s, so the whole wait can run past its deadline by about that
        // much.
        std::string id = xdotoolWithin("search --onlyvisible --name '" + nameRegex + "' 2>/dev/null", 5000);
        if (!id.empty()) {
            return id.substr(0, id.find('\n')); // more than one match: the first
        }
        if (nowMs() >= deadline) {
            return "";
        }
        usleep(100 * 1000);
    }
}

bool startPrivateXServer(const std::vector<std::string>& extraArguments, pid_t* server) {
    int fds[2];
    // A plain pipe, without close-on-exec: the server inherits the write end across exec and
    // writes its display number to it.
    if (pipe(fds) != 0) {
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM); // the server ends with the test that started it
        int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        std::string fd = std::to_string(fds[1]);
        // Without -noreset the server resets whenever its last client leaves, and a keyboard map a
        // test has just set is gone before the program under test connects.
        std::vector<const char*> args = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                                         "1280x1024x24", "-nolisten",  "tcp",      "-noreset"};
        for (const std::string& argument : extraArguments) {
            args.push_back(argument.c_str());
        }
        args.push_back(nullptr);
        execvp("Xvfb", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    // With this copy closed, the read below ends when the server exits without giving a number.
    close(fds[1]);
    std::string number;
    char c;
    // Blocks until the server has picked a free display and written its number and a newline, so
    // "99" here becomes ":99" in DISPLAY.
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        return false;
    }
    if (server != nullptr) {
        *server = pid;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // Programs started from here draw on this server, not on the desktop's Wayland compositor.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
    unsetenv("ZYR_PLATFORM");
    return true;
}

namespace {

bool isProgram(const std::string& path) {
    struct stat info;
    // access alone would accept a folder, whose execute bit means that it may be entered.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool onPath(const std::string& name) {
    const char* path = getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    // An empty entry means the current folder. "<=" takes in the one after a final colon: "/bin:"
    // looks in "/bin" and then, with start at 5, in ".".
    for (size_t start = 0; start <= folders.size();) {
        size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (isProgram(folder + "/" + name)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::string missingProgram(const std::vector<std::string>& programs) {
    for (const std::string& program : programs) {
        // As in a shell, a name with a slash is a path and is not looked up on PATH.
        if (program.find('/') != std::string::npos ? !isProgram(program) : !onPath(program)) {
            return program;
        }
    }
    return "";
}

std::string temporaryFolder() {
    const char* folder = getenv("TMPDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

std::string makeTemporaryFolder(const std::string& stem) {
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer.
    std::string pattern = temporaryFolder() + "/" + stem + "-XXXXXX";
    return mkdtemp(&pattern[0]) != nullptr ? pattern : "";
}

std::string makeTemporaryFile(const std::string& stem, const std::string& suffix) {
    std::string pattern = temporaryFolder() + "/" + stem + "-XXXXXX" + suffix;
    // The X's must stand right before the suffix, and its length tells mkstemps where: 4 for
    // ".png". The file is created at once, so the name stays taken after the close.
    int fd = mkstemps(&pattern[0], (int)suffix.size());
    if (fd < 0) {
        return "";
    }
    close(fd);
    return pattern;
}
