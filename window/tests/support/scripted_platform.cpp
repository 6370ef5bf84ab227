#include "scripted_platform.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include <sstream>

#include "zyr.h"
#include "core/zyr_internal.h"
#include "core/zyr_text.h"

namespace {

enum class StepKind { batchEnd, size, scale, minimise, restore, repaint, close, lost, key, button, move, wheel, frame };

struct Step {
    StepKind kind = StepKind::batchEnd;
    int a = 0, b = 0, c = 0, d = 0;
    double offset = 0.0;
};

struct Script {
    std::vector<Step> steps;
    std::vector<Step> duringFullscreen;
    std::vector<Step> duringTitle;
    std::vector<Step> duringInterval;
    size_t next = 0;
    int width = 0;
    int height = 0;
    double scale = 1.0;
    int updates = 0;
    std::vector<const char*> running; // the handlers now running, outermost first
    ScriptOptions options;
    std::vector<std::string>* log = nullptr;
};

Script script;

void note(const std::string& entry) { script.log->push_back(entry); }

bool parseInt(const std::string& word, int* value, int base = 10) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    long parsed = strtol(word.c_str(), &end, base);
    if (*end != '\0' || errno != 0 || parsed < -0x7fffffffL || parsed > 0x7fffffffL) {
        return false;
    }
    *value = (int)parsed;
    return true;
}

bool parseDouble(const std::string& word, double* value) {
    if (word.empty()) {
        return false;
    }
    char* end = nullptr;
    *value = strtod(word.c_str(), &end);
    return *end == '\0';
}

// A capital letter or a digit is that key's code, Escape is Escape; any other code is written as a
// number of more than one digit, so that "0" stays the digit key.
bool parseKey(const std::string& word, int* code) {
    if (word.size() == 1 && ((word[0] >= 'A' && word[0] <= 'Z') || (word[0] >= '0' && word[0] <= '9'))) {
        *code = word[0];
        return true;
    }
    if (word == "Escape") {
        *code = ZYR_KEY_ESCAPE;
        return true;
    }
    return word.size() > 1 && parseInt(word, code, 0);
}

bool parseEvent(const std::string& word, int* event) {
    if (word == "down" || word == "up") {
        *event = word == "down" ? ZYR_EVENT_DOWN : ZYR_EVENT_UP;
        return true;
    }
    return false;
}

// Reads one step; on failure says why.
bool parseStep(const std::string& text, Step* step, std::string* why) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.empty()) {
        *why = "an empty step";
        return false;
    }
    struct Shape {
        const char* name;
        StepKind kind;
        size_t fields;
    };
    const Shape shapes[] = {
        {"|", StepKind::batchEnd, 0},        {"size", StepKind::size, 2},       {"scale", StepKind::scale, 1},
        {"minimise", StepKind::minimise, 0}, {"restore", StepKind::restore, 0}, {"repaint", StepKind::repaint, 0},
        {"close", StepKind::close, 0},       {"lost", StepKind::lost, 0},       {"key", StepKind::key, 2},
        {"button", StepKind::button, 4},     {"move", StepKind::move, 3},       {"wheel", StepKind::wheel, 4},
        {"frame", StepKind::frame, 0},
    };
    const Shape* shape = nullptr;
    for (const Shape& candidate : shapes) {
        if (words[0] == candidate.name) {
            shape = &candidate;
        }
    }
    if (shape == nullptr) {
        *why = "an unknown step";
        return false;
    }
    if (words.size() != shape->fields + 1) {
        *why = "a " + words[0] + " step takes " + std::to_string(shape->fields) + " fields";
        return false;
    }
    step->kind = shape->kind;
    bool ok = true;
    switch (shape->kind) {
    case StepKind::size:
        ok = parseInt(words[1], &step->a) && parseInt(words[2], &step->b);
        break;
    case StepKind::scale:
        ok = parseDouble(words[1], &step->offset);
        break;
    case StepKind::key:
        ok = parseKey(words[1], &step->a) && parseEvent(words[2], &step->b);
        break;
    case StepKind::button:
        ok = parseInt(words[1], &step->a) && parseInt(words[2], &step->b) && parseEvent(words[3], &step->c) &&
             parseInt(words[4], &step->d);
        break;
    case StepKind::move:
        ok = parseInt(words[1], &step->a) && parseInt(words[2], &step->b) && parseInt(words[3], &step->c);
        break;
    case StepKind::wheel:
        ok = parseInt(words[1], &step->a) && parseInt(words[2], &step->b) && parseDouble(words[3], &step->offset) &&
             parseInt(words[4], &step->d);
        break;
    default:
        break;
    }
    if (!ok) {
        *why = "a malformed field";
    }
    return ok;
}

// Parses a whole script; each bad step fails the calling test with its text.
bool parseScript(const std::vector<std::string>& texts, bool batchesAllowed, std::vector<Step>* steps) {
    bool ok = true;
    for (const std::string& text : texts) {
        Step step;
        std::string why;
        if (!parseStep(text, &step, &why)) {
            ADD_FAILURE() << "scripted platform: " << why << " in step \"" << text << "\"";
            ok = false;
        } else if (step.kind == StepKind::batchEnd && !batchesAllowed) {
            ADD_FAILURE() << "scripted platform: no batches inside an operation, in step \"" << text << "\"";
            ok = false;
        }
        steps->push_back(step);
    }
    return ok;
}

std::string titleText(ZyrTitle title) {
    std::string text = title.utf8;
    // Both encodings must say the same thing.
    char converted[1024];
    zyrUtf16ToUtf8(title.utf16, converted, sizeof converted);
    if (text != converted) {
        text += " (UTF-16 differs: " + std::string(converted) + ")";
    }
    return text;
}

void play(const Step& step) {
    switch (step.kind) {
    case StepKind::batchEnd:
        break;
    case StepKind::size:
        script.width = step.a;
        script.height = step.b;
        zyrInputFramebufferSize(step.a, step.b);
        break;
    case StepKind::scale:
        script.scale = step.offset;
        break;
    case StepKind::minimise:
    case StepKind::restore:
        zyrInputIconified(step.kind == StepKind::minimise);
        break;
    case StepKind::repaint:
        zyrInputRefresh();
        break;
    case StepKind::close:
        zyrInputClose();
        break;
    case StepKind::lost:
        zyrInputWindowLost("the window was destroyed");
        break;
    case StepKind::key:
        zyrInputKey(step.a, step.b);
        break;
    case StepKind::button:
        zyrInputButton(step.a, step.b, step.c, step.d);
        break;
    case StepKind::move:
        zyrInputMove(step.a, step.b, step.c);
        break;
    case StepKind::wheel:
        zyrInputScroll(step.a, step.b, step.offset, step.d);
        break;
    case StepKind::frame:
        note("stepped " + std::to_string(zyrFrameStep()));
        if (zyrExitRequested()) {
            note("exit seen");
        }
        break;
    }
}

void playAll(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        play(step);
    }
}

// Plays steps up to the end of the next batch; past the end of the script, presses close.
void playBatch() {
    if (script.next >= script.steps.size()) {
        zyrInputClose();
        return;
    }
    while (script.next < script.steps.size()) {
        const Step& step = script.steps[script.next++];
        if (step.kind == StepKind::batchEnd) {
            return;
        }
        play(step);
    }
}

int platformOpen(int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    note("open " + std::to_string(width) + " " + std::to_string(height) + " " + titleText(title));
    if (script.options.openFails) {
        snprintf(reason, reasonSize, "the scripted window cannot open");
        return 0;
    }
    return 1;
}
void platformClose() { note("close"); }
void platformSetTitle(ZyrTitle title) {
    note("title " + titleText(title));
    playAll(script.duringTitle);
}
void platformSetSwapInterval(int interval) {
    note("interval " + std::to_string(interval));
    playAll(script.duringInterval);
}
void platformFramebufferSize(int* width, int* height) {
    note("size?");
    *width = script.width;
    *height = script.height;
}
void platformPoll() {
    note("poll");
    playBatch();
}
void platformWait() {
    note("wait");
    playBatch();
}
void platformWake() { note("wake"); }
void platformSwap() { note("swap"); }
void platformFullscreen() {
    note("fullscreen");
    playAll(script.duringFullscreen);
}
double platformScale() { return script.scale; }
int platformSuits(const ZyrPlatformEnvironment*, int) { return 1; }

const ZyrPlatform scriptedPlatform = {"scripted",
                                      platformSuits,
                                      platformOpen,
                                      platformClose,
                                      platformSetTitle,
                                      platformSetSwapInterval,
                                      platformFramebufferSize,
                                      platformPoll,
                                      platformWait,
                                      platformWake,
                                      platformSwap,
                                      platformFullscreen,
                                      platformScale};

// Each handler starts with enter and ends with leave: one that starts while another runs says so.
void enter(const char* name) {
    if (!script.running.empty()) {
        note(std::string("nested ") + name + " inside " + script.running.back());
    }
    script.running.push_back(name);
}

void leave() { script.running.pop_back(); }

void innerLoop() { note("inner loop " + std::to_string(zyrMainLoop())); }

void onInit() {
    enter("init");
    note("init");
    if (script.options.loopOnInit) {
        innerLoop();
    }
    leave();
}

void onResize(int width, int height) {
    enter("resize");
    note("resize " + std::to_string(width) + " " + std::to_string(height));
    leave();
}

void onUpdate() {
    enter("update");
    script.updates++;
    note("update " + std::to_string(script.updates));
    if (script.updates == script.options.exitOnUpdate) {
        zyrExit(9);
    }
    if (script.updates == script.options.loopOnUpdate) {
        innerLoop();
    }
    leave();
}

// What a key press asks of zyr.
void keyPressed(int key) {
    switch (key) {
    case 'X':
        zyrExit(5);
        break;
    case 'R':
        zyrRedisplay();
        zyrRedisplay();
        break;
    case 'T':
        zyrSetWindowTitle(u"new");
        note("after title");
        break;
    case 'F':
        zyrToggleFullscreen();
        note("after fullscreen");
        break;
    case 'V':
        zyrSetVSync(-2);
        note("after interval");
        break;
    case 'W':
        zyrSetVSync(3);
        note("after interval");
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
    case 'L':
        innerLoop();
        break;
    case 'S': {
        char scale[32];
        snprintf(scale, sizeof scale, "scale %g", zyrGetScale());
        note(scale);
        break;
    }
    default:
        break;
    }
}

void onKey(int key, int event) {
    enter("key");
    note("key " + std::to_string(key) + " " + std::to_string(event));
    if (event == ZYR_EVENT_DOWN) {
        keyPressed(key);
    }
    leave();
}

std::string numbers(int a, int b, int c, int d) {
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
}

void onButton(int x, int y, int event, int flags) {
    enter("button");
    note("button " + numbers(x, y, event, flags));
    leave();
}

void onMove(int x, int y, int flags) {
    enter("move");
    note("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(flags));
    leave();
}

void onWheel(int x, int y, int amount, int flags) {
    enter("wheel");
    note("wheel " + numbers(x, y, amount, flags));
    leave();
}

} // namespace

ScriptRun runScript(const std::vector<std::string>& steps, const ScriptOptions& options) {
    ScriptRun run;
    run.status = -1;
    script = Script();
    bool parsed = parseScript(steps, true, &script.steps);
    parsed = parseScript(options.duringFullscreen, false, &script.duringFullscreen) && parsed;
    parsed = parseScript(options.duringTitle, false, &script.duringTitle) && parsed;
    parsed = parseScript(options.duringInterval, false, &script.duringInterval) && parsed;
    if (!parsed) {
        return run;
    }
    script.width = options.startWidth;
    script.height = options.startHeight;
    script.scale = options.scale;
    script.options = options;
    script.log = &run.log;
    zyrSetInitFunc(onInit);
    zyrSetUpdateFunc(onUpdate);
    zyrSetResizeFunc(onResize);
    zyrSetKeyboardFunc(onKey);
    zyrSetMouseFunc(onButton);
    zyrSetMouseMoveFunc(onMove);
    zyrSetMouseWheelFunc(onWheel);
    zyrSetVSync(1);
    zyrSetUpdateMode(options.eventMode ? ZYR_UPDATE_EVENT : ZYR_UPDATE_CONTINUOUS);
    zyrSetWindowTitle(options.title);
    zyrUsePlatform(&scriptedPlatform);
    run.status = zyrMainLoop();
    zyrUsePlatform(nullptr);
    script.log = nullptr;
    return run;
}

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
