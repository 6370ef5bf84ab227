// A zyr platform with no window system: it plays typed steps of window-system events into the
// loop and writes down, in order, every operation the loop asks of it and every handler call.
#ifndef ZYR_TEST_SCRIPTED_PLATFORM_H
#define ZYR_TEST_SCRIPTED_PLATFORM_H

#include <string>
#include <vector>

// What the program's key handler does for a key press, after the press is logged: the test's own
// handler, given with the step (the scripted keys do nothing else).
using KeyReaction = void (*)();

enum class StepKind {
    nextBatch,
    size,
    scale,
    minimise,
    restore,
    focus,
    covered,
    repaint,
    close,
    lost,
    key,
    text,
    button,
    move,
    wheel,
    hwheel,
    clock,
    frame
};

struct Step {
    StepKind kind = StepKind::nextBatch;
    int a = 0, b = 0, c = 0, d = 0; // the numbers the funnel takes, in its order
    double fraction = 0.0;          // the scale, the wheel's offset, or the clock's seconds
    KeyReaction reaction = nullptr;
};

// The steps, each sent through the funnel of zyr_internal.h that a platform would use.
Step sizeTo(int width, int height); // the drawable became width x height
Step scaleTo(double scale);         // the window's scale became scale (device pixels per window unit)
Step minimise();
Step restore();
Step focus(int focused);    // the window got (1) or lost (0) the keyboard
Step covered(int covering); // the window now covers its monitor (1) or no longer does (0)
Step repaint();             // the window needs repainting
Step closeButton();         // the close button was pressed
Step windowLost();          // another program destroyed the window
Step keyDown(int key, KeyReaction reaction = nullptr);
Step keyUp(int key);
Step placedKey(int key, int place, int event, KeyReaction reaction = nullptr); // a key with its place
Step typed(int codePoint); // a character typed, as a platform reports it before zyr's filter
Step buttonDown(int x, int y, int flags);
Step buttonUp(int x, int y, int flags);
Step moveTo(int x, int y, int flags);
Step wheel(int x, int y, double offset, int flags);  // offset a fraction of a wheel step
Step hwheel(int x, int y, double offset, int flags); // the horizontal wheel, right positive
Step clockTo(double seconds);                        // the system's counter now reads seconds
// The platform draws a frame itself through zyrFrameStep, as a system loop that holds the thread
// does, and logs "stepped N" with what it returned, then "exit seen" when zyrExitRequested says
// the loop is ending.
Step platformFrame();
// Ends a batch: each pollEvents or waitEvents call plays the next batch. When the steps run out,
// the next pollEvents or waitEvents presses the close button.
Step nextBatch();

// The handlers it installs log "init", "resize W H", "update N", "key K E", "text C", "button X Y E F",
// "move X Y F", "wheel X Y N F", "hwheel X Y N F", (with placeHandler) "place K P E" and (with
// windowState) "focus N" and "visible N", with every number in decimal. A handler entered while another
// one runs logs "nested INNER inside OUTER" first.
// The platform's own entries are "open W H TITLE", "close", "title TITLE", "interval N", "size?",
// "poll", "wait", "wake", "swap", "fullscreen" (which toggles whether the window covers its
// monitor) and "window size W H"; the last changes nothing of itself.
struct ScriptRun {
    int status;                   // what zyrMainLoop returned
    std::vector<std::string> log; // every entry, in order
};

struct ScriptOptions {
    int startWidth = 640; // what the platform reports as the drawable size at the start
    int startHeight = 480;
    double scale = 1.0;    // what the platform reports as the window's scale at the start
    int openFails = 0;     // open reports failure
    int eventMode = 0;     // the loop starts in the event mode
    int exitOnUpdate = 0;  // the update handler calls zyrExit(9) on this update (1 = the first)
    int loopOnUpdate = 0;  // the update handler calls zyrMainLoop on this update (runInnerLoop)
    int loopOnInit = 0;    // the init handler calls zyrMainLoop (runInnerLoop)
    int noHWheel = 0;      // the program sets no horizontal wheel handler
    int placeHandler = 0;  // the program sets the key place handler
    int windowState = 0;   // the program sets the focus and visibility handlers
    int focusedAtOpen = 0; // the platform reports the focus while it opens the window
    double seconds = 0.0;  // what the platform's counter reads at the start
    const char16_t* title = u"scripted";
    // Steps the platform reports at once, from inside its full-screen, title and swap-interval
    // operations, as some window systems do (a batch end there fails the test).
    std::vector<Step> duringFullscreen;
    std::vector<Step> duringTitle;
    std::vector<Step> duringInterval;
};

// Runs zyrMainLoop once on the scripted platform with a fresh set of handlers.
ScriptRun runScript(const std::vector<Step>& steps, const ScriptOptions& options = ScriptOptions());

// For a test's key reactions: an entry of the running script's log, and zyrMainLoop called from
// inside the loop, logged as "inner loop N" with what it returned.
void noteInLog(const std::string& entry);
void runInnerLoop();

// The entries of a log that start with one of the prefixes, in order.
std::vector<std::string> only(const std::vector<std::string>& log, const std::vector<std::string>& prefixes);

#endif
