// The end-to-end tests' web target: velmo and the probe as the web build's pages, each run by the
// page driver (tests/web/page_driver.mjs) in a headless Chromium of its own. The driver is the
// program the tests start: it prints what the page's program prints and ends with its status.
// The display is the page, acted on through the driver, by requests and replies on two named
// pipes in a folder of the test's own.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "targets.h"

namespace {

// The page's viewport: full screen covers it.
const int kViewWidth = 1024, kViewHeight = 768;
// The one element the page's program draws in: the window the display acts on.
const char* const kCanvas = "canvas";

// The pages, set while the tests' own statics are made: constant-initialized, so that no
// initialization of this file's can come after and undo it.
struct WebPages {
    const char* velmo = "";
    const char* probe = "";
    int waitMs = 20000;
};

WebPages pages;

struct WebTargetState {
    std::string folder; // the test's own, for the pipes, the captures and the browser's profile
    int nextRequest = 0;
    // The pipes, each held open for reading and writing, so that neither end ever waits for the
    // other to open and a driver that ends leaves them for the next.
    int requests = -1;
    int replies = -1;
    std::string pending; // replies read and not yet taken
};

WebTargetState web;

std::string numbered(const char* stem, int number) {
    char name[32];
    snprintf(name, sizeof name, "%s-%08d", stem, number);
    return web.folder + "/" + name;
}

bool isFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A line that stays one line on the pipes: a backslash, a newline and a carriage return escaped.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r" : std::string(1, c);
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool openPipes() {
    const std::string requests = web.folder + "/requests", replies = web.folder + "/replies";
    if (mkfifo(requests.c_str(), 0600) != 0 || mkfifo(replies.c_str(), 0600) != 0) {
        return false;
    }
    web.requests = open(requests.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    web.replies = open(replies.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    return web.requests >= 0 && web.replies >= 0;
}

void closePipes() {
    for (int* fd : {&web.requests, &web.replies}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
    web.pending.clear();
}

// A request no driver took: the next driver must not take it.
void dropUntaken() {
    char buffer[4096];
    while (read(web.requests, buffer, sizeof buffer) > 0) {
    }
}

// Asks the page driver and waits up to waitMs for its answer; false when it gave none (no driver
// runs, or the page did not answer) or answered with an error, which goes to *answer. Each
// request is one line, "N REQUEST", answered by one line, "N ok ANSWER" or "N error WHY": a
// reply to a request given up on is passed over.
bool ask(const std::string& request, int waitMs, std::string* answer) {
    const std::string number = std::to_string(web.nextRequest++);
    const std::string line = number + " " + escaped(request) + "\n";
    if (line.size() > PIPE_BUF || write(web.requests, line.data(), line.size()) != (ssize_t)line.size()) {
        *answer = "cannot send the request " + request;
        return false;
    }
    const long long deadline = nowMs() + waitMs;
    for (;;) {
        for (size_t end = web.pending.find('\n'); end != std::string::npos; end = web.pending.find('\n')) {
            const std::string reply = web.pending.substr(0, end);
            web.pending.erase(0, end + 1);
            if (reply.compare(0, number.size() + 1, number + " ") != 0) {
                continue;
            }
            const std::string rest = reply.substr(number.size() + 1);
            const bool ok = rest.compare(0, 2, "ok") == 0;
            const size_t space = rest.find(' ');
            *answer = space == std::string::npos ? "" : unescaped(rest.substr(space + 1));
            return ok;
        }
        const long long left = deadline - nowMs();
        if (left <= 0) {
            dropUntaken();
            *answer = "no answer within " + std::to_string(waitMs) + " ms";
            return false;
        }
        struct pollfd ready = {web.replies, POLLIN, 0};
        if (poll(&ready, 1, (int)left) > 0) {
            char buffer[4096];
            const ssize_t got = read(web.replies, buffer, sizeof buffer);
            if (got > 0) {
                web.pending.append(buffer, (size_t)got);
            }
        }
    }
}

// An act as the driver's words: "key a", "keyDown alt", "click 1", "wheelUp", "to 310 200".
std::string actWords(const Act& act) {
    std::ostringstream words;
    words << act;
    return words.str();
}

// The page has no pointer over it until the tests move one there.
void pointerOffThePage() {}

void sendToPage(const std::string&, const Act& act) {
    std::string answer;
    if (!ask("act " + actWords(act), pages.waitMs, &answer)) {
        ADD_FAILURE() << "the page did not take \"" << act << "\": " << answer;
    }
}

// The page draws no pointer of its own.
void nothingAfterInput() {}

std::string pageTitle(const Child&, const std::string&) {
    std::string title;
    return ask("title", 2000, &title) ? title : "";
}

// The page shows once its program has given it its title; its keyboard is the page's.
std::string canvasOf(const std::string& titleRegex, int waitMs) {
    const std::regex wanted(titleRegex);
    const long long deadline = nowMs() + waitMs;
    for (;;) {
        std::string title;
        if (ask("title", 1000, &title) && std::regex_search(title, wanted)) {
            return kCanvas;
        }
        if (nowMs() >= deadline) {
            return "";
        }
        usleep(50 * 1000);
    }
}

bool captureCanvas(const std::string&, Image* picture) {
    const std::string file = numbered("capture", web.nextRequest) + ".png";
    std::string answer;
    const bool ok = ask("capture " + file, pages.waitMs, &answer) && readPng(file, picture);
    remove(file.c_str());
    return ok;
}

// The capture is the canvas's drawing buffer: the frame itself.
Image wholeCanvas(const Image& capture, Origin* origin) {
    *origin = Origin();
    return capture;
}

// From the page's corner, outside the canvas, to (x, y) of the canvas.
void pointerIntoCanvas(const std::string& window, int x, int y) {
    std::string answer;
    if (!ask("park", pages.waitMs, &answer)) {
        ADD_FAILURE() << "the pointer did not go to the page's corner: " << answer;
    }
    sendToPage(window, to(x, y));
}

// The canvas's place and size on the page, in CSS pixels: the page is the screen.
Geometry canvasPlacement(const std::string&) {
    Geometry g;
    std::string answer;
    if (ask("placement", pages.waitMs, &answer)) {
        sscanf(answer.c_str(), "%d %d %d %d", &g.x, &g.y, &g.width, &g.height);
    }
    return g;
}

// The page's close button is its tab's (page_driver.mjs says how it is pressed).
bool closeThePage(const std::string&, const Origin&) {
    std::string answer;
    return ask("close", pages.waitMs, &answer);
}

// The drivers of the rest of the test send the French layout's keys and layout map.
bool frenchDriverLayout() {
    std::ofstream out(web.folder + "/layout");
    out << "fr\n";
    return bool(out);
}

// The drivers of the rest of the test send the German layout's keys: AltGr and the dead acute.
bool germanDriverLayout() {
    std::ofstream out(web.folder + "/layout");
    out << "de\n";
    return bool(out);
}

std::string webMissingProgram() {
    // The web tests' browser, unless VELMO_CHROMIUM names another (tests/web/browser.mjs).
    const char* chromium = getenv("VELMO_CHROMIUM");
    const std::string missing = missingProgram({NODE_PROGRAM_PATH, chromium ? chromium : CHROMIUM_PATH, "Xvfb"});
    if (!missing.empty()) {
        return missing;
    }
    for (const std::string& file :
         {std::string(pages.velmo), std::string(pages.probe), std::string(PUPPETEER_PATH) + "/package.json"}) {
        if (!isFile(file)) {
            return file + " (make web-build and make web-test-deps make it)";
        }
    }
    return "";
}

// The X server is the Linux build's scene snapshot's, which draws the views the page's are held
// against.
bool webPrepare() {
    web.folder = makeTemporaryFolder("velmo-page");
    web.nextRequest = 0;
    return !web.folder.empty() && openPipes() && startPrivateXServer();
}

// A driver killed at a test's end leaves its browser, in a process group of its own.
void webFinish() {
    const std::string pidFile = web.folder + "/browser.pid";
    const pid_t browser = (pid_t)atoi(contentsOf(pidFile).c_str());
    if (browser > 0 && kill(browser, 0) == 0) {
        kill(-browser, SIGKILL);
        kill(browser, SIGKILL);
    }
    closePipes();
    if (!web.folder.empty()) {
        runShell("rm -rf '" + web.folder + "'");
        web.folder.clear();
    }
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> driverCommand(const std::string& page, const std::vector<std::string>& args) {
    std::vector<std::string> command = {NODE_PROGRAM_PATH, PAGE_DRIVER_PATH, folderOf(page), nameOf(page)};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

std::vector<std::string> driverEnvironment() {
    return {"VELMO_PAGE_DRIVER_DIR=" + web.folder,
            "VELMO_PAGE_VIEWPORT=" + std::to_string(kViewWidth) + "x" + std::to_string(kViewHeight)};
}

// The page's program runs on the main thread of Chromium's renderer, whose tasks Chromium times
// in processor time: the driver's, the browser's and the compositor's own work are not the
// program's.
long pageProcessorTicks(const Child&) {
    std::string seconds;
    if (!ask("ticks", pages.waitMs, &seconds)) {
        ADD_FAILURE() << "no processor time from the page: " << seconds;
        return 0;
    }
    return (long)(atof(seconds.c_str()) * (double)sysconf(_SC_CLK_TCK));
}

} // namespace

DisplayKind browserPageDisplay() {
    DisplayKind page;
    page.kind = "browser-page";
    page.screenWidth = kViewWidth;
    page.screenHeight = kViewHeight;
    page.parkPointer = pointerOffThePage;
    page.send = sendToPage;
    page.inputDone = nothingAfterInput;
    page.windowOf = canvasOf;
    page.capture = captureCanvas;
    page.frameIn = wholeCanvas;
    page.pointerTo = pointerIntoCanvas;
    page.placement = canvasPlacement;
    page.title = pageTitle;
    page.pressCloseButton = closeThePage;
    page.frenchLayout = frenchDriverLayout;
    page.germanLayout = germanDriverLayout;
    return page;
}

Target webTarget(const char* velmoPage, const char* probePage) {
    pages.velmo = velmoPage;
    pages.probe = probePage;
    Target target;
    target.name = "Web";
    target.velmoPath = velmoPage;
    target.probePath = probePage;
    target.waitMs = pages.waitMs; // a browser of its own for each program, on a loaded machine
    target.lineEnd = "\n";
    target.settleMs = 200;
    target.display = browserPageDisplay();
    target.missingProgram = webMissingProgram;
    target.prepare = webPrepare;
    target.finish = webFinish;
    target.command = driverCommand;
    target.environment = driverEnvironment;
    target.processorTicks = pageProcessorTicks;
    return target;
}
