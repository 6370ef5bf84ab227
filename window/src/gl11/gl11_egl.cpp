// The subset's WebGL calls natively: GLES 2 of the current EGL context, found through
// eglGetProcAddress (never linked by name, since a desktop libGL exports the same names), with
// WebGL 1's limits where Mesa's GLES gives more: lines are one pixel wide whatever glLineWidth asks.
#include <EGL/egl.h>
#include <stdio.h>
#include <stdlib.h>

#include "gl11/gl11_gles.h"

namespace {

#define ZYR_GLES_POINTER(result, name, parameters, arguments) result(*name) parameters;
struct GlesCalls {
    int found;
    ZYR_GLES_CALLS(ZYR_GLES_POINTER)
};
#undef ZYR_GLES_POINTER

GlesCalls gles = {};
void (*glesLineWidth)(GLfloat width);

// WebGL 1 in Chromium offers line widths from 1 to 1.
void oneWideLines(GLfloat) { glesLineWidth(1.0f); }

// Looked up once, with the first context current; Mesa's entry points serve every later context.
const GlesCalls& calls() {
    if (!gles.found) {
#define ZYR_GLES_LOOK_UP(result, name, parameters, arguments)                                                          \
    gles.name = (result(*) parameters)eglGetProcAddress("gl" #name);                                                   \
    if (gles.name == nullptr) {                                                                                        \
        fprintf(stderr, "zyr: GLES 2 has no gl" #name "\n");                                                           \
        abort();                                                                                                       \
    }
        ZYR_GLES_CALLS(ZYR_GLES_LOOK_UP)
#undef ZYR_GLES_LOOK_UP
        glesLineWidth = gles.LineWidth;
        gles.LineWidth = oneWideLines;
        gles.found = 1;
    }
    return gles;
}

} // namespace

extern "C" {

#define ZYR_GLES_DEFINE(result, name, parameters, arguments)                                                           \
    result emscripten_gl##name parameters { return calls().name arguments; }
ZYR_GLES_CALLS(ZYR_GLES_DEFINE)
#undef ZYR_GLES_DEFINE

} // extern "C"
