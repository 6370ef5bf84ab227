// Runs a Wayland client with libwayland's protocol trace on (WAYLAND_DEBUG=1) and keeps the
// toplevel's title and application id requests in a file of the client's own, for the tests
// that check what a program asked the compositor for:
//
//     wayland_request_log FOLDER PROGRAM [ARGUMENTS...]
//
// The client is exec'd in this process, so its process id, exit status and signals are the
// caller's to see; FOLDER/requests-PID receives the kept requests, one a line. A helper process
// reads the client's standard error: the trace's lines go to the file (those of the two requests)
// or nowhere, every other line to the standard error this program was given. When the caller
// has set WAYLAND_DEBUG itself, it wants the trace: then every line passes on as well.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <regex>
#include <string>

namespace {

bool isTraceLine(const std::string& line) {
    static const std::regex trace("^\\[ *[0-9]+\\.[0-9]+\\] ");
    return std::regex_search(line, trace);
}

bool isKeptRequest(const std::string& line) {
    return line.find("xdg_toplevel@") != std::string::npos &&
           (line.find(".set_title(") != std::string::npos || line.find(".set_app_id(") != std::string::npos);
}

void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written <= 0) {
            return;
        }
        done += (size_t)written;
    }
}

void passLine(const std::string& line, bool traceWanted, FILE* requests, int errFd) {
    if (!isTraceLine(line)) {
        writeAll(errFd, line);
        return;
    }
    if (isKeptRequest(line)) {
        fputs(line.c_str(), requests);
        fflush(requests);
    }
    if (traceWanted) {
        writeAll(errFd, line);
    }
}

// Reads the client's standard error to its end.
void sortLines(int fromClient, bool traceWanted, FILE* requests, int errFd) {
    std::string pending;
    char buffer[65536];
    for (;;) {
        ssize_t length = read(fromClient, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        pending.append(buffer, (size_t)length);
        size_t start = 0;
        for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start)) {
            passLine(pending.substr(start, end + 1 - start), traceWanted, requests, errFd);
            start = end + 1;
        }
        pending.erase(0, start);
    }
    if (!pending.empty()) {
        passLine(pending, traceWanted, requests, errFd);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s FOLDER PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/requests-" + std::to_string(getpid());
    FILE* requests = fopen(path.c_str(), "w");
    if (requests == nullptr) {
        perror(path.c_str());
        return 2;
    }
    const bool traceWanted = getenv("WAYLAND_DEBUG") != nullptr;
    int toSorter[2];
    if (pipe(toSorter) != 0) {
        perror("pipe");
        return 2;
    }
    const pid_t sorter = fork();
    if (sorter < 0) {
        perror("fork");
        return 2;
    }
    if (sorter == 0) {
        // It ends when the client's standard error does. Standard output stays the client's
        // alone: its reader sees its end when the client ends.
        close(toSorter[1]);
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        sortLines(toSorter[0], traceWanted, requests, STDERR_FILENO);
        fclose(requests);
        return 0;
    }
    fclose(requests);
    close(toSorter[0]);
    dup2(toSorter[1], STDERR_FILENO);
    close(toSorter[1]);
    if (!traceWanted) {
        setenv("WAYLAND_DEBUG", "1", 1);
    }
    execv(argv[2], argv + 2);
    perror(argv[2]);
    return 127;
}
