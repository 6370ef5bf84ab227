// The test doubles, one library (velmo_test_doubles) linked in place of the real libraries:
//
//   the OpenGL call recorder  stands in for the OpenGL library (libGL): every gl function the program
//                             calls is recorded with its arguments; glGenLists hands out 1, 2, 3, ...
//   the fake zyr              stands in for the window layer (libzyr, window/zyr.h): every function of
//                             zyr.h, each recorded as text; the handlers set are kept; zyrMainLoop
//                             runs nothing and returns what the test asks
//   the fake timer            stands in for the pinned interval timer (timing/timer.h): every sample
//                             takes a scripted result, the elapsed time is set by the test. The
//                             failure messages (timerErrorMessage) are the real table, which the
//                             library brings with it: it is pure
//
// A program linked against a double must not also link the library it replaces.
#ifndef VELMO_TEST_DOUBLES_H
#define VELMO_TEST_DOUBLES_H

#include <string>
#include <vector>

#include "zyr.h"

// The OpenGL call recorder.

struct GlCall {
    std::string name;         // "glVertex3d"
    std::vector<double> args; // every argument, vectors expanded, in order
};

std::vector<GlCall>& glCalls();
void glRecorderReset(); // forget the calls; list names start at 1 again

// The calls named name, in order.
std::vector<GlCall> glCallsNamed(const std::string& name);

// One line per call with OpenGL's names for enum arguments, "glEnable(GL_CULL_FACE)",
// "glRotatef(2, 0, 0, 1)", for readable failures.
std::string glCallText(const GlCall& call);

// The fake zyr.

// Every zyr call made, as text: "zyrExit(27)", "zyrRedisplay()", "zyrSetInitFunc(set)".
std::vector<std::string>& zyrCalls();

// The handlers last set (null when cleared or never set) and the result zyrMainLoop returns.
struct FakeZyr {
    ZyrInitFunc init = nullptr;
    ZyrUpdateFunc update = nullptr;
    ZyrResizeFunc resize = nullptr;
    ZyrKeyboardFunc keyboard = nullptr;
    ZyrMouseFunc mouse = nullptr;
    ZyrMouseMoveFunc mouseMove = nullptr;
    ZyrMouseWheelFunc mouseWheel = nullptr;
    ZyrEndFunc end = nullptr;
    int mainLoopResult = 0;
};
FakeZyr& fakeZyr();

// The fake timer: each timerSample takes the next scripted result (1 once the script is used
// up); timerElapsed returns now, which the test moves on.
struct FakeTimer {
    int initResult = 1;
    int lastError = 0;
    std::vector<int> samples;
    size_t nextSample = 0;
    int sampleCalls = 0;
    double now = 0.0;
};
FakeTimer& fakeTimer();

#endif
