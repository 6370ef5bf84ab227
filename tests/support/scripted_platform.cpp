/*
 * Runs zyrMainLoop on a platform without a window, fed from a list of text steps, and returns a
 * log of what happened. runScript installs the handlers and the platform; each poll or wait then
 * plays one batch of steps through the zyrInput functions. Handlers and platform functions write
 * to the same log, so a test can check the order between them. All of it shares the one script
 * object, so runs cannot overlap.
 */
#include "scripted_platform.h"

#include <stdio.h>
#include <stdlib.h>

#include <sstream>

#include "window/zyr.h"
#include "window/zyr_internal.h"

namespace {

// width and height are the framebuffer size the platform reports. log points into the result of
// the current runScript and is null between runs.
struct Script {
    std::vector<std::string> steps;
    size_t next = 0;
    int width = 0;
    int height = 0;
    int updates = 0;
    ScriptOptions options;
    std::vector<std::string>* log = nullptr;
};

Script script;

// Does not check log, so it may be called only while runScript has it set.
void note(const std::string& entry) { script.log->push_back(entry); }

std::string titleText(ZyrTitle title) {
    std::string text = title.utf8;
    // Both encodings must say the same thing.
    char converted[1024];
    // A mismatch goes into the logged text itself, so a test that compares the title entry fails
    // and shows both versions.
    zyrUtf16ToUtf8(title.utf16, converted, sizeof converted);
    if (text != converted) {
        text += " (UTF-16 differs: " + std::string(converted) + ")";
    }
    return text;
}

// A step is a kind followed by its numbers: "move 10 20 0" calls zyrInputMove(10, 20, 0).
void play(const std::string& step) {
    std::istringstream in(step);
    std::string kind;
    in >> kind;
    int a = 0, b = 0, c = 0, d = 0;
    if (kind == "size") {
        in >> script.width >> script.height;
        // The size is stored before it is reported, so platformFramebufferSize already gives the
        // new one if asked during this call.
        zyrInputFramebufferSize(script.width, script.height);
    } else if (kind == "minimise" || kind == "restore") {
        zyrInputIconified(kind == "minimise");
    } else if (kind == "repaint") {
        zyrInputRefresh();
    } else if (kind == "close") {
        zyrInputClose();
    } else if (kind == "lost") {
        zyrInputWindowLost("the window was destroyed");
    } else if (kind == "key") {
        in >> a >> b;
        zyrInputKey(a, b);
    } else if (kind == "button") {
        in >> a >> b >> c >> d;
        zyrInputButton(a, b, c, d);
    } else if (kind == "move") {
        in >> a >> b >> c;
        zyrInputMove(a, b, c);
    } else if (kind == "wheel") {
        // A double, unlike the other numbers, so that a script can send part of a wheel notch.
        double offset = 0.0;
        in >> a >> b >> offset >> d;
        zyrInputScroll(a, b, offset, d);
    } else {
        // Stops the whole test program, since a misspelt step that was skipped could let a test
        // pass without its input.
        fprintf(stderr, "scripted platform: unknown step \"%s\"\n", step.c_str());
        abort();
    }
}

// Plays steps up to the end of the next batch; past the end of the script, presses close.
void playBatch() {
    if (script.next >= script.steps.size()) {
        zyrInputClose();
        return;
    }
    // With the steps "move 1 2 0", "|", "close", the first call plays the move and stops after the
    // bar, the second plays close, and a third finds the script used up. Two bars in a row make a
    // call that brings no input.
    while (script.next < script.steps.size()) {
        const std::string& step = script.steps[script.next++];
        if (step == "|") {
            return;
        }
        play(step);
    }
}

// The attempt is logged even when the options make it fail.
int platformOpen(int width, int height, ZyrTitle title) {
    note("open " + std::to_string(width) + " " + std::to_string(height) + " " + titleText(title));
    return !script.options.openFails;
}
void platformClose() { note("close"); }
void platformSetTitle(ZyrTitle title) { note("title " + titleText(title)); }
void platformSetSwapInterval(int interval) { note("interval " + std::to_string(interval)); }
void platformFramebufferSize(int* width, int* height) {
    note("size?");
    *width = script.width;
    *height = script.height;
}
void platformPoll() {
    note("poll");
    playBatch();
}
// Never blocks: it differs from platformPoll only in the log entry, which shows which of the two
// the loop chose. That is why platformWake has nothing to do but log.
void platformWait() {
    note("wait");
    playBatch();
}
void platformWake() { note("wake"); }
void platformSwap() { note("swap"); }
void platformFullscreen() { note("fullscreen"); }

// Filled by position, so the order must follow the members of ZyrPlatform.
const ZyrPlatform scriptedPlatform = {
    "scripted",   platformOpen, platformClose, platformSetTitle, platformSetSwapInterval, platformFramebufferSize,
    platformPoll, platformWait, platformWake,  platformSwap,     platformFullscreen};

void onInit() { note("init"); }
void onResize(int width, int height) { note("resize " + std::to_string(width) + " " + std::to_string(height)); }

// Updates count from 1, so exitOnUpdate 3 leaves during the third and 0 never matches.
void onUpdate() {
    script.updates++;
    note("update " + std::to_string(script.updates));
    if (script.updates == script.options.exitOnUpdate) {
        zyrExit(9);
    }
}

// Lets a script call zyr from inside a handler: a press of key 88, which is 'X', calls zyrExit(5).
// Only presses act, or the release would make the same call again.
void onKey(int key, int event) {
    note("key " + std::to_string(key) + " " + std::to_string(event));
    if (event != ZYR_EVENT_DOWN) {
        return;
    }
    switch (key) {
    case 'X':
        zyrExit(5);
        break;
    case 'R':
        // Asked twice in one handler, so that the log shows how many updates two requests bring.
        zyrRedisplay();
        zyrRedisplay();
        break;
    case 'T':
        zyrSetWindowTitle(u"new");
        break;
    case 'V':
        zyrSetVSync(-2);
        break;
    case 'W':
        zyrSetVSync(3);
        break;
    case 'E':
        zyrSetUpdateMode(ZYR_UPDATE_EVENT);
        break;
    case 'C':
        zyrSetUpdateMode(ZYR_UPDATE_CONTINUOUS);
        break;
    case 'M':
        zyrSetUpdateMode(7);
        break;
    default:
        break;
    }
}

std::string numbers(int a, int b, int c, int d) {
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
}

void onButton(int x, int y, int event, int flags) { note("button " + numbers(x, y, event, flags)); }
void onMove(int x, int y, int flags) {
    note("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(flags));
}
void onWheel(int x, int y, int amount, int flags) { note("wheel " + numbers(x, y, amount, flags)); }

} // namespace

ScriptRun runScript(const std::vector<std::string>& steps, const ScriptOptions& options) {
    ScriptRun run;
    run.status = -1;
    // A fresh Script drops the position and update count of the run before.
    script = Script();
    script.steps = steps;
    script.width = options.startWidth;
    script.height = options.startHeight;
    script.options = options;
    script.log = &run.log;
    zyrSetInitFunc(onInit);
    zyrSetUpdateFunc(onUpdate);
    zyrSetResizeFunc(onResize);
    zyrSetKeyboardFunc(onKey);
    zyrSetMouseFunc(onButton);
    zyrSetMouseMoveFunc(onMove);
    zyrSetMouseWheelFunc(onWheel);
    // The script's keys can change the interval, the mode and the title, so each run sets all
    // three again before the loop starts.
    zyrSetVSync(1);
    zyrSetUpdateMode(options.eventMode ? ZYR_UPDATE_EVENT : ZYR_UPDATE_CONTINUOUS);
    zyrSetWindowTitle(options.title);
    zyrUsePlatform(&scriptedPlatform);
    run.status = zyrMainLoop();
    // The platform is taken out before log is cleared, because its functions write to log through
    // note.
    zyrUsePlatform(nullptr);
    script.log = nullptr;
    return run;
}

// Keeps the log's order, and the break keeps an entry once even if several prefixes fit. The
// prefix "update" keeps "update 1" and "update 2"; an empty list of prefixes keeps nothing.
std::vector<std::string> only(const std::vector<std::string>& log, const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (const std::string& entry : log) {
        for (const std::string& prefix : prefixes) {
            if (entry.compare(0, prefix.size(), prefix) == 0) {
                kept.push_back(entry);
                break;
            }
        }
    }
    return kept;
}
