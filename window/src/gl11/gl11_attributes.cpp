// glPushAttrib and glPopAttrib, glPushClientAttrib and glPopClientAttrib: the subset's own state
// copied whole, WebGL's read back from it, and on the pop each group named at the push put back.
#include <stdlib.h>
#include <string.h>

#include "gl11/gl11_gles.h"
#include "gl11/gl11_state.h"

namespace gl11 {
namespace {

// Saves and puts back state on two stacks of fixed depth: one for the subset's own state and what
// WebGL holds, one for the client arrays and pixel alignments. A push copies its whole frame and
// merely notes the mask; the pop reads that mask to choose which groups return. glPushAttrib and
// glPopAttrib offer the call to record first and act at once if it answers 0, while the client
// pair acts directly. The two counts are the whole record of what is in use, so attributesForget
// empties both stacks by clearing them.
const int kAttribDepth = kAttribStackDepth;

// What WebGL keeps of the groups.
struct WebglState {
    GLboolean blend, cullFace, depthTest, dither, scissorTest, stencilTest, offsetFill;
    GLint blendSource, blendDestination, depthFunc, cullFaceMode, frontFace;
    GLint stencilFunc, stencilRef, stencilValueMask, stencilFail, stencilDepthFail, stencilDepthPass, stencilWriteMask,
        stencilClear;
    GLboolean depthMask, colourMask[4];
    GLfloat clearColour[4], clearDepth, depthRange[2], offsetFactor, offsetUnits;
    GLint scissorBox[4], viewport[4];
};

// A push fills it whole whatever the mask, so fields of groups not named are there too and must
// not be put back.
struct Frame {
    GLbitfield mask;
    State state; // the subset's own, of which the groups' fields are put back
    WebglState webgl;
};

struct ClientFrame {
    GLbitfield mask;
    ClientArray vertexArray, normalArray, colourArray, texCoordArray;
    int packAlignment, unpackAlignment;
};

Frame* frames; // kAttribDepth of them, made at the first push
int frameCount;
ClientFrame clientFrames[kAttribDepth];
int clientFrameCount;

// GLES 2 keeps separate blend factors for RGB and alpha and has no query for OpenGL 1.1's single
// pair. The RGB pair is read, and restore sets RGB and alpha alike from it with glBlendFunc.
const GLenum kBlendSource = 0x80C9;      // GL_BLEND_SRC_RGB
const GLenum kBlendDestination = 0x80C8; // GL_BLEND_DST_RGB

// Queries everything whatever the mask, so a push costs the same for one group as for all. The
// values are taken from the context, so it must be current.
void readWebgl(WebglState* w) {
    w->blend = emscripten_glIsEnabled(GL_BLEND);
    w->cullFace = emscripten_glIsEnabled(GL_CULL_FACE);
    w->depthTest = emscripten_glIsEnabled(GL_DEPTH_TEST);
    w->dither = emscripten_glIsEnabled(GL_DITHER);
    w->scissorTest = emscripten_glIsEnabled(GL_SCISSOR_TEST);
    w->stencilTest = emscripten_glIsEnabled(GL_STENCIL_TEST);
    w->offsetFill = emscripten_glIsEnabled(GL_POLYGON_OFFSET_FILL);
    emscripten_glGetIntegerv(kBlendSource, &w->blendSource);
    emscripten_glGetIntegerv(kBlendDestination, &w->blendDestination);
    emscripten_glGetIntegerv(GL_DEPTH_FUNC, &w->depthFunc);
    emscripten_glGetIntegerv(GL_CULL_FACE_MODE, &w->cullFaceMode);
    emscripten_glGetIntegerv(GL_FRONT_FACE, &w->frontFace);
    emscripten_glGetIntegerv(GL_STENCIL_FUNC, &w->stencilFunc);
    emscripten_glGetIntegerv(GL_STENCIL_REF, &w->stencilRef);
    emscripten_glGetIntegerv(GL_STENCIL_VALUE_MASK, &w->stencilValueMask);
    emscripten_glGetIntegerv(GL_STENCIL_FAIL, &w->stencilFail);
    emscripten_glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &w->stencilDepthFail);
    emscripten_glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &w->stencilDepthPass);
    emscripten_glGetIntegerv(GL_STENCIL_WRITEMASK, &w->stencilWriteMask);
    emscripten_glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &w->stencilClear);
    emscripten_glGetBooleanv(GL_DEPTH_WRITEMASK, &w->depthMask);
    emscripten_glGetBooleanv(GL_COLOR_WRITEMASK, w->colourMask);
    emscripten_glGetFloatv(GL_COLOR_CLEAR_VALUE, w->clearColour);
    emscripten_glGetFloatv(GL_DEPTH_CLEAR_VALUE, &w->clearDepth);
    emscripten_glGetFloatv(GL_DEPTH_RANGE, w->depthRange);
    emscripten_glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &w->offsetFactor);
    emscripten_glGetFloatv(GL_POLYGON_OFFSET_UNITS, &w->offsetUnits);
    emscripten_glGetIntegerv(GL_SCISSOR_BOX, w->scissorBox);
    emscripten_glGetIntegerv(GL_VIEWPORT, w->viewport);
}

void setCapability(GLenum cap, GLboolean on) {
    if (on) {
        emscripten_glEnable(cap);
    } else {
        emscripten_glDisable(cap);
    }
}

// GL_ENABLE_BIT covers the switches alone. If light 0 was off at the push and the program then
// turns it on and changes its colour, the pop turns it off and the new colour stays, which is why
// the lights and texGen entries are not copied whole here.
void restoreEnables(const State& s, const WebglState& w) {
    gl.lighting = s.lighting;
    for (int i = 0; i < kLightCount; i++) {
        gl.lights[i].enabled = s.lights[i].enabled;
    }
    gl.normalize = s.normalize;
    gl.colourMaterial = s.colourMaterial;
    gl.texturing = s.texturing;
    gl.alphaTest = s.alphaTest;
    gl.fog = s.fog;
    memcpy(gl.clipEnabled, s.clipEnabled, sizeof gl.clipEnabled);
    for (int i = 0; i < 4; i++) {
        gl.texGen[i].enabled = s.texGen[i].enabled;
    }
    setCapability(GL_BLEND, w.blend);
    setCapability(GL_CULL_FACE, w.cullFace);
    setCapability(GL_DEPTH_TEST, w.depthTest);
    setCapability(GL_DITHER, w.dither);
    setCapability(GL_SCISSOR_TEST, w.scissorTest);
    setCapability(GL_STENCIL_TEST, w.stencilTest);
    setCapability(GL_POLYGON_OFFSET_FILL, w.offsetFill);
}

// Copies field by field, since assigning the whole State would undo changes in groups the mask did
// not name. Some switches belong to two groups, such as the depth test to GL_ENABLE_BIT and
// GL_DEPTH_BUFFER_BIT; with both named they are set twice from the same frame, so the order of the
// blocks does not matter.
void restore(const Frame& f) {
    const State& s = f.state;
    const WebglState& w = f.webgl;
    GLbitfield mask = f.mask;
    if (mask & GL_CURRENT_BIT) {
        memcpy(gl.colour, s.colour, sizeof gl.colour);
        memcpy(gl.normal, s.normal, sizeof gl.normal);
        memcpy(gl.texCoord, s.texCoord, sizeof gl.texCoord);
    }
    if (mask & GL_ENABLE_BIT) {
        restoreEnables(s, w);
    }
    if (mask & GL_POINT_BIT) {
        gl.pointSize = s.pointSize;
    }
    if (mask & GL_LINE_BIT) {
        // Kept in two places, so both are set; otherwise gl.lineWidth and WebGL's own width could
        // differ after the pop.
        gl.lineWidth = s.lineWidth;
        emscripten_glLineWidth(s.lineWidth);
    }
    if (mask & GL_POLYGON_BIT) {
        setCapability(GL_CULL_FACE, w.cullFace);
        setCapability(GL_POLYGON_OFFSET_FILL, w.offsetFill);
        emscripten_glCullFace((GLenum)w.cullFaceMode);
        emscripten_glFrontFace((GLenum)w.frontFace);
        emscripten_glPolygonOffset(w.offsetFactor, w.offsetUnits);
    }
    if (mask & GL_LIGHTING_BIT) {
        gl.lighting = s.lighting;
        memcpy(gl.lights, s.lights, sizeof gl.lights);
        memcpy(gl.material, s.material, sizeof gl.material);
        memcpy(gl.sceneAmbient, s.sceneAmbient, sizeof gl.sceneAmbient);
        gl.twoSide = s.twoSide;
        gl.localViewer = s.localViewer;
        gl.colourMaterial = s.colourMaterial;
        gl.colourMaterialFace = s.colourMaterialFace;
        gl.colourMaterialMode = s.colourMaterialMode;
        gl.flat = s.flat;
    }
    if (mask & GL_FOG_BIT) {
        gl.fog = s.fog;
        gl.fogMode = s.fogMode;
        gl.fogDensity = s.fogDensity;
        gl.fogStart = s.fogStart;
        gl.fogEnd = s.fogEnd;
        memcpy(gl.fogColour, s.fogColour, sizeof gl.fogColour);
    }
    if (mask & GL_DEPTH_BUFFER_BIT) {
        setCapability(GL_DEPTH_TEST, w.depthTest);
        emscripten_glDepthFunc((GLenum)w.depthFunc);
        emscripten_glDepthMask(w.depthMask);
        emscripten_glClearDepthf(w.clearDepth);
    }
    if (mask & GL_STENCIL_BUFFER_BIT) {
        setCapability(GL_STENCIL_TEST, w.stencilTest);
        // The masks were read as GLint, and the cast gives the same bits back: all ones, held as
        // -1, becomes 0xFFFFFFFF.
        emscripten_glStencilFunc((GLenum)w.stencilFunc, w.stencilRef, (GLuint)w.stencilValueMask);
        emscripten_glStencilOp((GLenum)w.stencilFail, (GLenum)w.stencilDepthFail, (GLenum)w.stencilDepthPass);
        emscripten_glStencilMask((GLuint)w.stencilWriteMask);
        emscripten_glClearStencil(w.stencilClear);
    }
    if (mask & GL_VIEWPORT_BIT) {
        emscripten_glViewport(w.viewport[0], w.viewport[1], w.viewport[2], w.viewport[3]);
        // gl.viewport is refreshed from the values just given to WebGL, so the two agree.
        memcpy(gl.viewport, w.viewport, sizeof gl.viewport);
        emscripten_glDepthRangef(w.depthRange[0], w.depthRange[1]);
    }
    if (mask & GL_TRANSFORM_BIT) {
        gl.matrixMode = s.matrixMode;
        gl.normalize = s.normalize;
        memcpy(gl.clipPlanes, s.clipPlanes, sizeof gl.clipPlanes);
        memcpy(gl.clipEnabled, s.clipEnabled, sizeof gl.clipEnabled);
    }
    if (mask & GL_COLOR_BUFFER_BIT) {
        gl.alphaTest = s.alphaTest;
        gl.alphaFunc = s.alphaFunc;
        gl.alphaRef = s.alphaRef;
        setCapability(GL_BLEND, w.blend);
        setCapability(GL_DITHER, w.dither);
        emscripten_glBlendFunc((GLenum)w.blendSource, (GLenum)w.blendDestination);
        emscripten_glColorMask(w.colourMask[0], w.colourMask[1], w.colourMask[2], w.colourMask[3]);
        emscripten_glClearColor(w.clearColour[0], w.clearColour[1], w.clearColour[2], w.clearColour[3]);
    }
    if (mask & GL_SCISSOR_BIT) {
        setCapability(GL_SCISSOR_TEST, w.scissorTest);
        emscripten_glScissor(w.scissorBox[0], w.scissorBox[1], w.scissorBox[2], w.scissorBox[3]);
    }
    if (mask & GL_TEXTURE_BIT) {
        memcpy(gl.texGen, s.texGen, sizeof gl.texGen);
        gl.texturing = s.texturing;
        gl.texEnvMode = s.texEnvMode;
        memcpy(gl.texEnvColour, s.texEnvColour, sizeof gl.texEnvColour);
        // The binding is WebGL's state as well, so it goes through bindTexture instead of a plain
        // assignment to gl.boundTexture.
        bindTexture(s.boundTexture);
    }
    if (mask & GL_LIST_BIT) {
        gl.listBase = s.listBase;
    }
}

} // namespace

void pushAttrib(GLbitfield mask) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (frameCount == kAttribDepth) {
        setError(GL_STACK_OVERFLOW);
        return;
    }
    if (frames == nullptr) {
        // One allocation serves the whole stack, made only for a program that pushes. If it fails,
        // frameCount is still 0 and frames still null, so the next push tries again.
        frames = (Frame*)calloc(kAttribDepth, sizeof(Frame));
        if (frames == nullptr) {
            setError(GL_OUT_OF_MEMORY);
            return;
        }
    }
    Frame& f = frames[frameCount++];
    f.mask = mask;
    f.state = gl;
    readWebgl(&f.webgl);
}

void popAttrib() {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (frameCount == 0) {
        setError(GL_STACK_UNDERFLOW);
        return;
    }
    // Lowered before use, so a count of 3 restores frames[2], the latest push; its slot is then
    // free for the next.
    restore(frames[--frameCount]);
}

// Drops the frames without restoring them. The allocation is kept, and the next push writes over
// it.
void attributesForget() {
    frameCount = 0;
    clientFrameCount = 0;
}

int attribDepth() { return frameCount; }
int clientAttribDepth() { return clientFrameCount; }

} // namespace gl11

using namespace gl11;

extern "C" {

void glPushAttrib(GLbitfield mask) {
    // A nonzero answer from record means the call has been taken and no push is made now; the
    // depth and inBegin checks are then not made here.
    if (!record(OP_PUSH_ATTRIB, mask)) {
        pushAttrib(mask);
    }
}

void glPopAttrib(void) {
    if (!record(OP_POP_ATTRIB)) {
        popAttrib();
    }
}

// OpenGL carries out client state calls at once even while a list is compiled, so neither client
// call goes through record.
void glPushClientAttrib(GLbitfield mask) {
    if (clientFrameCount == kAttribDepth) {
        setError(GL_STACK_OVERFLOW);
        return;
    }
    ClientFrame& f = clientFrames[clientFrameCount++];
    f.mask = mask;
    f.vertexArray = gl.vertexArray;
    f.normalArray = gl.normalArray;
    f.colourArray = gl.colourArray;
    f.texCoordArray = gl.texCoordArray;
    f.packAlignment = gl.packAlignment;
    f.unpackAlignment = gl.unpackAlignment;
}

void glPopClientAttrib(void) {
    if (clientFrameCount == 0) {
        setError(GL_STACK_UNDERFLOW);
        return;
    }
    // The reference stays good after the count is lowered: the slot is overwritten by a later push
    // alone.
    const ClientFrame& f = clientFrames[--clientFrameCount];
    // A ClientArray carries its enabled flag, so both pointers and switches return.
    if (f.mask & GL_CLIENT_VERTEX_ARRAY_BIT) {
        gl.vertexArray = f.vertexArray;
        gl.normalArray = f.normalArray;
        gl.colourArray = f.colourArray;
        gl.texCoordArray = f.texCoordArray;
    }
    if (f.mask & GL_CLIENT_PIXEL_STORE_BIT) {
        gl.packAlignment = f.packAlignment;
        gl.unpackAlignment = f.unpackAlignment;
    }
}

} // extern "C"
