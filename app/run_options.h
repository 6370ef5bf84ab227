// What --stats and --screenshot add to a run: wrappers around the scene's init and update
// handlers, an end handler that takes the picture, and the work done once the loop has returned.
#ifndef VELMO_RUN_OPTIONS_H
#define VELMO_RUN_OPTIONS_H

#include "zyr.h"

// Takes the options; a null screenshot path saves nothing.
void runOptionsSetUp(bool stats, const char* screenshotPath);

// The handlers to register: onInit and onUpdate themselves when no option needs more, and no
// end handler (null) then.
ZyrInitFunc runOptionsInitFunc();
ZyrUpdateFunc runOptionsUpdateFunc();
ZyrEndFunc runOptionsEndFunc();

// After zyrMainLoop: prints the statistics line, writes the screenshot. Returns the exit status:
// the loop's, or 1 when the screenshot cannot be saved.
int runOptionsFinish(int loopStatus);

#endif
