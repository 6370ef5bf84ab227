// The end-to-end tests' web target: velmo and the probe as the web build's pages, each run by the
// page driver (tests/web/page_driver.mjs) in a headless Chromium of its own. The driver is the
// program the tests start: it prints what the page's program prints and ends with its status.
// The display is the page, acted on through the driver, by request and reply files in a folder
// of the test's own.
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "targets.h"

namespace {

// The page's viewport: full screen covers it.
const int kViewWidth = 1024, kViewHeight = 768;
// The one element the page's program draws in, named so in the xdotool lines.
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
    std::string folder; // the test's own, for the requests and replies
    int nextRequest = 0;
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

// Asks the page driver and waits up to waitMs for its answer; false when it gave none (no driver
// runs, or the page did not answer) or answered with an error, which goes to *answer.
bool ask(const std::string& request, int waitMs, std::string* answer) {
    const int number = web.nextRequest++;
    const std::string file = numbered("request", number), reply = numbered("reply", number);
    {
        std::ofstream out(file + ".new", std::ios::binary);
        out << request;
    }
    if (rename((file + ".new").c_str(), file.c_str()) != 0) {
        *answer = "cannot write " + file;
        return false;
    }
    const long long deadline = nowMs() + waitMs;
    while (!isFile(reply) && nowMs() < deadline) {
        usleep(5 * 1000);
    }
    if (!isFile(reply)) {
        remove(file.c_str()); // a driver that comes later must not take it
        *answer = "no answer within " + std::to_string(waitMs) + " ms";
        return false;
    }
    const std::string text = contentsOf(reply);
    remove(reply.c_str());
    const size_t newline = text.find('\n');
    *answer = newline == std::string::npos ? "" : text.substr(newline + 1);
    return text.compare(0, 3, "ok\n") == 0;
}

// The page has no pointer over it until the tests move one there.
void pointerOffThePage() {}

void sendToPage(const std::string& command) {
    std::string answer;
    if (!ask("send " + command, pages.waitMs, &answer)) {
        ADD_FAILURE() << "the page did not take \"" << command << "\": " << answer;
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
    sendToPage("mousemove 0 0");
    sendToPage("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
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
    return !web.folder.empty() && startPrivateXServer();
}

// A driver killed at a test's end leaves its browser, in a process group of its own.
void webFinish() {
    const std::string pidFile = web.folder + "/browser.pid";
    const pid_t browser = (pid_t)atoi(contentsOf(pidFile).c_str());
    if (browser > 0 && kill(browser, 0) == 0) {
        kill(-browser, SIGKILL);
        kill(browser, SIGKILL);
    }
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
