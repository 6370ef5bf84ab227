// A zyr platform with no window system: it plays a script of window-system events into the loop
// and writes down, in order, every operation the loop asks of it and every handler call.
#ifndef ZYR_TEST_SCRIPTED_PLATFORM_H
#define ZYR_TEST_SCRIPTED_PLATFORM_H

#include <string>
#include <vector>

// One step of a script, as text:
//   "size W H"       the drawable became W x H (sent through zyrInputFramebufferSize)
//   "minimise", "restore", "repaint", "close", "lost"   the window was minimised, restored,
//                    needs repainting, had its close button pressed, was destroyed by others
//   "key K down", "key K up"   a key: K is a capital letter, a digit, Escape, or a number with more
//                    than one digit (0x1046) for any other code
//   "button X Y down F", "button X Y up F", "move X Y F", "wheel X Y OFFSET F"   pointer input,
//                    as the funnels take it (F the flags, OFFSET a fraction of a wheel step)
//   "scale S"        the window's scale became S (device pixels per window unit; a fraction)
//   "frame"          the platform draws a frame itself through zyrFrameStep, as a system loop that
//                    holds the thread does, and logs "stepped N" with what it returned, then "exit
//                    seen" when zyrExitRequested says the loop is ending
//   "|"              ends a batch: each pollEvents or waitEvents call plays the next batch
// When the script runs out, the next pollEvents or waitEvents presses the close button.
// A step that does not parse, in any of the scripts given, fails the calling test with its text,
// and nothing is played.
//
// The handlers it installs log "init", "resize W H", "update N", "key K E", "button X Y E F",
// "move X Y F" and "wheel X Y N F", with every number in decimal. A handler entered while another
// one runs logs "nested INNER inside OUTER" first. Some keys make the key handler call zyr, so that
// a script can drive the program's side too:
//   'X' zyrExit(5)   'R' zyrRedisplay() twice   'T' zyrSetWindowTitle("new")   'F' zyrToggleFullscreen()
//   'V' zyrSetVSync(-2)   'W' zyrSetVSync(3)   'E', 'C' event and continuous mode   'M' zyrSetUpdateMode(7)
//   'L' zyrMainLoop(), logged as "inner loop N" with what it returned
//   'S' logs "scale S" with what zyrGetScale() gives
// and the keys that call the platform log "after fullscreen", "after title" or "after interval"
// once the call has returned.
// The platform's own entries are "open W H TITLE", "close", "title TITLE", "interval N", "size?",
// "poll", "wait", "wake", "swap" and "fullscreen".
struct ScriptRun {
    int status;                   // what zyrMainLoop returned
    std::vector<std::string> log; // every entry, in order
};

struct ScriptOptions {
    int startWidth = 640; // what the platform reports as the drawable size at the start
    int startHeight = 480;
    double scale = 1.0;   // what the platform reports as the window's scale at the start
    int openFails = 0;    // open reports failure
    int eventMode = 0;    // the loop starts in the event mode
    int exitOnUpdate = 0; // the update handler calls zyrExit(9) on this update (1 = the first)
    int loopOnUpdate = 0; // the update handler calls zyrMainLoop on this update, as 'L' does
    int loopOnInit = 0;   // the init handler calls zyrMainLoop, as 'L' does
    const char16_t* title = u"scripted";
    // Steps the platform reports at once, from inside its full-screen, title and swap-interval
    // operations, as some window systems do (batch marks are not allowed here).
    std::vector<std::string> duringFullscreen;
    std::vector<std::string> duringTitle;
    std::vector<std::string> duringInterval;
};

// Runs zyrMainLoop once on the scripted platform with a fresh set of handlers.
ScriptRun runScript(const std::vector<std::string>& script, const ScriptOptions& options = ScriptOptions());

// The entries of a log that start with one of the prefixes, in order.
std::vector<std::string> only(const std::vector<std::string>& log, const std::vector<std::string>& prefixes);

#endif
