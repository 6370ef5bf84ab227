// zyr's OpenGL 1.1 for WebGL 1: the entry points of immediate mode, the matrices, lighting and
// the per-fragment state, glGet and glGetError. Display lists are in gl11_lists.cpp, textures in
// gl11_textures.cpp, vertex arrays in gl11_arrays.cpp, the drawing in gl11_draw.cpp, and the calls
// the subset leaves out in gl11_missing.cpp; docs/zyr.3 lists what it covers.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gl11/gl11.h"
#include "gl11/gl11_gles.h"
#include "gl11/gl11_state.h"

namespace gl11 {

// One state serves all of the subset: the calls below and the replay of lists read and write it
// directly, so the order of calls matters. Being zeroed is not enough to start with; OpenGL's
// initial values come from setDefaults.
State gl = {};

namespace {

// clear() takes this bit out of its mask before WebGL sees it, as WebGL 1 has no accumulation
// buffer.
const GLenum kAccumBufferBit = 0x00000200;

// What is said once, by name.
const int kMaxReported = 256;
// The pointers are kept, not copies of the text, so a name given to notInSubset must outlive the
// call. The ones passed in here are string literals.
const char* reported[kMaxReported];
int reportedCount;

// Holds the RGBA rows glReadPixels gets from WebGL before they are packed for the caller. It grows
// through reserve and is kept for the next read; it lives outside gl, so clearing gl does not lose
// the pointer.
unsigned char* readScratch;
int readScratchCapacity;

// Matrices are column-major, as OpenGL passes them: the element at row r and column c is m[c * 4 +
// r]. The diagonal is therefore at 0, 5, 10 and 15, and a translation at 12, 13 and 14.
void setIdentity(Matrix* matrix) {
    memset(matrix, 0, sizeof *matrix);
    matrix->m[0] = matrix->m[5] = matrix->m[10] = matrix->m[15] = 1.0;
}

void setVector(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}

// OpenGL's defaults for everything but the lists and the texture names' storage.
void setDefaults() {
    // The vertex buffer and its capacity are not touched from here on, so a buffer that has
    // already grown stays in use.
    gl.matrixMode = GL_MODELVIEW;
    setIdentity(&gl.modelView[0]);
    setIdentity(&gl.projection[0]);
    setIdentity(&gl.texture[0]);
    // Only the bottom matrix of each stack needs a value: pushMatrix fills a higher level before
    // anything uses it.
    gl.modelViewTop = gl.projectionTop = gl.textureTop = 0;
    setVector(gl.colour, 1.0f, 1.0f, 1.0f, 1.0f);
    gl.normal[0] = gl.normal[1] = 0.0f;
    gl.normal[2] = 1.0f;
    setVector(gl.texCoord, 0.0f, 0.0f, 0.0f, 1.0f);
    gl.inBegin = 0;
    gl.lighting = gl.normalize = gl.colourMaterial = gl.twoSide = gl.localViewer = gl.flat = 0;
    gl.colourMaterialFace = GL_FRONT_AND_BACK;
    gl.colourMaterialMode = GL_AMBIENT_AND_DIFFUSE;
    setVector(gl.sceneAmbient, 0.2f, 0.2f, 0.2f, 1.0f);
    for (int i = 0; i < kLightCount; i++) {
        Light& light = gl.lights[i];
        // This clears what the lines below do not name: the enabled flag, the spot exponent, the
        // linear and quadratic attenuation. It has to come before them.
        light = {};
        setVector(light.ambient, 0.0f, 0.0f, 0.0f, 1.0f);
        // Light 0 alone starts with white diffuse and specular light; the others start black and
        // add nothing when enabled until they are given colours.
        float on = i == 0 ? 1.0f : 0.0f;
        setVector(light.diffuse, on, on, on, 1.0f);
        setVector(light.specular, on, on, on, 1.0f);
        setVector(light.position, 0.0f, 0.0f, 1.0f, 0.0f);
        // eyePosition is the same point as position in double precision, so its default must
        // agree: (0, 0, 1, 0), a light from the direction of +z.
        light.eyePosition[2] = 1.0;
        light.spotDirection[2] = -1.0f;
        // 180 means no cone at all; it is the one value above 90 that light() lets through.
        light.spotCutoff = 180.0f;
        light.attenuation[0] = 1.0f;
    }
    // Index 0 is the front face and 1 the back, as applyToMaterial and glGetMaterialfv also take
    // them.
    for (int face = 0; face < 2; face++) {
        Material& m = gl.material[face];
        setVector(m.ambient, 0.2f, 0.2f, 0.2f, 1.0f);
        setVector(m.diffuse, 0.8f, 0.8f, 0.8f, 1.0f);
        setVector(m.specular, 0.0f, 0.0f, 0.0f, 1.0f);
        setVector(m.emission, 0.0f, 0.0f, 0.0f, 1.0f);
        m.shininess = 0.0f;
    }
    gl.texturing = gl.alphaTest = 0;
    gl.alphaFunc = GL_ALWAYS;
    gl.alphaRef = 0.0f;
    gl.pointSize = gl.lineWidth = 1.0f;
    memset(gl.clipPlanes, 0, sizeof gl.clipPlanes);
    for (int i = 0; i < 4; i++) {
        TexGen& g = gl.texGen[i];
        g = {};
        g.mode = GL_EYE_LINEAR;
        // S starts with the plane (1, 0, 0, 0) and T with (0, 1, 0, 0); those of R and Q stay all
        // zero.
        if (i < 2) {
            g.objectPlane[i] = g.eyePlane[i] = 1.0;
        }
    }
    memset(gl.clipEnabled, 0, sizeof gl.clipEnabled);
    gl.fog = 0;
    gl.fogMode = GL_EXP;
    gl.fogDensity = gl.fogEnd = 1.0f;
    gl.fogStart = 0.0f;
    setVector(gl.fogColour, 0.0f, 0.0f, 0.0f, 0.0f);
    gl.texEnvMode = GL_MODULATE;
    setVector(gl.texEnvColour, 0.0f, 0.0f, 0.0f, 0.0f);
    // This also sets each array's type to 0, which ownValues takes to mean that no pointer was
    // ever given.
    gl.vertexArray = gl.normalArray = gl.colourArray = gl.texCoordArray = {};
    gl.listBase = 0;
    gl.callDepth = 0;
    gl.packAlignment = gl.unpackAlignment = 4;
    gl.error = 0;
}

// The matrix that the matrix calls act on: the top of the stack the mode selects. The pointer
// holds only until the mode or that stack's top changes, so it is asked for afresh at each use.
Matrix* current() {
    switch (gl.matrixMode) {
    case GL_PROJECTION:
        return &gl.projection[gl.projectionTop];
    case GL_TEXTURE:
        return &gl.texture[gl.textureTop];
    default:
        return &gl.modelView[gl.modelViewTop];
    }
}

// current = current x by
void multiply(const Matrix& by) {
    // The product is collected in result because the target is also an operand: writing in place
    // would spoil elements that later sums still read. With the new matrix on the right, the
    // transform given last is the first to reach a vertex.
    Matrix* target = current();
    Matrix result;
    for (int column = 0; column < 4; column++) {
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++) {
                sum += target->m[k * 4 + row] * by.m[column * 4 + k];
            }
            result.m[column * 4 + row] = sum;
        }
    }
    *target = result;
}

// The inverse of a column-major 4 x 4 matrix, by cofactors; 0 if it has none.
int invert(const double* m, double* out) {
    // The scaled cofactors, already transposed, are gathered here before out is written, so out
    // may be the same array as m. Scaling by 2 on three axes gives inv[0] = 2 * 2 * 1 = 4 and a
    // determinant of 8, hence 0.5 in out[0].
    double inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    // The determinant comes from the first column of m and the cofactors already found for it.
    // Only an exact zero counts as having no inverse, and out is then left as it was.
    double determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (determinant == 0.0) {
        return 0;
    }
    for (int i = 0; i < 16; i++) {
        out[i] = inv[i] / determinant;
    }
    return 1;
}

// The gate for calls OpenGL forbids between glBegin and glEnd: it records GL_INVALID_OPERATION and
// returns 0 there, and the caller must then leave without changing anything. Calling it has that
// side effect, so it is no plain test of the flag.
int outsideBegin() {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return 0;
    }
    return 1;
}

void matrixMode(GLenum mode) {
    if (!outsideBegin()) {
        return;
    }
    // A rejected mode leaves the old one in force; current() and stackTop() would otherwise take
    // an unknown mode for the model-view.
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION && mode != GL_TEXTURE) {
        setError(GL_INVALID_ENUM);
        return;
    }
    gl.matrixMode = mode;
}

// m must hold sixteen doubles, column by column; calls with floats are widened by matrixCall
// before they get here.
void loadMatrix(const double* m) {
    if (outsideBegin()) {
        memcpy(current()->m, m, sizeof(double) * 16);
    }
}

void multMatrix(const double* m) {
    if (outsideBegin()) {
        Matrix by;
        memcpy(by.m, m, sizeof by.m);
        multiply(by);
    }
}

void loadIdentity() {
    if (outsideBegin()) {
        setIdentity(current());
    }
}

// Gives the index of the selected stack's top, to be changed in place, and in depth how many
// matrices that stack holds. Its switch must choose the same stack as current() does, or a push
// would check one stack and copy in another.
int* stackTop(int* depth) {
    switch (gl.matrixMode) {
    case GL_PROJECTION:
        *depth = kStackDepth;
        return &gl.projectionTop;
    case GL_TEXTURE:
        *depth = kTextureStackDepth;
        return &gl.textureTop;
    default:
        *depth = kStackDepth;
        return &gl.modelViewTop;
    }
}

// Duplicates the top matrix, so that the transforms after it can be undone by one popMatrix.
void pushMatrix() {
    if (!outsideBegin()) {
        return;
    }
    int depth;
    int* top = stackTop(&depth);
    // The top is an index, so a stack of depth matrices is full when it stands at depth - 1. An
    // overflow leaves the stack and its matrix alone.
    if (*top + 1 >= depth) {
        setError(GL_STACK_OVERFLOW);
        return;
    }
    // The copy is taken before the top moves, because current() follows the top: the first call
    // reads the old level and the second writes the new one.
    Matrix copy = *current();
    (*top)++;
    *current() = copy;
}

void popMatrix() {
    if (!outsideBegin()) {
        return;
    }
    int depth;
    int* top = stackTop(&depth);
    // The bottom matrix cannot be popped, so current() has a matrix to return at every moment.
    if (*top == 0) {
        setError(GL_STACK_UNDERFLOW);
        return;
    }
    (*top)--;
}

// Builds the matrix that moves by (x, y, z) and multiplies the current one by it on the right. A
// translation called after a rotation therefore moves along the rotated axes.
void translate(double x, double y, double z) {
    if (!outsideBegin()) {
        return;
    }
    Matrix translation;
    setIdentity(&translation);
    translation.m[12] = x;
    translation.m[13] = y;
    translation.m[14] = z;
    multiply(translation);
}

// A factor of 0 is accepted, but the matrix then has no inverse, which clipPlane and an eye plane
// in texGen need.
void scale(double x, double y, double z) {
    if (!outsideBegin()) {
        return;
    }
    Matrix scaling;
    setIdentity(&scaling);
    scaling.m[0] = x;
    scaling.m[5] = y;
    scaling.m[10] = z;
    multiply(scaling);
}

void rotate(double angle, double x, double y, double z) {
    if (!outsideBegin()) {
        return;
    }
    // The axis may have any length but zero, as it is normalised here. A zero axis has no
    // direction: the matrix is left alone and no error is set.
    double length = sqrt(x * x + y * y + z * z);
    if (length == 0.0) {
        return;
    }
    double ux = x / length, uy = y / length, uz = z / length;
    double radians = angle * M_PI / 180.0;
    double c = cos(radians), s = sin(radians), t = 1.0 - c;
    Matrix rotation;
    setIdentity(&rotation);
    // The nine elements follow the axis-angle form, with t = 1 - cos. For 90 degrees about z, c is
    // 0 and s is 1, so m[1] = 1 and m[4] = -1: the x axis turns onto y, anticlockwise seen from
    // +z.
    rotation.m[0] = ux * ux * t + c;
    rotation.m[1] = uy * ux * t + uz * s;
    rotation.m[2] = ux * uz * t - uy * s;
    rotation.m[4] = ux * uy * t - uz * s;
    rotation.m[5] = uy * uy * t + c;
    rotation.m[6] = uy * uz * t + ux * s;
    rotation.m[8] = ux * uz * t + uy * s;
    rotation.m[9] = uy * uz * t - ux * s;
    rotation.m[10] = uz * uz * t + c;
    multiply(rotation);
}

// glFrustum (perspective) or glOrtho: left, right, bottom, top, near, far.
void projection(int perspective, const double* v) {
    if (!outsideBegin()) {
        return;
    }
    double l = v[0], r = v[1], b = v[2], t = v[3], n = v[4], f = v[5];
    // These are the cases that would divide by zero below, and for a perspective also planes at or
    // behind the eye. A reversed range such as l > r is allowed and mirrors the image.
    if (l == r || b == t || n == f || (perspective && (n <= 0.0 || f <= 0.0))) {
        setError(GL_INVALID_VALUE);
        return;
    }
    Matrix m = {};
    if (perspective) {
        m.m[0] = 2.0 * n / (r - l);
        m.m[5] = 2.0 * n / (t - b);
        m.m[8] = (r + l) / (r - l);
        m.m[9] = (t + b) / (t - b);
        // Maps the near plane to -1 and the far one to 1 after the division by w = -z. With n = 1
        // and f = 3 this is -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
        m.m[10] = -(f + n) / (f - n);
        m.m[11] = -1.0;
        m.m[14] = -2.0 * f * n / (f - n);
    } else {
        m.m[0] = 2.0 / (r - l);
        m.m[5] = 2.0 / (t - b);
        // Here w stays 1. With n = 1 and f = 3, m[10] is -1 and m[14] is -2, so z = -1 lands on -1
        // and z = -3 on 1.
        m.m[10] = -2.0 / (f - n);
        m.m[12] = -(r + l) / (r - l);
        m.m[13] = -(t + b) / (t - b);
        m.m[14] = -(f + n) / (f - n);
        m.m[15] = 1.0;
    }
    multiply(m);
}

// A point or a direction (w = 0) through the model-view matrix, as a light keeps it.
void toEye(const float* in, int w, float* out, double* exact = nullptr) {
    // The matrix in force at the time of the call is used. A later change of the model-view does
    // not move a light already placed, so a program that moves its camera has to set the light
    // again.
    const double* m = gl.modelView[gl.modelViewTop].m;
    for (int row = 0; row < 4; row++) {
        double sum = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2];
        // Without w the translation is left out and in[3] is not read; a direction turns with the
        // model-view but does not move.
        if (w) {
            sum += m[12 + row] * in[3];
        }
        out[row] = (float)sum;
        if (exact != nullptr) {
            exact[row] = sum;
        }
    }
}

void light(GLenum which, GLenum name, const float* v) {
    if (!outsideBegin()) {
        return;
    }
    // The light enums are consecutive, so the difference from GL_LIGHT0 is the index, and this
    // check keeps it inside gl.lights.
    if (which < GL_LIGHT0 || which >= GL_LIGHT0 + kLightCount) {
        setError(GL_INVALID_ENUM);
        return;
    }
    Light& l = gl.lights[which - GL_LIGHT0];
    switch (name) {
    case GL_AMBIENT:
        memcpy(l.ambient, v, sizeof l.ambient);
        break;
    case GL_DIFFUSE:
        memcpy(l.diffuse, v, sizeof l.diffuse);
        break;
    case GL_SPECULAR:
        memcpy(l.specular, v, sizeof l.specular);
        break;
    case GL_POSITION:
        // Both precisions are filled from the same sums, so that position and eyePosition keep
        // describing one point.
        toEye(v, 1, l.position, l.eyePosition);
        break;
    case GL_SPOT_DIRECTION: {
        float eye[4];
        toEye(v, 0, eye);
        // toEye writes four values, but the direction keeps the first three, so a local array
        // stands between them.
        memcpy(l.spotDirection, eye, sizeof l.spotDirection);
        break;
    }
    case GL_SPOT_EXPONENT:
        // A value out of range changes nothing: the check precedes the assignment here and in the
        // cases below.
        if (v[0] < 0.0f || v[0] > 128.0f) {
            setError(GL_INVALID_VALUE);
            return;
        }
        l.spotExponent = v[0];
        break;
    case GL_SPOT_CUTOFF:
        // The cutoff is a half angle from 0 to 90 degrees, or exactly 180 for a light that shines
        // all round.
        if ((v[0] < 0.0f || v[0] > 90.0f) && v[0] != 180.0f) {
            setError(GL_INVALID_VALUE);
            return;
        }
        l.spotCutoff = v[0];
        break;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        if (v[0] < 0.0f) {
            setError(GL_INVALID_VALUE);
            return;
        }
        // The three attenuation enums follow one another, so constant, linear and quadratic go to
        // elements 0, 1 and 2.
        l.attenuation[name - GL_CONSTANT_ATTENUATION] = v[0];
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

// How many values a light parameter takes, which decides how much of the caller's array is read or
// written. An unknown name counts as 1; light() or glGetLightfv raises the error for it.
int lightValues(GLenum name) {
    switch (name) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

// The ambient colour is the one parameter here with four values; the two flags read v[0] alone,
// and whatever is not zero turns them on.
void lightModel(GLenum name, const float* v) {
    if (!outsideBegin()) {
        return;
    }
    switch (name) {
    case GL_LIGHT_MODEL_AMBIENT:
        memcpy(gl.sceneAmbient, v, sizeof gl.sceneAmbient);
        break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        gl.localViewer = v[0] != 0.0f;
        break;
    case GL_LIGHT_MODEL_TWO_SIDE:
        gl.twoSide = v[0] != 0.0f;
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

void applyToMaterial(GLenum face, GLenum name, const float* v) {
    for (int f = 0; f < 2; f++) {
        // GL_FRONT_AND_BACK matches neither test, so both faces are written.
        if ((f == 0 && face == GL_BACK) || (f == 1 && face == GL_FRONT)) {
            continue;
        }
        Material& m = gl.material[f];
        switch (name) {
        case GL_AMBIENT:
            memcpy(m.ambient, v, sizeof m.ambient);
            break;
        case GL_DIFFUSE:
            memcpy(m.diffuse, v, sizeof m.diffuse);
            break;
        case GL_AMBIENT_AND_DIFFUSE:
            memcpy(m.ambient, v, sizeof m.ambient);
            memcpy(m.diffuse, v, sizeof m.diffuse);
            break;
        case GL_SPECULAR:
            memcpy(m.specular, v, sizeof m.specular);
            break;
        case GL_EMISSION:
            memcpy(m.emission, v, sizeof m.emission);
            break;
        case GL_SHININESS:
            m.shininess = v[0];
            break;
        // No error here: the callers have checked the name already, material() in its switch and
        // colourMaterial() before it stored the mode.
        default:
            break;
        }
    }
}

// glMaterial is allowed between glBegin and glEnd; here it holds for the whole primitive.
void material(GLenum face, GLenum name, const float* v) {
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // The checks are all done before either face is written, so an error leaves both materials
    // unchanged.
    switch (name) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
        break;
    case GL_SHININESS:
        if (v[0] < 0.0f || v[0] > 128.0f) {
            setError(GL_INVALID_VALUE);
            return;
        }
        break;
    case GL_COLOR_INDEXES:
        return; // colour-index lighting: nothing to light here
    default:
        setError(GL_INVALID_ENUM);
        return;
    }
    applyToMaterial(face, name, v);
}

// The counterpart of lightValues for materials: 1 for the shininess, 3 for the colour indexes, and
// 4 for everything else, unknown names included.
int materialValues(GLenum name) { return name == GL_SHININESS ? 1 : name == GL_COLOR_INDEXES ? 3 : 4; }

// While GL_COLOR_MATERIAL is on, the chosen material parameter tracks the current colour. It has
// to run whenever one of its inputs changes: a new colour, a new face or mode, or the capability
// being turned on.
void followColour() {
    if (gl.colourMaterial) {
        applyToMaterial(gl.colourMaterialFace, gl.colourMaterialMode, gl.colour);
    }
}

void colourMaterial(GLenum face, GLenum mode) {
    if (!outsideBegin()) {
        return;
    }
    if ((face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK) ||
        (mode != GL_EMISSION && mode != GL_AMBIENT && mode != GL_DIFFUSE && mode != GL_SPECULAR &&
         mode != GL_AMBIENT_AND_DIFFUSE)) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // The choice is stored even while the capability is off, and takes effect once enable() turns
    // it on.
    gl.colourMaterialFace = face;
    gl.colourMaterialMode = mode;
    followColour();
}

void shadeModel(GLenum mode) {
    if (!outsideBegin()) {
        return;
    }
    if (mode != GL_FLAT && mode != GL_SMOOTH) {
        setError(GL_INVALID_ENUM);
        return;
    }
    gl.flat = mode == GL_FLAT;
}

// The capabilities the subset keeps itself, by their flags.
int* ownCapability(GLenum cap) {
    // Each answer is the address of the flag itself: enable() writes through it, while glIsEnabled
    // and glGet read through it. A capability added here is thereby known to all three.
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + kLightCount) {
        return &gl.lights[cap - GL_LIGHT0].enabled;
    }
    switch (cap) {
    case GL_LIGHTING:
        return &gl.lighting;
    case GL_NORMALIZE:
        return &gl.normalize;
    case GL_COLOR_MATERIAL:
        return &gl.colourMaterial;
    case GL_TEXTURE_2D:
        return &gl.texturing;
    case GL_ALPHA_TEST:
        return &gl.alphaTest;
    case GL_FOG:
        return &gl.fog;
    case GL_TEXTURE_GEN_S:
    case GL_TEXTURE_GEN_T:
    case GL_TEXTURE_GEN_R:
    case GL_TEXTURE_GEN_Q:
        // The four enums are consecutive in the order S, T, R, Q, the order of gl.texGen.
        return &gl.texGen[cap - GL_TEXTURE_GEN_S].enabled;
    default:
        if (cap >= GL_CLIP_PLANE0 && cap < GL_CLIP_PLANE0 + kClipPlanes) {
            return &gl.clipEnabled[cap - GL_CLIP_PLANE0];
        }
        // Null says that the capability is not kept here; callers then try WebGL's and then the
        // missing ones.
        return nullptr;
    }
}

// Capabilities WebGL 1 has itself. They are passed on and no copy is kept, so their state has to
// be asked of WebGL.
int webglCapability(GLenum cap) {
    switch (cap) {
    case GL_BLEND:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_DITHER:
    case GL_SCISSOR_TEST:
    case GL_STENCIL_TEST:
    case GL_POLYGON_OFFSET_FILL:
        return 1;
    default:
        return 0;
    }
}

// Names the OpenGL 1.1 capabilities that are valid but not provided, or gives null for an enum
// that is none. The difference matters to the caller: the first are reported by name, the second
// is GL_INVALID_ENUM.
const char* missingCapability(GLenum cap) {
    switch (cap) {
    case GL_POINT_SMOOTH:
        return "GL_POINT_SMOOTH";
    case GL_LINE_SMOOTH:
        return "GL_LINE_SMOOTH";
    case GL_POLYGON_SMOOTH:
        return "GL_POLYGON_SMOOTH";
    case GL_LINE_STIPPLE:
        return "GL_LINE_STIPPLE";
    case GL_POLYGON_STIPPLE:
        return "GL_POLYGON_STIPPLE";
    case GL_TEXTURE_1D:
        return "GL_TEXTURE_1D";
    case GL_AUTO_NORMAL:
        return "GL_AUTO_NORMAL";
    case GL_COLOR_LOGIC_OP:
    case GL_INDEX_LOGIC_OP:
        return "GL_COLOR_LOGIC_OP";
    case GL_POLYGON_OFFSET_LINE:
    case GL_POLYGON_OFFSET_POINT:
        return "GL_POLYGON_OFFSET_LINE and _POINT";
    default:
        // The evaluators' enums form two unbroken ranges, so one name serves for them all.
        if ((cap >= GL_MAP1_COLOR_4 && cap <= GL_MAP1_VERTEX_4) ||
            (cap >= GL_MAP2_COLOR_4 && cap <= GL_MAP2_VERTEX_4)) {
            return "evaluators (GL_MAP1, GL_MAP2)";
        }
        return nullptr;
    }
}

void enable(GLenum cap, int on) {
    if (!outsideBegin()) {
        return;
    }
    // The order is the subset's own flags, then WebGL's, then the missing ones, and an error only
    // if none knows the capability.
    if (int* flag = ownCapability(cap)) {
        *flag = on;
        if (cap == GL_COLOR_MATERIAL) {
            // The material takes the current colour at once, without waiting for the next glColor.
            followColour();
        }
    } else if (webglCapability(cap)) {
        if (on) {
            emscripten_glEnable(cap);
        } else {
            emscripten_glDisable(cap);
        }
    } else if (const char* missing = missingCapability(cap)) {
        // Disabling what is never on is already true, so it passes without a word; only a request
        // to turn it on is reported.
        if (on) {
            notInSubset(missing);
        }
    } else {
        setError(GL_INVALID_ENUM);
    }
}

void alphaFunc(GLenum func, float ref) {
    if (!outsideBegin()) {
        return;
    }
    // The eight comparison functions are consecutive from GL_NEVER to GL_ALWAYS, so a range check
    // covers them.
    if (func < GL_NEVER || func > GL_ALWAYS) {
        setError(GL_INVALID_ENUM);
        return;
    }
    gl.alphaFunc = func;
    gl.alphaRef = ref;
}

void pointSize(float size) {
    if (!outsideBegin()) {
        return;
    }
    // A size of exactly 0 is an error too, and the old size stays.
    if (size <= 0.0f) {
        setError(GL_INVALID_VALUE);
        return;
    }
    gl.pointSize = size;
}

void lineWidth(float width) {
    if (!outsideBegin()) {
        return;
    }
    if (width <= 0.0f) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // Kept here as well, so that glGet answers with the width asked for.
    gl.lineWidth = width;
    emscripten_glLineWidth(width); // WebGL 1 draws 1 pixel wide whatever is asked
}

void hint(GLenum target, GLenum mode) {
    if (!outsideBegin()) {
        return;
    }
    int target_ = target == GL_PERSPECTIVE_CORRECTION_HINT || target == GL_POINT_SMOOTH_HINT ||
                  target == GL_LINE_SMOOTH_HINT || target == GL_POLYGON_SMOOTH_HINT || target == GL_FOG_HINT;
    // Both arguments are still checked, so a wrong enum gives the error a program would get from
    // OpenGL.
    if (!target_ || (mode != GL_FASTEST && mode != GL_NICEST && mode != GL_DONT_CARE)) {
        setError(GL_INVALID_ENUM);
    }
    // WebGL draws as it does; the hints change nothing here.
}

void clear(GLbitfield mask) {
    if (!outsideBegin()) {
        return;
    }
    // The other buffers named in the mask are still cleared; without taking the bit out, WebGL
    // would refuse the whole call.
    if (mask & kAccumBufferBit) {
        notInSubset("the accumulation buffer");
        mask &= ~kAccumBufferBit;
    }
    emscripten_glClear(mask);
}

void viewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!outsideBegin()) {
        return;
    }
    // Checked before WebGL is called, so the error is the subset's own and gl.viewport keeps its
    // old values.
    if (width < 0 || height < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    emscripten_glViewport(x, y, width, height);
    emscripten_glGetIntegerv(GL_VIEWPORT, gl.viewport); // as WebGL clamps it
}

// A plane's equation in eye coordinates: the object's times the inverse of the model-view.
void clipPlane(GLenum plane, const double* equation) {
    if (!outsideBegin()) {
        return;
    }
    if (plane < GL_CLIP_PLANE0 || plane >= GL_CLIP_PLANE0 + kClipPlanes) {
        setError(GL_INVALID_ENUM);
        return;
    }
    double inverse[16];
    // A model-view that cannot be inverted leaves the stored plane as it was, without an error.
    if (!invert(gl.modelView[gl.modelViewTop].m, inverse)) {
        return;
    }
    double* out = gl.clipPlanes[plane - GL_CLIP_PLANE0];
    for (int column = 0; column < 4; column++) {
        out[column] = 0.0;
        for (int k = 0; k < 4; k++) {
            // The equation is a row vector times the inverse. With the model-view moving by -5
            // along z, the plane (0, 0, 1, 0) becomes (0, 0, 1, 5), which is z = -5 as the eye
            // sees it.
            out[column] += equation[k] * inverse[column * 4 + k];
        }
    }
}

// glTexGen of coordinate coord (GL_S to GL_Q): its mode, or a plane (an eye plane is kept in
// eye coordinates, as a clip plane is).
void texGen(GLenum coord, GLenum name, const double* v) {
    if (!outsideBegin()) {
        return;
    }
    if (coord < GL_S || coord > GL_Q) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // GL_S to GL_Q are consecutive, so the difference is the index, within bounds after the check
    // above.
    TexGen& g = gl.texGen[coord - GL_S];
    switch (name) {
    case GL_TEXTURE_GEN_MODE: {
        // The mode travels as a double like the planes do; an enum is small enough to come back
        // exactly.
        GLenum mode = (GLenum)v[0];
        // A sphere map yields two coordinates only, so OpenGL allows it for S and T and not for R
        // and Q.
        if (mode != GL_OBJECT_LINEAR && mode != GL_EYE_LINEAR &&
            (mode != GL_SPHERE_MAP || coord == GL_R || coord == GL_Q)) {
            setError(GL_INVALID_ENUM);
            return;
        }
        g.mode = mode;
        break;
    }
    case GL_OBJECT_PLANE:
        // An object plane is kept as given: it applies to vertices before the model-view, so
        // nothing has to be inverted.
        memcpy(g.objectPlane, v, sizeof g.objectPlane);
        break;
    case GL_EYE_PLANE: {
        double inverse[16];
        // The model-view of this moment is used, as for clipPlane, and one without an inverse
        // leaves the old plane.
        if (invert(gl.modelView[gl.modelViewTop].m, inverse)) {
            for (int column = 0; column < 4; column++) {
                g.eyePlane[column] = 0.0;
                for (int k = 0; k < 4; k++) {
                    g.eyePlane[column] += v[k] * inverse[column * 4 + k];
                }
            }
        }
        break;
    }
    default:
        setError(GL_INVALID_ENUM);
    }
}

void texGenCall(GLenum coord, GLenum name, const double* v, int count) {
    // Four values are recorded whatever the count, the rest as zeros, so the replay can read a
    // whole plane without knowing how many were given.
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    memcpy(values, v, sizeof(double) * (size_t)count);
    // A recorded call ends here, unchecked: a wrong enum raises its error when the list runs and
    // texGen sees it.
    if (recordData(OP_TEX_GEN, coord, name, 0, values, (int)sizeof values)) {
        return;
    }
    texGen(coord, name, values);
}

void fog(GLenum name, const float* v) {
    if (!outsideBegin()) {
        return;
    }
    switch (name) {
    case GL_FOG_MODE: {
        // The mode comes as a float; the fog enums are small integers that a float holds exactly.
        GLenum mode = (GLenum)v[0];
        if (mode != GL_LINEAR && mode != GL_EXP && mode != GL_EXP2) {
            setError(GL_INVALID_ENUM);
            return;
        }
        gl.fogMode = mode;
        break;
    }
    case GL_FOG_DENSITY:
        // Only the density is limited. The start and the end may have any value and either order.
        if (v[0] < 0.0f) {
            setError(GL_INVALID_VALUE);
            return;
        }
        gl.fogDensity = v[0];
        break;
    case GL_FOG_START:
        gl.fogStart = v[0];
        break;
    case GL_FOG_END:
        gl.fogEnd = v[0];
        break;
    case GL_FOG_COLOR:
        memcpy(gl.fogColour, v, sizeof gl.fogColour);
        break;
    case GL_FOG_INDEX:
        break; // colour-index fog: nothing to do here
    default:
        setError(GL_INVALID_ENUM);
    }
}

// Pads to four values for the reason texGenCall does. The count must be 1 unless the caller's
// array holds a whole colour, as it sets how much of v is read.
void fogCall(GLenum name, const float* v, int count) {
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    memcpy(values, v, sizeof(float) * (size_t)count);
    if (recordData(OP_FOG, name, 0, 0, values, (int)sizeof values)) {
        return;
    }
    fog(name, values);
}

// A call that WebGL has as OpenGL 1.1 does, outside glBegin-glEnd.
#define WEBGL_CALL(call)                                                                                               \
    do {                                                                                                               \
        if (outsideBegin()) {                                                                                          \
            call;                                                                                                      \
        }                                                                                                              \
    } while (0)

} // namespace

// The first error stays until glGetError takes it, and later ones are dropped, as OpenGL has it
// with a single error flag. A caller that must know whether one particular call failed has to
// clear the flag first, as glGetLightiv does.
void setError(GLenum error) {
    if (gl.error == 0) {
        gl.error = error;
    }
}

// Sets an error each time, but prints a name once: the text itself is compared, so two callers
// using the same words share one line.
void notInSubset(const char* what) {
    setError(GL_INVALID_OPERATION);
    for (int i = 0; i < reportedCount; i++) {
        if (strcmp(reported[i], what) == 0) {
            return;
        }
    }
    // The table does not grow. Past its end a name is still printed, but is not remembered.
    if (reportedCount < kMaxReported) {
        reported[reportedCount++] = what;
    }
    fprintf(stderr, "zyr: %s is not in zyr's OpenGL subset\n", what);
}

// Makes room for count elements of size bytes, and returns 0 with GL_OUT_OF_MEMORY if it cannot.
// Block and capacity change together or not at all, so after a failure the old contents can still
// be used. The block may move: pointers into it must be taken afterwards.
int reserve(void** block, int* capacity, int count, size_t size) {
    if (count <= *capacity) {
        return 1;
    }
    // Doubling keeps the number of reallocations small while vertices arrive one by one. A first
    // request for 65 elements goes from 64 to 128.
    int grown = *capacity > 0 ? *capacity : 64;
    while (grown < count) {
        // The largest size reached is 1 << 30; doubling that once more would overflow an int.
        if (grown > (1 << 29)) {
            setError(GL_OUT_OF_MEMORY);
            return 0;
        }
        grown *= 2;
    }
    // The result goes to a variable of its own, because a failed realloc returns null and leaves
    // the old block alive; assigning it directly would lose that block.
    void* moved = realloc(*block, size * (size_t)grown);
    if (moved == nullptr) {
        setError(GL_OUT_OF_MEMORY);
        return 0;
    }
    *block = moved;
    *capacity = grown;
    return 1;
}

// The ten primitives run from GL_POINTS, which is 0, to GL_POLYGON, and the type is unsigned, so
// one comparison is enough.
int validMode(GLenum mode) { return mode <= GL_POLYGON; }

void begin(GLenum mode) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (!validMode(mode)) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // From here until end(), outsideBegin refuses the calls that ask it, and vertex4 accepts
    // vertices. The count restarts, but the buffer of the last primitive is used again.
    gl.inBegin = 1;
    gl.beginMode = mode;
    gl.vertexCount = 0;
}

void end() {
    if (!gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    // The flag is cleared before the drawing, so whatever that calls already counts as outside
    // glBegin and glEnd.
    gl.inBegin = 0;
    drawVertices(gl.beginMode, gl.vertices, gl.vertexCount);
    gl.vertexCount = 0;
}

void vertex4(double x, double y, double z, double w) {
    if (!gl.inBegin) {
        return; // OpenGL leaves a vertex outside glBegin-glEnd undefined; it draws nothing here
    }
    // If the memory runs out, the vertex is dropped with GL_OUT_OF_MEMORY, and those before it
    // remain.
    if (!reserve((void**)&gl.vertices, &gl.vertexCapacity, gl.vertexCount + 1, sizeof(Vertex))) {
        return;
    }
    // Each vertex takes a copy of the current colour, normal and texture coordinate, so these must
    // be set before it. Changing them afterwards touches only later vertices.
    Vertex& v = gl.vertices[gl.vertexCount++];
    v.position[0] = (float)x;
    v.position[1] = (float)y;
    v.position[2] = (float)z;
    v.position[3] = (float)w;
    memcpy(v.colour, gl.colour, sizeof v.colour);
    memcpy(v.normal, gl.normal, sizeof v.normal);
    memcpy(v.texCoord, gl.texCoord, sizeof v.texCoord);
}

// It has no check for glBegin, since OpenGL allows glColor between vertices. The material follows
// at once when colour material is on.
void setColour(const float colour[4]) {
    memcpy(gl.colour, colour, sizeof gl.colour);
    followColour();
}

void setNormal(double x, double y, double z) {
    gl.normal[0] = (float)x;
    gl.normal[1] = (float)y;
    gl.normal[2] = (float)z;
}

void setTexCoord(double s, double t, double r, double q) {
    gl.texCoord[0] = (float)s;
    gl.texCoord[1] = (float)t;
    gl.texCoord[2] = (float)r;
    gl.texCoord[3] = (float)q;
}

// The calls named with Call at the end are where a program's calls enter: each offers itself to
// the list being compiled first, and acts only if that returns 0. The functions they lead to do no
// recording, so runOp can use them too.
void vertexCall(double x, double y, double z, double w) {
    if (recordVertex(x, y, z, w)) {
        return;
    }
    vertex4(x, y, z, w);
}

void colourCall(double r, double g, double b, double a) {
    const double v[4] = {r, g, b, a};
    // 0 is the number for the colour; the normal is 1 and the texture coordinate 2 in the calls
    // below. The array must have as many values as the attribute: four, three and four.
    if (recordAttribute(0, v)) {
        return;
    }
    // The list is offered doubles; the current colour is kept in floats, so the narrowing happens
    // on this path alone.
    const float c[4] = {(float)r, (float)g, (float)b, (float)a};
    setColour(c);
}

void normalCall(double x, double y, double z) {
    const double v[3] = {x, y, z};
    if (recordAttribute(1, v)) {
        return;
    }
    setNormal(x, y, z);
}

void texCoordCall(double s, double t, double r, double q) {
    const double v[4] = {s, t, r, q};
    if (recordAttribute(2, v)) {
        return;
    }
    setTexCoord(s, t, r, q);
}

void beginCall(GLenum mode) {
    if (recordBegin(mode)) {
        return;
    }
    begin(mode);
}

void endCall() {
    if (recordEnd()) {
        return;
    }
    end();
}

// Carries out one recorded call through the same functions an immediate call ends in, so checks
// and errors are the same, raised when the list runs. It must not go through the recording entry
// points, or running a list could record it again.
void runOp(List& list, const Op& op, int* index) {
    const double* d = op.d;
    switch (op.code) {
    case OP_PRIMITIVE:
        // The index is passed on by address, so that a primitive may move the position in the
        // list; the other operations leave it alone.
        runPrimitive(list, index);
        break;
    case OP_BEGIN:
        begin(op.e[0]);
        break;
    case OP_END:
        end();
        break;
    case OP_VERTEX:
        vertex4(d[0], d[1], d[2], d[3]);
        break;
    case OP_COLOUR: {
        const float c[4] = {(float)d[0], (float)d[1], (float)d[2], (float)d[3]};
        setColour(c);
        break;
    }
    case OP_NORMAL:
        setNormal(d[0], d[1], d[2]);
        break;
    case OP_TEX_COORD:
        setTexCoord(d[0], d[1], d[2], d[3]);
        break;
    case OP_ENABLE:
        enable(op.e[0], 1);
        break;
    case OP_DISABLE:
        enable(op.e[0], 0);
        break;
    case OP_SHADE_MODEL:
        shadeModel(op.e[0]);
        break;
    case OP_MATRIX_MODE:
        matrixMode(op.e[0]);
        break;
    case OP_LOAD_IDENTITY:
        loadIdentity();
        break;
    case OP_LOAD_MATRIX:
        // Sixteen doubles are kept in the list's data and not in the operation. The type read here
        // must be the one recorded: matrices, projections and planes are doubles, while light,
        // material and fog values are floats.
        loadMatrix((const double*)opData(list, op));
        break;
    case OP_MULT_MATRIX:
        multMatrix((const double*)opData(list, op));
        break;
    case OP_PUSH_MATRIX:
        pushMatrix();
        break;
    case OP_POP_MATRIX:
        popMatrix();
        break;
    case OP_ROTATE:
        rotate(d[0], d[1], d[2], d[3]);
        break;
    case OP_TRANSLATE:
        translate(d[0], d[1], d[2]);
        break;
    case OP_SCALE:
        scale(d[0], d[1], d[2]);
        break;
    case OP_FRUSTUM:
    case OP_ORTHO:
        // Both projections share one function and one layout of six values; the code alone tells
        // them apart.
        projection(op.code == OP_FRUSTUM, (const double*)opData(list, op));
        break;
    case OP_LIGHT:
        light(op.e[0], op.e[1], (const float*)opData(list, op));
        break;
    case OP_LIGHT_MODEL:
        lightModel(op.e[0], (const float*)opData(list, op));
        break;
    case OP_MATERIAL:
        material(op.e[0], op.e[1], (const float*)opData(list, op));
        break;
    case OP_COLOUR_MATERIAL:
        colourMaterial(op.e[0], op.e[1]);
        break;
    case OP_CALL_LIST:
        executeList(op.e[0]);
        break;
    case OP_CALL_LIST_OFFSET:
        // The base is added when the list runs, not when it was recorded, so a glListBase in
        // between changes which list is called.
        executeList(gl.listBase + op.e[0]);
        break;
    case OP_LIST_BASE:
        WEBGL_CALL(gl.listBase = op.e[0]);
        break;
    case OP_VIEWPORT:
        // Integers were stored as doubles, which hold each 32-bit value exactly, so these casts
        // bring back the original numbers.
        viewport((GLint)d[0], (GLint)d[1], (GLsizei)d[2], (GLsizei)d[3]);
        break;
    case OP_CLEAR:
        clear(op.e[0]);
        break;
    case OP_CLEAR_COLOUR:
        WEBGL_CALL(emscripten_glClearColor((float)d[0], (float)d[1], (float)d[2], (float)d[3]));
        break;
    case OP_CLEAR_DEPTH:
        WEBGL_CALL(emscripten_glClearDepthf((float)d[0]));
        break;
    case OP_CLEAR_STENCIL:
        WEBGL_CALL(emscripten_glClearStencil((GLint)d[0]));
        break;
    case OP_BLEND_FUNC:
        WEBGL_CALL(emscripten_glBlendFunc(op.e[0], op.e[1]));
        break;
    case OP_ALPHA_FUNC:
        alphaFunc(op.e[0], (float)d[0]);
        break;
    case OP_DEPTH_FUNC:
        WEBGL_CALL(emscripten_glDepthFunc(op.e[0]));
        break;
    case OP_DEPTH_MASK:
        WEBGL_CALL(emscripten_glDepthMask((GLboolean)op.e[0]));
        break;
    case OP_DEPTH_RANGE:
        WEBGL_CALL(emscripten_glDepthRangef((float)d[0], (float)d[1]));
        break;
    case OP_COLOUR_MASK:
        WEBGL_CALL(emscripten_glColorMask((GLboolean)d[0], (GLboolean)d[1], (GLboolean)d[2], (GLboolean)d[3]));
        break;
    case OP_SCISSOR:
        WEBGL_CALL(emscripten_glScissor((GLint)d[0], (GLint)d[1], (GLsizei)d[2], (GLsizei)d[3]));
        break;
    case OP_CULL_FACE:
        WEBGL_CALL(emscripten_glCullFace(op.e[0]));
        break;
    case OP_FRONT_FACE:
        WEBGL_CALL(emscripten_glFrontFace(op.e[0]));
        break;
    case OP_POINT_SIZE:
        pointSize((float)d[0]);
        break;
    case OP_LINE_WIDTH:
        lineWidth((float)d[0]);
        break;
    case OP_POLYGON_OFFSET:
        WEBGL_CALL(emscripten_glPolygonOffset((float)d[0], (float)d[1]));
        break;
    case OP_STENCIL_FUNC:
        // The mask has up to 32 bits, and a double carries them without loss.
        WEBGL_CALL(emscripten_glStencilFunc(op.e[0], (GLint)d[0], (GLuint)d[1]));
        break;
    case OP_STENCIL_OP:
        WEBGL_CALL(emscripten_glStencilOp(op.e[0], op.e[1], op.e[2]));
        break;
    case OP_STENCIL_MASK:
        WEBGL_CALL(emscripten_glStencilMask((GLuint)d[0]));
        break;
    case OP_HINT:
        hint(op.e[0], op.e[1]);
        break;
    case OP_FOG:
        fog(op.e[0], (const float*)opData(list, op));
        break;
    case OP_PUSH_ATTRIB:
        pushAttrib(op.e[0]);
        break;
    case OP_CLIP_PLANE:
        clipPlane(op.e[0], (const double*)opData(list, op));
        break;
    case OP_TEX_GEN:
        texGen(op.e[0], op.e[1], (const double*)opData(list, op));
        break;
    case OP_POP_ATTRIB:
        popAttrib();
        break;
    default:
        // What this switch does not know is taken to be a texture operation, so a new operation
        // without a case above ends up there.
        runTextureOp(list, op);
        break;
    }
}

} // namespace gl11

using namespace gl11;

// Gives up everything the subset holds and returns to the state before any context.
// zyrWebGlContextReady has to run before the subset is used again, because the zeroed state lacks
// OpenGL's defaults.
void zyrGl11Forget(void) {
    listsForget();
    attributesForget();
    texturesReset();
    // Freed before gl is cleared, as the clearing drops the pointer. The capacity goes to 0 with
    // it, so reserve starts afresh.
    free(gl.vertices);
    gl = {};
}

// For a new context: OpenGL's defaults are set first, then the part shared with a restored one. A
// restoration alone does not come through here, so the program's matrices, lights and materials
// survive it.
void zyrWebGlContextReady(void) {
    attributesForget();
    setDefaults();
    zyrWebGlContextRestored();
}

void zyrWebGlContextRestored(void) {
    // Everything WebGL held is gone with the old context; the lists keep what they recorded and
    // make their buffers again when next drawn.
    gl.context++;
    gl.ready = 1;
    texturesReset();
    drawReady();
    emscripten_glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // the subset packs what it uploads itself
    // The rows read in RGBA are multiples of 4 bytes, so this alignment adds no padding, and
    // glReadPixels can count on width * 4 bytes a row.
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 4);
    emscripten_glGetIntegerv(GL_VIEWPORT, gl.viewport);
    bindTexture(0); // WebGL has no default texture: the subset's texture 0 is one of its own
}

namespace {

// The pixel store's settings beyond the alignments, which stay at their defaults (0 and GL_FALSE):
// asking gives that, and setting one so changes nothing.
bool fixedPixelStore(GLenum name) {
    switch (name) {
    case GL_UNPACK_ROW_LENGTH:
    case GL_UNPACK_SKIP_ROWS:
    case GL_UNPACK_SKIP_PIXELS:
    case GL_UNPACK_SWAP_BYTES:
    case GL_UNPACK_LSB_FIRST:
    case GL_PACK_ROW_LENGTH:
    case GL_PACK_SKIP_ROWS:
    case GL_PACK_SKIP_PIXELS:
    case GL_PACK_SWAP_BYTES:
    case GL_PACK_LSB_FIRST:
        return true;
    default:
        return false;
    }
}

// OpenGL 1.1's conversions of colour and normal components to floating point.
double component(GLbyte c) { return (2.0 * c + 1.0) / 255.0; }
// Unsigned types map 0 to 0 and their largest value to 1. The signed forms map both ends exactly,
// a byte of -128 to -1 and 127 to 1, and so 0 becomes 1/255 rather than 0.
double component(GLubyte c) { return c / 255.0; }
double component(GLshort c) { return (2.0 * c + 1.0) / 65535.0; }
double component(GLushort c) { return c / 65535.0; }
// The factor 2.0 makes the sum a double; in int arithmetic, doubling a large value would overflow.
double component(GLint c) { return (2.0 * c + 1.0) / 4294967295.0; }
double component(GLuint c) { return c / 4294967295.0; }
double component(GLfloat c) { return c; }
double component(GLdouble c) { return c; }

// The type of the arguments picks the conversion among the overloads above, so one template serves
// each glColor4 form.
template <typename T> void colour4(T r, T g, T b, T a) {
    colourCall(component(r), component(g), component(b), component(a));
}
// Without an alpha the colour is opaque.
template <typename T> void colour3(T r, T g, T b) { colourCall(component(r), component(g), component(b), 1.0); }
// Integer normals are scaled into -1 to 1 like colours, while vertices and texture coordinates are
// passed on unscaled.
template <typename T> void normal3(T x, T y, T z) { normalCall(component(x), component(y), component(z)); }

// Goes round the corners from (x1, y1) by way of (x2, y1): anticlockwise if both second
// coordinates are larger, so the order given decides which face is the front. Using the recording
// calls makes it work inside a display list too.
void rect(double x1, double y1, double x2, double y2) {
    beginCall(GL_POLYGON);
    vertexCall(x1, y1, 0.0, 1.0);
    vertexCall(x2, y1, 0.0, 1.0);
    vertexCall(x2, y2, 0.0, 1.0);
    vertexCall(x1, y2, 0.0, 1.0);
    endCall();
}

// Only the two matrix codes may be passed: anything other than OP_LOAD_MATRIX is treated as a
// multiplication.
void matrixCall(int code, const double* m) {
    if (recordData(code, 0, 0, 0, m, (int)(sizeof(double) * 16))) {
        return;
    }
    if (code == OP_LOAD_MATRIX) {
        loadMatrix(m);
    } else {
        multMatrix(m);
    }
}

// Widens to doubles, which is exact, and then calls the overload above, so that lists hold
// matrices in one form.
void matrixCall(int code, const float* m) {
    double d[16];
    for (int i = 0; i < 16; i++) {
        d[i] = m[i];
    }
    matrixCall(code, d);
}

// The six values go in the order projection() reads them: left, right, bottom, top, near, far.
void projectionCall(int code, double l, double r, double b, double t, double n, double f) {
    const double v[6] = {l, r, b, t, n, f};
    if (recordData(code, 0, 0, 0, v, (int)sizeof v)) {
        return;
    }
    projection(code == OP_FRUSTUM, v);
}

// The count comes from lightValues and may not exceed 4. What is recorded has a fixed size, so
// light() can copy four floats for a colour from either path.
void lightCall(GLenum which, GLenum name, const float* v, int count) {
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    memcpy(values, v, sizeof(float) * (size_t)count);
    if (recordData(OP_LIGHT, which, name, 0, values, (int)sizeof values)) {
        return;
    }
    light(which, name, values);
}

void lightModelCall(GLenum name, const float* v, int count) {
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    memcpy(values, v, sizeof(float) * (size_t)count);
    if (recordData(OP_LIGHT_MODEL, name, 0, 0, values, (int)sizeof values)) {
        return;
    }
    lightModel(name, values);
}

void materialCall(GLenum face, GLenum name, const float* v, int count) {
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    memcpy(values, v, sizeof(float) * (size_t)count);
    if (recordData(OP_MATERIAL, face, name, 0, values, (int)sizeof values)) {
        return;
    }
    material(face, name, values);
}

// glGet of what the subset keeps: how many values, and whether they are colours (which an
// integer query scales to the whole range).
int ownValues(GLenum name, double* out, int* colour) {
    *colour = 0;
    // Four groups are tried in turn: the matrices, the vectors, the flags of capabilities, then
    // single numbers. The array out needs room for 16 values, as a matrix fills it.
    const Matrix* matrix = nullptr;
    switch (name) {
    case GL_MODELVIEW_MATRIX:
        matrix = &gl.modelView[gl.modelViewTop];
        break;
    case GL_PROJECTION_MATRIX:
        matrix = &gl.projection[gl.projectionTop];
        break;
    case GL_TEXTURE_MATRIX:
        matrix = &gl.texture[gl.textureTop];
        break;
    default:
        break;
    }
    if (matrix != nullptr) {
        memcpy(out, matrix->m, sizeof matrix->m);
        return 16;
    }
    const float* vector = nullptr;
    int count = 4;
    switch (name) {
    case GL_CURRENT_COLOR:
        vector = gl.colour;
        *colour = 1;
        break;
    case GL_CURRENT_NORMAL:
        // Marked as a colour because an integer query scales normals the same way: the default (0,
        // 0, 1) reads back as 0, 0 and 2147483647.
        vector = gl.normal;
        *colour = 1;
        count = 3;
        break;
    case GL_CURRENT_TEXTURE_COORDS:
        vector = gl.texCoord;
        break;
    case GL_LIGHT_MODEL_AMBIENT:
        vector = gl.sceneAmbient;
        *colour = 1;
        break;
    case GL_TEXTURE_ENV_COLOR:
        vector = gl.texEnvColour;
        *colour = 1;
        break;
    case GL_FOG_COLOR:
        vector = gl.fogColour;
        *colour = 1;
        break;
    default:
        break;
    }
    if (vector != nullptr) {
        for (int i = 0; i < count; i++) {
            out[i] = vector[i];
        }
        return count;
    }
    // OpenGL lets glGet ask for a capability as well, so each flag that enable() can set is
    // answered here.
    if (int* flag = ownCapability(name)) {
        out[0] = *flag;
        return 1;
    }
    double v;
    switch (name) {
    case GL_MATRIX_MODE:
        v = gl.matrixMode;
        break;
    case GL_MODELVIEW_STACK_DEPTH:
        // The depth counts matrices and the top is an index, so a stack never pushed answers 1.
        v = gl.modelViewTop + 1;
        break;
    case GL_PROJECTION_STACK_DEPTH:
        v = gl.projectionTop + 1;
        break;
    case GL_TEXTURE_STACK_DEPTH:
        v = gl.textureTop + 1;
        break;
    case GL_MAX_MODELVIEW_STACK_DEPTH:
    case GL_MAX_PROJECTION_STACK_DEPTH:
        v = kStackDepth;
        break;
    case GL_MAX_TEXTURE_STACK_DEPTH:
        v = kTextureStackDepth;
        break;
    case GL_MAX_LIGHTS:
        v = kLightCount;
        break;
    case GL_MAX_CLIP_PLANES:
        v = kClipPlanes;
        break;
    case GL_ATTRIB_STACK_DEPTH:
        v = attribDepth();
        break;
    case GL_CLIENT_ATTRIB_STACK_DEPTH:
        v = clientAttribDepth();
        break;
    case GL_MAX_ATTRIB_STACK_DEPTH:
    case GL_MAX_CLIENT_ATTRIB_STACK_DEPTH:
        v = kAttribStackDepth;
        break;
    case GL_MAX_LIST_NESTING:
        v = kListNesting;
        break;
    case GL_SHADE_MODEL:
        // The state is a plain flag, turned back into the enum that glShadeModel takes.
        v = gl.flat ? GL_FLAT : GL_SMOOTH;
        break;
    case GL_LIST_BASE:
        v = gl.listBase;
        break;
    case GL_LIST_INDEX:
        v = gl.compiling;
        break;
    case GL_LIST_MODE:
        // The mode means something only while a list is being compiled; otherwise the answer is 0,
        // as for the list's index.
        v = gl.compiling != 0 ? gl.compileMode : 0;
        break;
    case GL_POINT_SIZE:
        v = gl.pointSize;
        break;
    case GL_LINE_WIDTH:
        v = gl.lineWidth;
        break;
    case GL_LIGHT_MODEL_TWO_SIDE:
        v = gl.twoSide;
        break;
    case GL_LIGHT_MODEL_LOCAL_VIEWER:
        v = gl.localViewer;
        break;
    case GL_COLOR_MATERIAL_FACE:
        v = gl.colourMaterialFace;
        break;
    case GL_COLOR_MATERIAL_PARAMETER:
        v = gl.colourMaterialMode;
        break;
    case GL_TEXTURE_BINDING_2D:
        v = gl.boundTexture;
        break;
    case GL_FOG_MODE:
        v = gl.fogMode;
        break;
    case GL_FOG_DENSITY:
        v = gl.fogDensity;
        break;
    case GL_FOG_START:
        v = gl.fogStart;
        break;
    case GL_FOG_END:
        v = gl.fogEnd;
        break;
    case GL_ALPHA_TEST_FUNC:
        v = gl.alphaFunc;
        break;
    case GL_ALPHA_TEST_REF:
        v = gl.alphaRef;
        *colour = 1;
        break;
    case GL_VERTEX_ARRAY:
        v = gl.vertexArray.enabled;
        break;
    case GL_NORMAL_ARRAY:
        v = gl.normalArray.enabled;
        break;
    case GL_COLOR_ARRAY:
        v = gl.colourArray.enabled;
        break;
    case GL_TEXTURE_COORD_ARRAY:
        v = gl.texCoordArray.enabled;
        break;
    case GL_PACK_ALIGNMENT:
        v = gl.packAlignment;
        break;
    case GL_UNPACK_ALIGNMENT:
        v = gl.unpackAlignment;
        break;
    case GL_LINE_WIDTH_RANGE:
        // Both ends are 1 because lines are drawn 1 pixel wide, whatever width GL_LINE_WIDTH
        // reports as asked for.
        out[0] = out[1] = 1.0;
        return 2;
    // What WebGL 1 cannot be asked: the colour buffer's kind (zyr's context is double-buffered
    // RGBA, drawn into at the back), the arrays' settings, and the pixel store's beyond the
    // alignments, which stay at their defaults.
    case GL_RGBA_MODE:
    case GL_DOUBLEBUFFER:
        v = 1;
        break;
    case GL_DRAW_BUFFER:
        v = GL_BACK;
        break;
    // An array never given a pointer has OpenGL's default size and type.
    case GL_VERTEX_ARRAY_SIZE:
        // The type tells whether a pointer was given: setDefaults leaves it 0, and the size stored
        // beside it means nothing then.
        v = gl.vertexArray.type != 0 ? gl.vertexArray.size : 4;
        break;
    case GL_COLOR_ARRAY_SIZE:
        v = gl.colourArray.type != 0 ? gl.colourArray.size : 4;
        break;
    case GL_TEXTURE_COORD_ARRAY_SIZE:
        v = gl.texCoordArray.type != 0 ? gl.texCoordArray.size : 4;
        break;
    case GL_VERTEX_ARRAY_TYPE:
        v = gl.vertexArray.type != 0 ? gl.vertexArray.type : GL_FLOAT;
        break;
    case GL_NORMAL_ARRAY_TYPE:
        v = gl.normalArray.type != 0 ? gl.normalArray.type : GL_FLOAT;
        break;
    case GL_COLOR_ARRAY_TYPE:
        v = gl.colourArray.type != 0 ? gl.colourArray.type : GL_FLOAT;
        break;
    case GL_TEXTURE_COORD_ARRAY_TYPE:
        v = gl.texCoordArray.type != 0 ? gl.texCoordArray.type : GL_FLOAT;
        break;
    case GL_VERTEX_ARRAY_STRIDE:
        v = gl.vertexArray.stride;
        break;
    case GL_NORMAL_ARRAY_STRIDE:
        v = gl.normalArray.stride;
        break;
    case GL_COLOR_ARRAY_STRIDE:
        v = gl.colourArray.stride;
        break;
    case GL_TEXTURE_COORD_ARRAY_STRIDE:
        v = gl.texCoordArray.stride;
        break;
    case GL_INDEX_MODE:
    case GL_STEREO:
    case GL_AUX_BUFFERS:
    case GL_INDEX_BITS:
        v = 0;
        break;
    default:
        // Returning 0 here tells getValues that the subset does not keep this, and that it should
        // look further.
        if (!fixedPixelStore(name)) {
            return 0;
        }
        v = 0;
        break;
    }
    out[0] = v;
    return 1;
}

// The values of a query, from the subset or from WebGL; 0 and GL_INVALID_ENUM if neither has it.
int getValues(GLenum name, double* out, int* colour) {
    if (!outsideBegin()) {
        return 0;
    }
    // The subset goes first, since WebGL 1 does not know most of these names, and its own line
    // width would hide the one kept here.
    int count = ownValues(name, out, colour);
    if (count > 0) {
        return count;
    }
    if (missingCapability(name) != nullptr) {
        out[0] = 0.0; // never enabled here, as glIsEnabled says
        return 1;
    }
    float values[16];
    // WebGL does not say how many values it wrote, so the array is filled with a number no answer
    // contains. What is no longer NaN afterwards was written: a viewport query changes four and is
    // counted as 4.
    for (float& v : values) {
        v = NAN;
    }
    // WebGL's names for OpenGL 1.1's where they differ.
    GLenum asked = name == GL_POINT_SIZE_RANGE ? 0x846D // GL_ALIASED_POINT_SIZE_RANGE
                   : name == GL_BLEND_SRC      ? 0x80C9 // GL_BLEND_SRC_RGB
                   : name == GL_BLEND_DST      ? 0x80C8 // GL_BLEND_DST_RGB
                                               : name;
    emscripten_glGetFloatv(asked, values);
    count = 0;
    // If WebGL refuses the name it writes nothing and the count is 0; its own GL_INVALID_ENUM then
    // waits for glGetError.
    while (count < 16 && !isnan(values[count])) {
        out[count] = values[count];
        count++;
    }
    *colour = name == GL_COLOR_CLEAR_VALUE;
    return count;
}

} // namespace

extern "C" {

void glBegin(GLenum mode) { beginCall(mode); }
void glEnd(void) { endCall(); }

#define ZYR_VERTEX_FORMS(T, s)                                                                                         \
    void glVertex2##s(T x, T y) { vertexCall(x, y, 0.0, 1.0); }                                                        \
    void glVertex3##s(T x, T y, T z) { vertexCall(x, y, z, 1.0); }                                                     \
    void glVertex4##s(T x, T y, T z, T w) { vertexCall(x, y, z, w); }                                                  \
    void glVertex2##s##v(const T* v) { vertexCall(v[0], v[1], 0.0, 1.0); }                                             \
    void glVertex3##s##v(const T* v) { vertexCall(v[0], v[1], v[2], 1.0); }                                            \
    void glVertex4##s##v(const T* v) { vertexCall(v[0], v[1], v[2], v[3]); }                                           \
    void glTexCoord1##s(T a) { texCoordCall(a, 0.0, 0.0, 1.0); }                                                       \
    void glTexCoord2##s(T a, T b) { texCoordCall(a, b, 0.0, 1.0); }                                                    \
    void glTexCoord3##s(T a, T b, T c) { texCoordCall(a, b, c, 1.0); }                                                 \
    void glTexCoord4##s(T a, T b, T c, T d) { texCoordCall(a, b, c, d); }                                              \
    void glTexCoord1##s##v(const T* v) { texCoordCall(v[0], 0.0, 0.0, 1.0); }                                          \
    void glTexCoord2##s##v(const T* v) { texCoordCall(v[0], v[1], 0.0, 1.0); }                                         \
    void glTexCoord3##s##v(const T* v) { texCoordCall(v[0], v[1], v[2], 1.0); }                                        \
    void glTexCoord4##s##v(const T* v) { texCoordCall(v[0], v[1], v[2], v[3]); }                                       \
    void glRect##s(T x1, T y1, T x2, T y2) { rect(x1, y1, x2, y2); }                                                   \
    void glRect##s##v(const T* a, const T* b) { rect(a[0], a[1], b[0], b[1]); }
// Coordinates left out take OpenGL's defaults, z = 0 and w = 1 for a vertex, and 0, 0 and 1 for t,
// r and q. Integer forms are passed on by value: glVertex2i(3, 4) is the point (3, 4, 0, 1).
ZYR_VERTEX_FORMS(GLdouble, d)
ZYR_VERTEX_FORMS(GLfloat, f)
ZYR_VERTEX_FORMS(GLint, i)
ZYR_VERTEX_FORMS(GLshort, s)
#undef ZYR_VERTEX_FORMS

#define ZYR_COLOUR_FORMS(T, s)                                                                                         \
    void glColor3##s(T r, T g, T b) { colour3(r, g, b); }                                                              \
    void glColor4##s(T r, T g, T b, T a) { colour4(r, g, b, a); }                                                      \
    void glColor3##s##v(const T* v) { colour3(v[0], v[1], v[2]); }                                                     \
    void glColor4##s##v(const T* v) { colour4(v[0], v[1], v[2], v[3]); }
ZYR_COLOUR_FORMS(GLbyte, b)
ZYR_COLOUR_FORMS(GLubyte, ub)
ZYR_COLOUR_FORMS(GLshort, s)
ZYR_COLOUR_FORMS(GLushort, us)
ZYR_COLOUR_FORMS(GLint, i)
ZYR_COLOUR_FORMS(GLuint, ui)
ZYR_COLOUR_FORMS(GLfloat, f)
ZYR_COLOUR_FORMS(GLdouble, d)
#undef ZYR_COLOUR_FORMS

#define ZYR_NORMAL_FORMS(T, s)                                                                                         \
    void glNormal3##s(T x, T y, T z) { normal3(x, y, z); }                                                             \
    void glNormal3##s##v(const T* v) { normal3(v[0], v[1], v[2]); }
ZYR_NORMAL_FORMS(GLbyte, b)
ZYR_NORMAL_FORMS(GLshort, s)
ZYR_NORMAL_FORMS(GLint, i)
ZYR_NORMAL_FORMS(GLfloat, f)
ZYR_NORMAL_FORMS(GLdouble, d)
#undef ZYR_NORMAL_FORMS

void glMatrixMode(GLenum mode) {
    // The pattern of the calls below: record() returns nonzero if the call was only stored in a
    // list, and then nothing may happen now. Otherwise the call is carried out at once, even if it
    // was stored as well.
    if (!record(OP_MATRIX_MODE, mode)) {
        matrixMode(mode);
    }
}

void glLoadIdentity(void) {
    if (!record(OP_LOAD_IDENTITY)) {
        loadIdentity();
    }
}

void glLoadMatrixd(const GLdouble* m) { matrixCall(OP_LOAD_MATRIX, m); }
void glLoadMatrixf(const GLfloat* m) { matrixCall(OP_LOAD_MATRIX, m); }
void glMultMatrixd(const GLdouble* m) { matrixCall(OP_MULT_MATRIX, m); }
void glMultMatrixf(const GLfloat* m) { matrixCall(OP_MULT_MATRIX, m); }

void glPushMatrix(void) {
    if (!record(OP_PUSH_MATRIX)) {
        pushMatrix();
    }
}

void glPopMatrix(void) {
    if (!record(OP_POP_MATRIX)) {
        popMatrix();
    }
}

void glRotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
    // The three zeros fill the places for enums, and the numbers that follow become d[0] to d[3].
    // Their order has to match what runOp reads for this code.
    if (!record(OP_ROTATE, 0, 0, 0, angle, x, y, z)) {
        rotate(angle, x, y, z);
    }
}

// The float forms go through the double ones, so that each transform has one place where it is
// recorded.
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { glRotated(angle, x, y, z); }

void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    if (!record(OP_TRANSLATE, 0, 0, 0, x, y, z)) {
        translate(x, y, z);
    }
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { glTranslated(x, y, z); }

void glScaled(GLdouble x, GLdouble y, GLdouble z) {
    if (!record(OP_SCALE, 0, 0, 0, x, y, z)) {
        scale(x, y, z);
    }
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) { glScaled(x, y, z); }

void glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    projectionCall(OP_FRUSTUM, l, r, b, t, n, f);
}

void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    projectionCall(OP_ORTHO, l, r, b, t, n, f);
}

// The parameter's name decides how many floats are read, so an array of a single value is enough
// for the cutoff.
void glLightfv(GLenum which, GLenum name, const GLfloat* v) { lightCall(which, name, v, lightValues(name)); }

void glLightiv(GLenum which, GLenum name, const GLint* v) {
    // Not initialised, but the elements used are: the loop fills the first count of them, and
    // lightCall copies no more than that.
    float f[4];
    int count = lightValues(name);
    for (int i = 0; i < count; i++) {
        f[i] = (float)v[i]; // OpenGL 1.1 takes integer light colours as they are
    }
    lightCall(which, name, f, count);
}

void glLightf(GLenum which, GLenum name, GLfloat value) {
    // The form with one value refuses parameters that need several. An unknown name counts as one
    // value and passes, to be refused by light().
    if (lightValues(name) != 1) {
        setError(GL_INVALID_ENUM);
        return;
    }
    lightCall(which, name, &value, 1);
}

void glLighti(GLenum which, GLenum name, GLint value) { glLightf(which, name, (GLfloat)value); }

void glLightModelfv(GLenum name, const GLfloat* v) { lightModelCall(name, v, name == GL_LIGHT_MODEL_AMBIENT ? 4 : 1); }

void glLightModeliv(GLenum name, const GLint* v) {
    float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int count = name == GL_LIGHT_MODEL_AMBIENT ? 4 : 1;
    for (int i = 0; i < count; i++) {
        // Colours given as integers span the whole range, so 2147483647 becomes 1; the flags are
        // taken as they are.
        f[i] = count == 4 ? (float)component(v[i]) : (float)v[i];
    }
    lightModelCall(name, f, count);
}

void glLightModelf(GLenum name, GLfloat value) {
    // A colour cannot be given by a single value, and lightModel() would copy four floats.
    if (name == GL_LIGHT_MODEL_AMBIENT) {
        setError(GL_INVALID_ENUM);
        return;
    }
    lightModelCall(name, &value, 1);
}

void glLightModeli(GLenum name, GLint value) { glLightModelf(name, (GLfloat)value); }

void glMaterialfv(GLenum face, GLenum name, const GLfloat* v) { materialCall(face, name, v, materialValues(name)); }

void glMaterialiv(GLenum face, GLenum name, const GLint* v) {
    float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int count = materialValues(name);
    for (int i = 0; i < count; i++) {
        // Four values mean a colour, which is scaled to -1 to 1. The shininess is not: 64 stays
        // 64.
        f[i] = count == 4 ? (float)component(v[i]) : (float)v[i];
    }
    materialCall(face, name, f, count);
}

void glMaterialf(GLenum face, GLenum name, GLfloat value) {
    // The shininess is the one material parameter with a single value.
    if (name != GL_SHININESS) {
        setError(GL_INVALID_ENUM);
        return;
    }
    materialCall(face, name, &value, 1);
}

void glMateriali(GLenum face, GLenum name, GLint value) { glMaterialf(face, name, (GLfloat)value); }

void glTexGend(GLenum coord, GLenum name, GLdouble value) {
    // Planes need four values, so only the mode may come through the single-value forms. The error
    // is set at once, even while a list is being compiled.
    if (name != GL_TEXTURE_GEN_MODE) {
        setError(GL_INVALID_ENUM);
        return;
    }
    texGenCall(coord, name, &value, 1);
}

void glTexGenf(GLenum coord, GLenum name, GLfloat value) { glTexGend(coord, name, value); }
void glTexGeni(GLenum coord, GLenum name, GLint value) { glTexGend(coord, name, value); }
void glTexGendv(GLenum coord, GLenum name, const GLdouble* v) {
    texGenCall(coord, name, v, name == GL_TEXTURE_GEN_MODE ? 1 : 4);
}

void glTexGenfv(GLenum coord, GLenum name, const GLfloat* v) {
    // For the mode only v[0] is read, as the caller's array need not hold more; zeros fill the
    // rest, and all four can then be passed on.
    const double d[4] = {v[0], name == GL_TEXTURE_GEN_MODE ? 0.0 : v[1], name == GL_TEXTURE_GEN_MODE ? 0.0 : v[2],
                         name == GL_TEXTURE_GEN_MODE ? 0.0 : v[3]};
    texGenCall(coord, name, d, 4);
}

void glTexGeniv(GLenum coord, GLenum name, const GLint* v) {
    const double d[4] = {(double)v[0], name == GL_TEXTURE_GEN_MODE ? 0.0 : v[1],
                         name == GL_TEXTURE_GEN_MODE ? 0.0 : v[2], name == GL_TEXTURE_GEN_MODE ? 0.0 : v[3]};
    texGenCall(coord, name, d, 4);
}

void glGetTexGendv(GLenum coord, GLenum name, GLdouble* values) {
    if (!outsideBegin()) {
        return;
    }
    if (coord < GL_S || coord > GL_Q) {
        setError(GL_INVALID_ENUM);
        return;
    }
    const TexGen& g = gl.texGen[coord - GL_S];
    switch (name) {
    case GL_TEXTURE_GEN_MODE:
        values[0] = g.mode;
        break;
    case GL_OBJECT_PLANE:
        memcpy(values, g.objectPlane, sizeof g.objectPlane);
        break;
    case GL_EYE_PLANE:
        memcpy(values, g.eyePlane, sizeof g.eyePlane);
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

void glGetTexGenfv(GLenum coord, GLenum name, GLfloat* values) {
    double d[4] = {0.0, 0.0, 0.0, 0.0};
    glGetTexGendv(coord, name, d);
    for (int i = 0; i < (name == GL_TEXTURE_GEN_MODE ? 1 : 4); i++) {
        values[i] = (GLfloat)d[i];
    }
}

void glGetTexGeniv(GLenum coord, GLenum name, GLint* values) {
    double d[4] = {0.0, 0.0, 0.0, 0.0};
    glGetTexGendv(coord, name, d);
    for (int i = 0; i < (name == GL_TEXTURE_GEN_MODE ? 1 : 4); i++) {
        // Rounds to the nearest integer; an enum comes through unchanged.
        values[i] = (GLint)lround(d[i]);
    }
}

void glClipPlane(GLenum plane, const GLdouble* equation) {
    // The equation is recorded in object coordinates as given. The model-view in force when the
    // list runs then decides where the plane lies.
    if (recordData(OP_CLIP_PLANE, plane, 0, 0, equation, (int)(sizeof(GLdouble) * 4))) {
        return;
    }
    clipPlane(plane, equation);
}

void glGetClipPlane(GLenum plane, GLdouble* equation) {
    if (!outsideBegin()) {
        return;
    }
    if (plane < GL_CLIP_PLANE0 || plane >= GL_CLIP_PLANE0 + kClipPlanes) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // This is the plane as kept, in eye coordinates, and so differs from what was passed to
    // glClipPlane unless the model-view was the identity.
    memcpy(equation, gl.clipPlanes[plane - GL_CLIP_PLANE0], sizeof(GLdouble) * 4);
}

void glFogf(GLenum name, GLfloat value) {
    // The colour needs four values, and so has to come through glFogfv or glFogiv.
    if (name == GL_FOG_COLOR) {
        setError(GL_INVALID_ENUM);
        return;
    }
    fogCall(name, &value, 1);
}

void glFogi(GLenum name, GLint value) { glFogf(name, (GLfloat)value); }
void glFogfv(GLenum name, const GLfloat* v) { fogCall(name, v, name == GL_FOG_COLOR ? 4 : 1); }

void glFogiv(GLenum name, const GLint* v) {
    // Start, end, density and mode are taken as plain numbers. For the colour, the loop below
    // replaces all four with scaled components.
    float f[4] = {(float)v[0], 0.0f, 0.0f, 0.0f};
    if (name == GL_FOG_COLOR) {
        for (int i = 0; i < 4; i++) {
            f[i] = (float)component(v[i]);
        }
    }
    fogCall(name, f, name == GL_FOG_COLOR ? 4 : 1);
}

void glGetLightfv(GLenum which, GLenum name, GLfloat* values) {
    if (!outsideBegin()) {
        return;
    }
    if (which < GL_LIGHT0 || which >= GL_LIGHT0 + kLightCount) {
        setError(GL_INVALID_ENUM);
        return;
    }
    const Light& l = gl.lights[which - GL_LIGHT0];
    const float* v = nullptr;
    int count = 4;
    switch (name) {
    case GL_AMBIENT:
        v = l.ambient;
        break;
    case GL_DIFFUSE:
        v = l.diffuse;
        break;
    case GL_SPECULAR:
        v = l.specular;
        break;
    case GL_POSITION:
        // The position and the spot direction come back in eye coordinates, as the model-view had
        // them when they were set.
        v = l.position;
        break;
    case GL_SPOT_DIRECTION:
        v = l.spotDirection;
        count = 3;
        break;
    case GL_SPOT_EXPONENT:
        v = &l.spotExponent;
        count = 1;
        break;
    case GL_SPOT_CUTOFF:
        v = &l.spotCutoff;
        count = 1;
        break;
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
        v = &l.attenuation[name - GL_CONSTANT_ATTENUATION];
        count = 1;
        break;
    default:
        setError(GL_INVALID_ENUM);
        return;
    }
    // The switch has set the pointer and the count together, so only as many floats as the
    // parameter has are written to the caller.
    memcpy(values, v, sizeof(float) * (size_t)count);
}

void glGetLightiv(GLenum which, GLenum name, GLint* values) {
    float v[4];
    // The pending error is set aside so that this call's own can be seen: setError would keep the
    // older one and hide it. Afterwards the older one wins again, or else the new one stays. On a
    // failure v was not filled, and must not be read.
    GLenum before = gl.error;
    gl.error = 0;
    glGetLightfv(which, name, v);
    GLenum error = gl.error;
    gl.error = before != 0 ? before : error;
    if (error != 0) {
        return;
    }
    int colour = name == GL_AMBIENT || name == GL_DIFFUSE || name == GL_SPECULAR;
    for (int i = 0; i < lightValues(name); i++) {
        // Colours are scaled so that 1.0 gives 2147483647 and 0.5 gives 1073741823; a cutoff of
        // 45.5 is rounded to 46.
        values[i] = colour ? (GLint)(v[i] * 2147483647.0) : (GLint)lroundf(v[i]);
    }
}

void glGetMaterialfv(GLenum face, GLenum name, GLfloat* values) {
    if (!outsideBegin()) {
        return;
    }
    // A query has to name one face, as the two may differ, so GL_FRONT_AND_BACK is an error here
    // though glMaterial takes it.
    if (face != GL_FRONT && face != GL_BACK) {
        setError(GL_INVALID_ENUM);
        return;
    }
    const Material& m = gl.material[face == GL_BACK ? 1 : 0];
    switch (name) {
    case GL_AMBIENT:
        memcpy(values, m.ambient, sizeof m.ambient);
        break;
    case GL_DIFFUSE:
        memcpy(values, m.diffuse, sizeof m.diffuse);
        break;
    case GL_SPECULAR:
        memcpy(values, m.specular, sizeof m.specular);
        break;
    case GL_EMISSION:
        memcpy(values, m.emission, sizeof m.emission);
        break;
    case GL_SHININESS:
        values[0] = m.shininess;
        break;
    case GL_COLOR_INDEXES:
        // The answer is fixed: material() accepts colour indexes but stores none.
        values[0] = 0.0f;
        values[1] = values[2] = 1.0f;
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

void glGetMaterialiv(GLenum face, GLenum name, GLint* values) {
    float v[4];
    // Sets the earlier error aside as glGetLightiv does, so that v is read only if the query
    // filled it.
    GLenum before = gl.error;
    gl.error = 0;
    glGetMaterialfv(face, name, v);
    GLenum error = gl.error;
    gl.error = before != 0 ? before : error;
    if (error != 0) {
        return;
    }
    int count = materialValues(name);
    for (int i = 0; i < count; i++) {
        values[i] = count == 4 ? (GLint)(v[i] * 2147483647.0) : (GLint)lroundf(v[i]);
    }
}

void glColorMaterial(GLenum face, GLenum mode) {
    if (!record(OP_COLOUR_MATERIAL, face, mode)) {
        colourMaterial(face, mode);
    }
}

void glShadeModel(GLenum mode) {
    if (!record(OP_SHADE_MODEL, mode)) {
        shadeModel(mode);
    }
}

void glEnable(GLenum cap) {
    if (!record(OP_ENABLE, cap)) {
        enable(cap, 1);
    }
}

void glDisable(GLenum cap) {
    if (!record(OP_DISABLE, cap)) {
        enable(cap, 0);
    }
}

GLboolean glIsEnabled(GLenum cap) {
    if (!outsideBegin()) {
        return GL_FALSE;
    }
    // Follows the order of enable(), with the client arrays in between: those have no flag in
    // ownCapability, so glEnable does not accept them.
    if (int* flag = ownCapability(cap)) {
        return *flag ? GL_TRUE : GL_FALSE;
    }
    switch (cap) {
    case GL_VERTEX_ARRAY:
        return gl.vertexArray.enabled ? GL_TRUE : GL_FALSE;
    case GL_NORMAL_ARRAY:
        return gl.normalArray.enabled ? GL_TRUE : GL_FALSE;
    case GL_COLOR_ARRAY:
        return gl.colourArray.enabled ? GL_TRUE : GL_FALSE;
    case GL_TEXTURE_COORD_ARRAY:
        return gl.texCoordArray.enabled ? GL_TRUE : GL_FALSE;
    default:
        break;
    }
    if (webglCapability(cap)) {
        // WebGL is asked each time, as no copy of these capabilities is kept.
        return emscripten_glIsEnabled(cap);
    }
    if (missingCapability(cap) != nullptr) {
        return GL_FALSE; // never enabled here
    }
    setError(GL_INVALID_ENUM);
    return GL_FALSE;
}

void glAlphaFunc(GLenum func, GLclampf ref) {
    if (!record(OP_ALPHA_FUNC, func, 0, 0, ref)) {
        alphaFunc(func, ref);
    }
}

void glBlendFunc(GLenum source, GLenum destination) {
    if (!record(OP_BLEND_FUNC, source, destination)) {
        WEBGL_CALL(emscripten_glBlendFunc(source, destination));
    }
}

void glDepthFunc(GLenum func) {
    if (!record(OP_DEPTH_FUNC, func)) {
        WEBGL_CALL(emscripten_glDepthFunc(func));
    }
}

void glDepthMask(GLboolean flag) {
    if (!record(OP_DEPTH_MASK, flag)) {
        WEBGL_CALL(emscripten_glDepthMask(flag));
    }
}

void glDepthRange(GLclampd nearValue, GLclampd farValue) {
    if (!record(OP_DEPTH_RANGE, 0, 0, 0, nearValue, farValue)) {
        // WebGL takes the depth range as floats, so the doubles are narrowed here; a list keeps
        // them in double precision until it runs.
        WEBGL_CALL(emscripten_glDepthRangef((float)nearValue, (float)farValue));
    }
}

void glColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    // The four flags travel in the number places, since there are only three for enums.
    if (!record(OP_COLOUR_MASK, 0, 0, 0, r, g, b, a)) {
        WEBGL_CALL(emscripten_glColorMask(r, g, b, a));
    }
}

void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!record(OP_SCISSOR, 0, 0, 0, x, y, width, height)) {
        WEBGL_CALL(emscripten_glScissor(x, y, width, height));
    }
}

void glCullFace(GLenum face) {
    if (!record(OP_CULL_FACE, face)) {
        WEBGL_CALL(emscripten_glCullFace(face));
    }
}

void glFrontFace(GLenum mode) {
    if (!record(OP_FRONT_FACE, mode)) {
        WEBGL_CALL(emscripten_glFrontFace(mode));
    }
}

void glPointSize(GLfloat size) {
    if (!record(OP_POINT_SIZE, 0, 0, 0, size)) {
        pointSize(size);
    }
}

void glLineWidth(GLfloat width) {
    if (!record(OP_LINE_WIDTH, 0, 0, 0, width)) {
        lineWidth(width);
    }
}

void glPolygonOffset(GLfloat factor, GLfloat units) {
    if (!record(OP_POLYGON_OFFSET, 0, 0, 0, factor, units)) {
        WEBGL_CALL(emscripten_glPolygonOffset(factor, units));
    }
}

void glStencilFunc(GLenum func, GLint ref, GLuint mask) {
    if (!record(OP_STENCIL_FUNC, func, 0, 0, ref, mask)) {
        WEBGL_CALL(emscripten_glStencilFunc(func, ref, mask));
    }
}

void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
    if (!record(OP_STENCIL_OP, fail, zfail, zpass)) {
        WEBGL_CALL(emscripten_glStencilOp(fail, zfail, zpass));
    }
}

void glStencilMask(GLuint mask) {
    if (!record(OP_STENCIL_MASK, 0, 0, 0, mask)) {
        WEBGL_CALL(emscripten_glStencilMask(mask));
    }
}

void glHint(GLenum target, GLenum mode) {
    if (!record(OP_HINT, target, mode)) {
        hint(target, mode);
    }
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    if (!record(OP_VIEWPORT, 0, 0, 0, x, y, width, height)) {
        viewport(x, y, width, height);
    }
}

void glClear(GLbitfield mask) {
    if (!record(OP_CLEAR, mask)) {
        clear(mask);
    }
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    // Components are recorded and passed on as given, leaving WebGL to limit them to 0 to 1.
    if (!record(OP_CLEAR_COLOUR, 0, 0, 0, r, g, b, a)) {
        WEBGL_CALL(emscripten_glClearColor(r, g, b, a));
    }
}

void glClearDepth(GLclampd depth) {
    if (!record(OP_CLEAR_DEPTH, 0, 0, 0, depth)) {
        WEBGL_CALL(emscripten_glClearDepthf((float)depth));
    }
}

void glClearStencil(GLint value) {
    if (!record(OP_CLEAR_STENCIL, 0, 0, 0, value)) {
        WEBGL_CALL(emscripten_glClearStencil(value));
    }
}

// glFlush and glFinish take effect at once and are not stored in lists, as OpenGL specifies; the
// same goes for the queries below.
void glFlush(void) { WEBGL_CALL(emscripten_glFlush()); }
void glFinish(void) { WEBGL_CALL(emscripten_glFinish()); }

GLenum glGetError(void) {
    // Between glBegin and glEnd the call is itself an error: it returns 0 and leaves the flag set,
    // to be read after glEnd.
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return 0;
    }
    GLenum error = gl.error;
    gl.error = 0;
    // WebGL's flag is read even when the subset has an error of its own, so that it does not turn
    // up later as if a newer call had caused it.
    GLenum webgl = emscripten_glGetError();
    return error != 0 ? error : webgl;
}

const GLubyte* glGetString(GLenum name) {
    if (!outsideBegin()) {
        return nullptr;
    }
    switch (name) {
    case GL_VERSION: {
        const GLubyte* webgl = emscripten_glGetString(GL_VERSION);
        // The text is built in the state and so outlives the call; each call writes it again in
        // the same place. snprintf cuts a long WebGL version rather than run past the end.
        snprintf(gl.version, sizeof gl.version, "1.1 (zyr's subset over %s)",
                 webgl != nullptr ? (const char*)webgl : "WebGL");
        return (const GLubyte*)gl.version;
    }
    case GL_EXTENSIONS:
        return (const GLubyte*)""; // WebGL's extensions are not OpenGL 1.1's
    case GL_VENDOR:
    case GL_RENDERER:
        return emscripten_glGetString(name);
    default:
        setError(GL_INVALID_ENUM);
        return nullptr;
    }
}

void glGetDoublev(GLenum name, GLdouble* values) {
    // Sixteen is the most a query gives, for a matrix. After an error the count is 0, and the
    // caller's array is left as it was.
    double v[16];
    int colour;
    int count = getValues(name, v, &colour);
    for (int i = 0; i < count; i++) {
        values[i] = v[i];
    }
}

void glGetFloatv(GLenum name, GLfloat* values) {
    double v[16];
    int colour;
    int count = getValues(name, v, &colour);
    for (int i = 0; i < count; i++) {
        values[i] = (GLfloat)v[i];
    }
}

void glGetIntegerv(GLenum name, GLint* values) {
    double v[16];
    int colour;
    int count = getValues(name, v, &colour);
    for (int i = 0; i < count; i++) {
        // Colours, normals and the alpha reference are scaled so that 1.0 becomes 2147483647; the
        // rest is rounded, a point size of 2.5 to 3.
        values[i] = colour ? (GLint)(v[i] * 2147483647.0) : (GLint)lround(v[i]);
    }
}

void glGetBooleanv(GLenum name, GLboolean* values) {
    double v[16];
    int colour;
    int count = getValues(name, v, &colour);
    for (int i = 0; i < count; i++) {
        values[i] = v[i] != 0.0 ? GL_TRUE : GL_FALSE;
    }
}

void glPixelStorei(GLenum name, GLint value) {
    if (!outsideBegin()) {
        return;
    }
    switch (name) {
    case GL_PACK_ALIGNMENT:
    case GL_UNPACK_ALIGNMENT:
        break;
    default:
        // Known settings that stay at their default accept a 0 silently and report anything else;
        // a name that is no setting at all is an error of its own kind.
        if (!fixedPixelStore(name)) {
            setError(GL_INVALID_ENUM);
        } else if (value != 0) {
            notInSubset("glPixelStore of other than the alignments");
        }
        return;
    }
    // glReadPixels divides by the pack alignment, so only the four values OpenGL allows may be
    // stored.
    if (value != 1 && value != 2 && value != 4 && value != 8) {
        setError(GL_INVALID_VALUE);
        return;
    }
    *(name == GL_PACK_ALIGNMENT ? &gl.packAlignment : &gl.unpackAlignment) = value;
}

void glPixelStoref(GLenum name, GLfloat value) { glPixelStorei(name, (GLint)lroundf(value)); }

void glDrawBuffer(GLenum mode) {
    if (!outsideBegin()) {
        return;
    }
    if (mode == GL_BACK || mode == GL_BACK_LEFT) {
        return; // what WebGL draws into
    }
    // These are buffers OpenGL 1.1 can name, so the program is told they are left out; other
    // values are simply wrong enums.
    if (mode == GL_NONE || (mode >= GL_FRONT_LEFT && mode <= GL_AUX3)) {
        notInSubset("glDrawBuffer of other than GL_BACK");
    } else {
        setError(GL_INVALID_ENUM);
    }
}

void glReadBuffer(GLenum mode) {
    if (!outsideBegin()) {
        return;
    }
    if (mode != GL_BACK && mode != GL_FRONT && mode != GL_FRONT_LEFT && mode != GL_BACK_LEFT) {
        setError(GL_INVALID_ENUM); // WebGL reads the buffer being drawn, whichever is named
    }
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
    if (!outsideBegin()) {
        return;
    }
    if (width < 0 || height < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // 0 stands for every format that is not provided, and so serves as the test below as well.
    int channels = format == GL_RGB ? 3 : format == GL_RGBA ? 4 : 0;
    if (channels == 0 || type != GL_UNSIGNED_BYTE) {
        notInSubset("glReadPixels of other than GL_RGB or GL_RGBA bytes");
        return;
    }
    // An empty area is no error, and returns before the pixels pointer or the scratch buffer is
    // touched.
    if (width == 0 || height == 0) {
        return;
    }
    int bytes = width * height * 4;
    if (!reserve((void**)&readScratch, &readScratchCapacity, bytes, 1)) {
        return;
    }
    // The read is in RGBA whatever the caller wants, a combination WebGL guarantees; for GL_RGB
    // the alpha is dropped while copying.
    emscripten_glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readScratch);
    size_t rowBytes = (size_t)width * channels;
    // Each row starts at a multiple of the pack alignment. Five RGB pixels take 15 bytes, and with
    // an alignment of 4 the next row starts at (15 + 3) / 4 * 4 = 16. The padding bytes are not
    // written.
    size_t stride = (rowBytes + gl.packAlignment - 1) / gl.packAlignment * gl.packAlignment;
    for (int row = 0; row < height; row++) {
        unsigned char* out = (unsigned char*)pixels + stride * row;
        const unsigned char* in = readScratch + (size_t)row * width * 4;
        for (int i = 0; i < width; i++) {
            // Copying the first 3 or 4 bytes of each RGBA pixel suits both formats, as red, green
            // and blue come first in either.
            memcpy(out + (size_t)i * channels, in + (size_t)i * 4, (size_t)channels);
        }
    }
}

} // extern "C"
