/*
 * Stands in for a window system: a list of steps is played into zyr as its events, and what zyr
 * does in return is written to one log. runScript resets the shared script, installs the handlers
 * and the scripted platform, and runs zyrMainLoop. Each poll or wait plays the next batch of steps
 * through the zyrInput functions, and both the platform operations and the handlers note their
 * calls, so the log shows their order. Time, scale and size come from the script alone, so a run
 * does not depend on a real clock or display.
 */
#include "scripted_platform.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <deque>

#include "zyr.h"
#include "core/zyr_internal.h"
#include "core/zyr_text.h"

namespace {

// The state of the one run in progress, shared by the platform operations and the handlers, which
// have no argument to carry it.
struct Script {
    std::vector<Step> steps;
    // The index of the first step not yet played. It moves on before the step is played.
    size_t next = 0;
    int width = 0;
    int height = 0;
    double scale = 1.0;
    double seconds = 0.0;
    // Changed by a covered step and by platformFullscreen, and given back by platformIsFullscreen.
    int covering = 0; // the window covers its monitor
    int updates = 0;
    std::vector<const char*> running; // the handlers now running, outermost first
    // The reactions of the presses played and not yet delivered: zyr delivers a press reported
    // inside a handler after that handler, and the presses in the order they came.
    std::deque<KeyReaction> reactions;
    ScriptOptions options;
    // Points at the log of the ScriptRun being built, and is null outside a run.
    std::vector<std::string>* log = nullptr;
};

Script script;

// Works only while runScript is running, since log is null before and after.
void note(const std::string& entry) { script.log->push_back(entry); }

// The meaning of a to d depends on the kind, and play must read them as the step makers below fill
// them: a key has its event in b and its place in c, a button its event in c and its flags in d, a
// move its flags in c.
Step step(StepKind kind, int a = 0, int b = 0, int c = 0, int d = 0, double fraction = 0.0) {
    Step made;
    made.kind = kind;
    made.a = a;
    made.b = b;
    made.c = c;
    made.d = d;
    made.fraction = fraction;
    return made;
}

// A system answers inside an operation with events, never with the end of a poll.
bool noBatchEnds(const std::vector<Step>& steps, const char* operation) {
    // These lists are played whole by playAll, where a batch end would silently do nothing, so it
    // is made a test failure instead.
    for (const Step& each : steps) {
        if (each.kind == StepKind::nextBatch) {
            ADD_FAILURE() << "scripted platform: a batch end inside the " << operation << " operation";
            return false;
        }
    }
    return true;
}

std::string titleText(ZyrTitle title) {
    std::string text = title.utf8;
    // Both encodings must say the same thing.
    char converted[1024];
    // The UTF-16 form is turned back into UTF-8 to compare the two. When they agree the log has
    // the plain title, and a difference shows up in the entry itself.
    zyrUtf16ToUtf8(title.utf16, converted, sizeof converted);
    if (text != converted) {
        text += " (UTF-16 differs: " + std::string(converted) + ")";
    }
    return text;
}

// Turns one step into the call a real platform would make. The scale, covered and clock steps tell
// zyr nothing: they change what the platform answers when next asked.
void play(const Step& step) {
    switch (step.kind) {
    case StepKind::nextBatch:
        break;
    case StepKind::size:
        // Stored before zyr is told, so that a size asked for during the call already agrees with
        // the one reported.
        script.width = step.a;
        script.height = step.b;
        zyrInputFramebufferSize(step.a, step.b);
        break;
    case StepKind::scale:
        script.scale = step.fraction;
        break;
    case StepKind::minimise:
    case StepKind::restore:
        zyrInputIconified(step.kind == StepKind::minimise);
        break;
    case StepKind::focus:
        zyrInputFocus(step.a);
        break;
    case StepKind::covered:
        script.covering = step.a;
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
        // Queued before the press is reported, as onKey may run inside zyrInputKey. A press
        // without a reaction queues a null one, which keeps the queue in step with the presses.
        if (step.b == ZYR_EVENT_DOWN) {
            script.reactions.push_back(step.reaction);
        }
        zyrInputKey(step.a, step.c, step.b);
        break;
    case StepKind::text:
        zyrInputText((uint32_t)step.a);
        break;
    case StepKind::button:
        zyrInputButton(step.a, step.b, step.c, step.d);
        break;
    case StepKind::move:
        zyrInputMove(step.a, step.b, step.c);
        break;
    case StepKind::wheel:
        zyrInputScroll(step.a, step.b, step.fraction, step.d);
        break;
    case StepKind::hwheel:
        zyrInputHScroll(step.a, step.b, step.fraction, step.d);
        break;
    case StepKind::clock:
        script.seconds = step.fraction;
        break;
    case StepKind::frame:
        // A frame asked for by the platform itself, in the middle of a batch. The result is noted
        // after whatever the frame logs.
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
    // Without this a script that does not close its window would keep the main loop going for
    // ever. Steps {a, nextBatch, b} take three polls: a, then b, then the close.
    if (script.next >= script.steps.size()) {
        zyrInputClose();
        return;
    }
    while (script.next < script.steps.size()) {
        // next moves on before the step is played: a handler or a frame step may run a loop that
        // polls again, and that inner batch must go on with the following step, not repeat this
        // one.
        const Step& step = script.steps[script.next++];
        if (step.kind == StepKind::nextBatch) {
            return;
        }
        play(step);
    }
}

int platformOpen(int width, int height, ZyrTitle title, char* reason, size_t reasonSize) {
    // Noted before the failure below, so a refused open is in the log too.
    note("open " + std::to_string(width) + " " + std::to_string(height) + " " + titleText(title));
    if (script.options.openFails) {
        snprintf(reason, reasonSize, "the scripted window cannot open");
        return 0;
    }
    // Some systems give the window the keyboard while it is still being opened. The focus event
    // then reaches zyr before this operation has returned.
    if (script.options.focusedAtOpen) {
        zyrInputFocus(1);
    }
    return 1;
}
void platformClose() { note("close"); }
void platformSetTitle(ZyrTitle title) {
    note("title " + titleText(title));
    // These steps arrive while zyr is still inside its own call to the platform, as when a system
    // answers a request with events at once.
    playAll(script.options.duringTitle);
}
void platformSetSwapInterval(int interval) {
    note("interval " + std::to_string(interval));
    playAll(script.options.duringInterval);
}
void platformFramebufferSize(int* width, int* height) {
    // The question mark tells zyr's asking for the size from the "resize" entry of the handler.
    note("size?");
    *width = script.width;
    *height = script.height;
}
void platformPoll() {
    note("poll");
    playBatch();
}
// Never blocks: the next batch stands for whatever would have ended the wait. The log alone tells
// a wait from a poll.
void platformWait() {
    note("wait");
    playBatch();
}
void platformWake() { note("wake"); }
void platformSwap() { note("swap"); }
void platformFullscreen() {
    note("fullscreen");
    // Switched before the steps are played, so that handlers they run see the new state and a
    // covered step among them has the last word.
    script.covering = !script.covering;
    playAll(script.options.duringFullscreen);
}
double platformScale() { return script.scale; }
double platformSeconds() { return script.seconds; }
int platformIsFullscreen() { return script.covering; }
void platformResize(int width, int height) {
    // Only noted: the framebuffer keeps its size until a size step changes it, as a system may
    // refuse or delay a request.
    note("window size " + std::to_string(width) + " " + std::to_string(height));
}
int platformSuits(const ZyrPlatformEnvironment*, int) { return 1; }

// Filled by position, so the order must be that of ZyrPlatform's fields.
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
                                      platformScale,
                                      platformSeconds,
                                      platformIsFullscreen,
                                      platformResize};

// Each handler starts with enter and ends with leave: one that starts while another runs says so.
void enter(const char* name) {
    // The entry comes before the handler's own: a move delivered during an update logs "nested
    // move inside update" and then its "move" line. Only the innermost running handler is named.
    if (!script.running.empty()) {
        note(std::string("nested ") + name + " inside " + script.running.back());
    }
    script.running.push_back(name);
}

// Must match one enter on each way out of a handler, or later handlers would be noted as nested.
void leave() { script.running.pop_back(); }

void onInit() {
    enter("init");
    note("init");
    // Tries zyrMainLoop from inside the init handler. The init entry is already in the log by
    // then.
    if (script.options.loopOnInit) {
        runInnerLoop();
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
    // Counted before the comparisons, so the first update is 1 and an option of 0 matches none.
    script.updates++;
    note("update " + std::to_string(script.updates));
    if (script.updates == script.options.exitOnUpdate) {
        // The 9 is the status asked of the main loop, so a test can tell this exit from others.
        zyrExit(9);
    }
    if (script.updates == script.options.loopOnUpdate) {
        runInnerLoop();
    }
    leave();
}

void onKey(int key, int event) {
    enter("key");
    note("key " + std::to_string(key) + " " + std::to_string(event));
    // Takes one reaction for each press, in the order play queued them. Releases queue none and so
    // take none.
    if (event == ZYR_EVENT_DOWN && !script.reactions.empty()) {
        KeyReaction reaction = script.reactions.front();
        // Removed before it is called: a reaction that leads to another press being delivered
        // inside it must not find itself at the front again.
        script.reactions.pop_front();
        if (reaction != nullptr) {
            reaction();
        }
    }
    leave();
}

void onKeyPlace(int key, int place, int event) {
    enter("place");
    note("place " + std::to_string(key) + " " + std::to_string(place) + " " + std::to_string(event));
    leave();
}

std::string numbers(int a, int b, int c, int d) {
    return std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " + std::to_string(d);
}

void onText(char32_t codePoint) {
    enter("text");
    note("text " + std::to_string((unsigned long)codePoint));
    leave();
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

void onHWheel(int x, int y, int amount, int flags) {
    enter("hwheel");
    note("hwheel " + numbers(x, y, amount, flags));
    leave();
}

void onFocus(int focused) {
    enter("focus");
    note("focus " + std::to_string(focused));
    leave();
}

void onVisibility(int visible) {
    enter("visible");
    note("visible " + std::to_string(visible));
    leave();
}

} // namespace

// Leaves status at -1 and the log empty when an option list is refused, without entering the main
// loop.
ScriptRun runScript(const std::vector<Step>& steps, const ScriptOptions& options) {
    ScriptRun run;
    run.status = -1;
    // Starts from a blank state, so no step, reaction or running handler is left from the run
    // before.
    script = Script();
    bool valid = noBatchEnds(options.duringFullscreen, "full-screen");
    // The check stands before "&& valid" so that it runs even after an earlier list has failed,
    // and each bad list is reported.
    valid = noBatchEnds(options.duringTitle, "title") && valid;
    valid = noBatchEnds(options.duringInterval, "swap-interval") && valid;
    if (!valid) {
        return run;
    }
    script.steps = steps;
    script.width = options.startWidth;
    script.height = options.startHeight;
    script.scale = options.scale;
    script.seconds = options.seconds;
    script.options = options;
    // Set before zyr is called, since the operations and handlers write through it from then on.
    script.log = &run.log;
    zyrSetInitFunc(onInit);
    zyrSetUpdateFunc(onUpdate);
    zyrSetResizeFunc(onResize);
    zyrSetKeyboardFunc(onKey);
    // An unwanted handler is set to nullptr rather than skipped, so that one set by an earlier run
    // does not stay in place.
    zyrSetKeyPlaceFunc(options.placeHandler ? onKeyPlace : nullptr);
    zyrSetTextFunc(onText);
    zyrSetMouseFunc(onButton);
    zyrSetMouseMoveFunc(onMove);
    zyrSetMouseWheelFunc(onWheel);
    zyrSetMouseHWheelFunc(options.noHWheel ? nullptr : onHWheel);
    zyrSetFocusFunc(options.windowState ? onFocus : nullptr);
    zyrSetVisibilityFunc(options.windowState ? onVisibility : nullptr);
    zyrSetVSync(1);
    zyrSetUpdateMode(options.eventMode ? ZYR_UPDATE_EVENT : ZYR_UPDATE_CONTINUOUS);
    zyrSetWindowTitle(options.title);
    zyrUsePlatform(&scriptedPlatform);
    run.status = zyrMainLoop();
    // Takes the scripted platform away again, so that it is not used for a loop outside a run.
    zyrUsePlatform(nullptr);
    // run is local to this function, so the pointer must not outlast it.
    script.log = nullptr;
    return run;
}

void noteInLog(const std::string& entry) { note(entry); }

// Calls the main loop from inside a handler and notes what it returned. The entry is made after
// the call, so it follows whatever the inner loop logs.
void runInnerLoop() { note("inner loop " + std::to_string(zyrMainLoop())); }

Step sizeTo(int width, int height) { return step(StepKind::size, width, height); }
Step scaleTo(double scale) { return step(StepKind::scale, 0, 0, 0, 0, scale); }
Step minimise() { return step(StepKind::minimise); }
Step restore() { return step(StepKind::restore); }
Step focus(int focused) { return step(StepKind::focus, focused); }
Step covered(int covering) { return step(StepKind::covered, covering); }
Step repaint() { return step(StepKind::repaint); }
Step closeButton() { return step(StepKind::close); }
Step windowLost() { return step(StepKind::lost); }
// Leaves the place at 0; placedKey gives one.
Step keyDown(int key, KeyReaction reaction) {
    Step made = step(StepKind::key, key, ZYR_EVENT_DOWN);
    made.reaction = reaction;
    return made;
}
Step keyUp(int key) { return step(StepKind::key, key, ZYR_EVENT_UP); }
// The place goes after the event, into c. A reaction given with a release is not used, as play
// queues reactions for presses alone.
Step placedKey(int key, int place, int event, KeyReaction reaction) {
    Step made = step(StepKind::key, key, event, place);
    made.reaction = reaction;
    return made;
}

Step typed(int codePoint) { return step(StepKind::text, codePoint); }
Step buttonDown(int x, int y, int flags) { return step(StepKind::button, x, y, ZYR_EVENT_DOWN, flags); }
Step buttonUp(int x, int y, int flags) { return step(StepKind::button, x, y, ZYR_EVENT_UP, flags); }
Step moveTo(int x, int y, int flags) { return step(StepKind::move, x, y, flags); }
// The offset is a fraction, so a script can send parts of a wheel step, while the handlers log
// whole amounts.
Step wheel(int x, int y, double offset, int flags) { return step(StepKind::wheel, x, y, 0, flags, offset); }
Step hwheel(int x, int y, double offset, int flags) { return step(StepKind::hwheel, x, y, 0, flags, offset); }
// Sets the time rather than adding to it, and the clock then stands still until the next such
// step.
Step clockTo(double seconds) { return step(StepKind::clock, 0, 0, 0, 0, seconds); }
Step platformFrame() { return step(StepKind::frame); }
Step nextBatch() { return step(StepKind::nextBatch); }

std::vector<std::string> only(const std::vector<std::string>& log, const std::vector<std::string>& prefixes) {
    std::vector<std::string> kept;
    for (const std::string& entry : log) {
        for (const std::string& prefix : prefixes) {
            // Compares from the entry's start, so "wheel" does not keep an "hwheel" entry. The
            // break keeps an entry once when several prefixes fit it, and the log's order stays.
            if (entry.compare(0, prefix.size(), prefix) == 0) {
                kept.push_back(entry);
                break;
            }
        }
    }
    return kept;
}
