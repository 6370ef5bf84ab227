// The OpenGL 1.1 subset that zyr's browser platform offers over WebGL 1, for programs written
// against the fixed-function pipeline. It covers, and only covers:
//   - glBegin/glEnd with GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS and
//     GL_QUAD_STRIP (other modes draw nothing), glVertex3d/3f and glNormal3d/3f (a current normal);
//     primitives are recorded as triangles; under GL_FLAT every vertex of a face takes the normal
//     of the face's last vertex, decided when the face is recorded;
//   - display lists: glGenLists, glNewList (GL_COMPILE), glEndList, glCallList; a list keeps its
//     triangles in one buffer and replays its glMaterialfv changes between them; glShadeModel and
//     glMaterialfv also act at once while a list is compiled, and nothing else is recorded;
//   - the matrix stacks (GL_MODELVIEW 32 deep, GL_PROJECTION 4 deep): glMatrixMode,
//     glLoadIdentity, glFrustum, glRotatef, glTranslatef, glPushMatrix, glPopMatrix;
//   - lighting per vertex in its own shader: light 0 only, directional (w = 0, the position taken
//     through the model-view matrix when it is set) with its ambient and diffuse colours, the
//     material's ambient, diffuse and emission for the front faces, the global ambient 0.2;
//     no specular term, no attenuation, no spot lights, no two-sided lighting; unlit faces are white;
//   - glEnable/glDisable of GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE (other capabilities, among them
//     GL_DEPTH_TEST and GL_CULL_FACE, go to WebGL);
//   - glViewport, glClear, glGetIntegerv, glGetString (GL_VERSION names the subset) as WebGL has
//     them; glReadPixels of GL_RGB or GL_RGBA bytes, honouring GL_PACK_ALIGNMENT; glPixelStorei;
//     glReadBuffer, which does nothing (WebGL reads the buffer being drawn).
// Everything is in fixed-size static pools: a list that does not fit is cut short, once said on stderr.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <GL/gl.h>

#include "gl11/gl11.h"
#include "gl11/gl11_gles.h"

namespace {

const GLenum kArrayBuffer = 0x8892;    // GL_ARRAY_BUFFER
const GLenum kStaticDraw = 0x88E4;     // GL_STATIC_DRAW
const GLenum kStreamDraw = 0x88E0;     // GL_STREAM_DRAW
const GLenum kVertexShader = 0x8B31;   // GL_VERTEX_SHADER
const GLenum kFragmentShader = 0x8B30; // GL_FRAGMENT_SHADER
const GLenum kLinkStatus = 0x8B82;     // GL_LINK_STATUS
const int kModelViewDepth = 32;
const int kProjectionDepth = 4;
const int kMaxLists = 64;
const int kMaxSegments = 256;        // material changes over all lists, plus one start per list
const int kMaxVertices = 1 << 16;    // triangle corners of the list being compiled
const int kReadRowBytes = 16384 * 4; // one row of glReadPixels, as WebGL gives it

struct Vertex {
    float position[3];
    float normal[3];
};

struct Material {
    float ambient[4];
    float diffuse[4];
    float emission[4];
};

// Drawn with one material: first and count are corners in the list's buffer.
struct Segment {
    Material material;
    int first;
    int count;
};

struct List {
    GLuint buffer;
    int firstSegment;
    int segmentCount;
    int defined;
};

struct Matrix {
    double m[16]; // column-major, as OpenGL keeps it
};

// The primitive between glBegin and glEnd: the corners it still needs to make its next face.
struct Primitive {
    GLenum mode;
    int active;
    int seen; // vertices since glBegin
    Vertex held[3];
};

struct GlState {
    int ready;
    GLuint program;
    GLint uModelView, uProjection, uNormalMatrix, uLighting, uNormalize, uLightDirection, uSceneColour, uDiffuse;
    GLuint streamBuffer;
    GLenum matrixMode;
    Matrix modelView[kModelViewDepth];
    Matrix projection[kProjectionDepth];
    int modelViewTop;
    int projectionTop;
    int lighting, light0, normalize, flat;
    float lightDirection[3]; // towards the light, in eye coordinates
    float lightAmbient[4];
    float lightDiffuse[4];
    Material material;
    double normal[3];
    int packAlignment;
    Primitive primitive;
    // The list being compiled (0 for none) and what it has recorded so far.
    GLuint compiling;
    int compileFirstSegment;
    int vertexCount;
    int overflowReported;
    List lists[kMaxLists];
    int listCount;
    Segment segments[kMaxSegments];
    int segmentCount;
    Vertex vertices[kMaxVertices];
    unsigned char readRow[kReadRowBytes];
    char version[256];
};

GlState gl = {};

const char* const kVertexSource =
    "attribute vec3 aPosition;\n"
    "attribute vec3 aNormal;\n"
    "uniform mat4 uModelView;\n"
    "uniform mat4 uProjection;\n"
    "uniform mat3 uNormalMatrix;\n"
    "uniform bool uLighting;\n"
    "uniform bool uNormalize;\n"
    "uniform vec3 uLightDirection;\n"
    "uniform vec4 uSceneColour;\n"
    "uniform vec4 uDiffuse;\n"
    "varying vec4 vColour;\n"
    "void main() {\n"
    "  gl_Position = uProjection * (uModelView * vec4(aPosition, 1.0));\n"
    "  if (uLighting) {\n"
    "    vec3 n = uNormalMatrix * aNormal;\n"
    "    if (uNormalize) n = normalize(n);\n"
    "    float facing = max(dot(n, uLightDirection), 0.0);\n"
    "    vColour = clamp(vec4(uSceneColour.rgb + facing * uDiffuse.rgb, uDiffuse.a), 0.0, 1.0);\n"
    "  } else {\n"
    "    vColour = vec4(1.0);\n"
    "  }\n"
    "}\n";

const char* const kFragmentSource = "precision mediump float;\n"
                                    "varying vec4 vColour;\n"
                                    "void main() { gl_FragColor = vColour; }\n";

void setIdentity(Matrix* matrix) {
    memset(matrix, 0, sizeof *matrix);
    matrix->m[0] = matrix->m[5] = matrix->m[10] = matrix->m[15] = 1.0;
}

Matrix* current() {
    return gl.matrixMode == GL_PROJECTION ? &gl.projection[gl.projectionTop] : &gl.modelView[gl.modelViewTop];
}

// current = current x by
void multiply(const Matrix& by) {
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

void toFloats(const Matrix& matrix, float out[16]) {
    for (int i = 0; i < 16; i++) {
        out[i] = (float)matrix.m[i];
    }
}

// The inverse transpose of the model-view's upper 3 x 3, which takes normals to eye coordinates.
void normalMatrix(const Matrix& matrix, float out[9]) {
    const double* m = matrix.m;
    double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    double cofactors[9] = {e * i - f * h,    -(d * i - f * g), d * h - e * g,    -(b * i - c * h), a * i - c * g,
                           -(a * h - b * g), b * f - c * e,    -(a * f - c * d), a * e - b * d};
    double determinant = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    double scale = determinant != 0.0 ? 1.0 / determinant : 0.0;
    // cofactors[row * 3 + column] of the matrix; the inverse transpose is cofactor / determinant,
    // stored here column by column.
    for (int row = 0; row < 3; row++) {
        for (int column = 0; column < 3; column++) {
            out[column * 3 + row] = (float)(cofactors[row * 3 + column] * scale);
        }
    }
}

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

// The shader, its uniforms and the defaults of a fresh context, made once the context exists.
void ensureReady() {
    if (gl.ready) {
        return;
    }
    gl.ready = 1;
    gl.program = emscripten_glCreateProgram();
    emscripten_glAttachShader(gl.program, compileShader(kVertexShader, kVertexSource));
    emscripten_glAttachShader(gl.program, compileShader(kFragmentShader, kFragmentSource));
    emscripten_glBindAttribLocation(gl.program, 0, "aPosition");
    emscripten_glBindAttribLocation(gl.program, 1, "aNormal");
    emscripten_glLinkProgram(gl.program);
    GLint linked = 0;
    emscripten_glGetProgramiv(gl.program, kLinkStatus, &linked);
    if (!linked) {
        fprintf(stderr, "zyr: the fixed-function shader did not link\n");
    }
    emscripten_glUseProgram(gl.program);
    gl.uModelView = emscripten_glGetUniformLocation(gl.program, "uModelView");
    gl.uProjection = emscripten_glGetUniformLocation(gl.program, "uProjection");
    gl.uNormalMatrix = emscripten_glGetUniformLocation(gl.program, "uNormalMatrix");
    gl.uLighting = emscripten_glGetUniformLocation(gl.program, "uLighting");
    gl.uNormalize = emscripten_glGetUniformLocation(gl.program, "uNormalize");
    gl.uLightDirection = emscripten_glGetUniformLocation(gl.program, "uLightDirection");
    gl.uSceneColour = emscripten_glGetUniformLocation(gl.program, "uSceneColour");
    gl.uDiffuse = emscripten_glGetUniformLocation(gl.program, "uDiffuse");
    emscripten_glGenBuffers(1, &gl.streamBuffer);
    emscripten_glEnableVertexAttribArray(0);
    emscripten_glEnableVertexAttribArray(1);
    gl.matrixMode = GL_MODELVIEW;
    setIdentity(&gl.modelView[0]);
    setIdentity(&gl.projection[0]);
    gl.lightDirection[2] = 1.0f; // the default position (0, 0, 1, 0)
    const float lightAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float lightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    memcpy(gl.lightAmbient, lightAmbient, sizeof lightAmbient);
    memcpy(gl.lightDiffuse, lightDiffuse, sizeof lightDiffuse);
    const Material material = {{0.2f, 0.2f, 0.2f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    gl.material = material;
    gl.normal[2] = 1.0;
    gl.packAlignment = 4;
}

// Sets the shader's uniforms for drawing with a material under the current state.
void applyState(const Material& material) {
    float matrix[16];
    toFloats(gl.modelView[gl.modelViewTop], matrix);
    emscripten_glUniformMatrix4fv(gl.uModelView, 1, GL_FALSE, matrix);
    toFloats(gl.projection[gl.projectionTop], matrix);
    emscripten_glUniformMatrix4fv(gl.uProjection, 1, GL_FALSE, matrix);
    float normals[9];
    normalMatrix(gl.modelView[gl.modelViewTop], normals);
    emscripten_glUniformMatrix3fv(gl.uNormalMatrix, 1, GL_FALSE, normals);
    emscripten_glUniform1i(gl.uLighting, gl.lighting);
    emscripten_glUniform1i(gl.uNormalize, gl.normalize);
    emscripten_glUniform3fv(gl.uLightDirection, 1, gl.lightDirection);
    const float globalAmbient = 0.2f;
    float scene[4];
    float diffuse[4];
    for (int c = 0; c < 4; c++) {
        float lit = gl.light0 ? 1.0f : 0.0f;
        scene[c] = material.emission[c] + material.ambient[c] * (globalAmbient + lit * gl.lightAmbient[c]);
        diffuse[c] = lit * gl.lightDiffuse[c] * material.diffuse[c];
    }
    diffuse[3] = material.diffuse[3];
    emscripten_glUniform4fv(gl.uSceneColour, 1, scene);
    emscripten_glUniform4fv(gl.uDiffuse, 1, diffuse);
}

void drawCorners(GLuint buffer, int first, int count) {
    emscripten_glBindBuffer(kArrayBuffer, buffer);
    emscripten_glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (const void*)0);
    emscripten_glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (const void*)(sizeof(float) * 3));
    emscripten_glDrawArrays(GL_TRIANGLES, first, count);
}

void reportOverflow(const char* what) {
    if (!gl.overflowReported) {
        fprintf(stderr, "zyr: the OpenGL subset ran out of room for %s; some of the drawing is left out\n", what);
        gl.overflowReported = 1;
    }
}

// Starts a new material segment of the list being compiled at its current corner.
void startSegment() {
    if (gl.segmentCount == kMaxSegments) {
        reportOverflow("display-list materials");
        return;
    }
    Segment& segment = gl.segments[gl.segmentCount++];
    segment.material = gl.material;
    segment.first = gl.vertexCount;
    segment.count = 0;
}

void emitCorner(const Vertex& corner, const float flatNormal[3]) {
    if (gl.vertexCount == kMaxVertices) {
        reportOverflow("vertices");
        return;
    }
    Vertex& stored = gl.vertices[gl.vertexCount++];
    stored = corner;
    if (gl.flat) {
        memcpy(stored.normal, flatNormal, sizeof stored.normal);
    }
    if (gl.compiling != 0 && gl.segmentCount > gl.compileFirstSegment) {
        gl.segments[gl.segmentCount - 1].count++;
    }
}

// One face; under GL_FLAT its corners take the normal of provoking, the face's last vertex.
void emitTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& provoking) {
    emitCorner(a, provoking.normal);
    emitCorner(b, provoking.normal);
    emitCorner(c, provoking.normal);
}

void addVertex(const Vertex& vertex) {
    Primitive& p = gl.primitive;
    int n = p.seen++;
    switch (p.mode) {
    case GL_TRIANGLES:
        if (n % 3 == 2) {
            emitTriangle(p.held[0], p.held[1], vertex, vertex);
        } else {
            p.held[n % 3] = vertex;
        }
        break;
    case GL_TRIANGLE_STRIP:
        if (n >= 2) {
            if (n % 2 == 0) {
                emitTriangle(p.held[0], p.held[1], vertex, vertex);
            } else {
                emitTriangle(p.held[1], p.held[0], vertex, vertex);
            }
            p.held[0] = p.held[1];
            p.held[1] = vertex;
        } else {
            p.held[n] = vertex;
        }
        break;
    case GL_TRIANGLE_FAN:
        if (n >= 2) {
            emitTriangle(p.held[0], p.held[1], vertex, vertex);
            p.held[1] = vertex;
        } else {
            p.held[n] = vertex;
        }
        break;
    case GL_QUADS:
        if (n % 4 == 3) {
            emitTriangle(p.held[0], p.held[1], p.held[2], vertex);
            emitTriangle(p.held[0], p.held[2], vertex, vertex);
        } else {
            p.held[n % 4] = vertex;
        }
        break;
    case GL_QUAD_STRIP:
        // Corners 0 and 1 are the last pair; a new pair (2, then 3) closes the quad 0, 1, 3, 2.
        if (n >= 3 && n % 2 == 1) {
            emitTriangle(p.held[0], p.held[1], vertex, vertex);
            emitTriangle(p.held[0], vertex, p.held[2], vertex);
            p.held[0] = p.held[2];
            p.held[1] = vertex;
        } else if (n < 2) {
            p.held[n] = vertex;
        } else {
            p.held[2] = vertex;
        }
        break;
    default:
        break;
    }
}

} // namespace

void zyrGl11Forget(void) { gl = {}; }

void zyrWebGlContextReady(void) {
    gl = {};
    ensureReady();
}

extern "C" {

void glEnable(GLenum cap) {
    switch (cap) {
    case GL_LIGHTING:
        gl.lighting = 1;
        break;
    case GL_LIGHT0:
        gl.light0 = 1;
        break;
    case GL_NORMALIZE:
        gl.normalize = 1;
        break;
    default:
        emscripten_glEnable(cap);
    }
}

void glDisable(GLenum cap) {
    switch (cap) {
    case GL_LIGHTING:
        gl.lighting = 0;
        break;
    case GL_LIGHT0:
        gl.light0 = 0;
        break;
    case GL_NORMALIZE:
        gl.normalize = 0;
        break;
    default:
        emscripten_glDisable(cap);
    }
}

void glShadeModel(GLenum mode) { gl.flat = mode == GL_FLAT; }

void glMatrixMode(GLenum mode) {
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) {
        gl.matrixMode = mode;
    }
}

void glLoadIdentity(void) { setIdentity(current()); }

void glPushMatrix(void) {
    if (gl.matrixMode == GL_PROJECTION) {
        if (gl.projectionTop + 1 < kProjectionDepth) {
            gl.projection[gl.projectionTop + 1] = gl.projection[gl.projectionTop];
            gl.projectionTop++;
        }
    } else if (gl.modelViewTop + 1 < kModelViewDepth) {
        gl.modelView[gl.modelViewTop + 1] = gl.modelView[gl.modelViewTop];
        gl.modelViewTop++;
    }
}

void glPopMatrix(void) {
    int* top = gl.matrixMode == GL_PROJECTION ? &gl.projectionTop : &gl.modelViewTop;
    if (*top > 0) {
        (*top)--;
    }
}

void glFrustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    Matrix frustum = {};
    frustum.m[0] = 2.0 * zNear / (right - left);
    frustum.m[5] = 2.0 * zNear / (top - bottom);
    frustum.m[8] = (right + left) / (right - left);
    frustum.m[9] = (top + bottom) / (top - bottom);
    frustum.m[10] = -(zFar + zNear) / (zFar - zNear);
    frustum.m[11] = -1.0;
    frustum.m[14] = -2.0 * zFar * zNear / (zFar - zNear);
    multiply(frustum);
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
    Matrix translation;
    setIdentity(&translation);
    translation.m[12] = x;
    translation.m[13] = y;
    translation.m[14] = z;
    multiply(translation);
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
    double length = sqrt((double)x * x + (double)y * y + (double)z * z);
    if (length == 0.0) {
        return;
    }
    double ux = x / length, uy = y / length, uz = z / length;
    double radians = angle * M_PI / 180.0;
    double c = cos(radians), s = sin(radians), t = 1.0 - c;
    Matrix rotation;
    setIdentity(&rotation);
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

void glLightfv(GLenum light, GLenum name, const GLfloat* values) {
    if (light != GL_LIGHT0) {
        return;
    }
    switch (name) {
    case GL_POSITION: {
        // Kept in eye coordinates, as the model-view matrix stands now; only the direction counts.
        const double* m = gl.modelView[gl.modelViewTop].m;
        double eye[3];
        for (int row = 0; row < 3; row++) {
            eye[row] = m[row] * values[0] + m[4 + row] * values[1] + m[8 + row] * values[2];
        }
        double length = sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
        for (int row = 0; row < 3; row++) {
            gl.lightDirection[row] = length > 0.0 ? (float)(eye[row] / length) : 0.0f;
        }
        break;
    }
    case GL_AMBIENT:
        memcpy(gl.lightAmbient, values, sizeof gl.lightAmbient);
        break;
    case GL_DIFFUSE:
        memcpy(gl.lightDiffuse, values, sizeof gl.lightDiffuse);
        break;
    default:
        break;
    }
}

void glMaterialfv(GLenum face, GLenum name, const GLfloat* values) {
    if (face != GL_FRONT && face != GL_FRONT_AND_BACK) {
        return; // back faces are not lit here
    }
    switch (name) {
    case GL_AMBIENT:
        memcpy(gl.material.ambient, values, sizeof gl.material.ambient);
        break;
    case GL_DIFFUSE:
        memcpy(gl.material.diffuse, values, sizeof gl.material.diffuse);
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        memcpy(gl.material.ambient, values, sizeof gl.material.ambient);
        memcpy(gl.material.diffuse, values, sizeof gl.material.diffuse);
        break;
    case GL_EMISSION:
        memcpy(gl.material.emission, values, sizeof gl.material.emission);
        break;
    default:
        return;
    }
    if (gl.compiling != 0) {
        // An empty segment is taken over by the new material.
        if (gl.segmentCount > gl.compileFirstSegment && gl.segments[gl.segmentCount - 1].count == 0) {
            gl.segments[gl.segmentCount - 1].material = gl.material;
        } else {
            startSegment();
        }
    }
}

void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
    gl.normal[0] = x;
    gl.normal[1] = y;
    gl.normal[2] = z;
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { glNormal3d(x, y, z); }

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    if (!gl.primitive.active) {
        return;
    }
    Vertex vertex = {{(float)x, (float)y, (float)z}, {(float)gl.normal[0], (float)gl.normal[1], (float)gl.normal[2]}};
    addVertex(vertex);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { glVertex3d(x, y, z); }

void glBegin(GLenum mode) {
    gl.primitive = {};
    gl.primitive.mode = mode;
    gl.primitive.active = 1;
    if (gl.compiling == 0) {
        gl.vertexCount = 0; // immediate mode: this primitive alone, drawn at glEnd
    }
}

void glEnd(void) {
    if (!gl.primitive.active) {
        return;
    }
    gl.primitive.active = 0;
    if (gl.compiling == 0 && gl.vertexCount > 0) {
        emscripten_glBindBuffer(kArrayBuffer, gl.streamBuffer);
        emscripten_glBufferData(kArrayBuffer, (long)(gl.vertexCount * sizeof(Vertex)), gl.vertices, kStreamDraw);
        applyState(gl.material);
        drawCorners(gl.streamBuffer, 0, gl.vertexCount);
        gl.vertexCount = 0;
    }
}

GLuint glGenLists(GLsizei range) {
    if (range != 1 || gl.listCount == kMaxLists) {
        return 0;
    }
    List& list = gl.lists[gl.listCount++];
    list = {};
    emscripten_glGenBuffers(1, &list.buffer);
    return (GLuint)gl.listCount;
}

void glNewList(GLuint name, GLenum mode) {
    if (name == 0 || name > (GLuint)gl.listCount || mode != GL_COMPILE || gl.compiling != 0) {
        return;
    }
    gl.compiling = name;
    gl.vertexCount = 0;
    gl.compileFirstSegment = gl.segmentCount;
    startSegment();
}

void glEndList(void) {
    if (gl.compiling == 0) {
        return;
    }
    List& list = gl.lists[gl.compiling - 1];
    list.firstSegment = gl.compileFirstSegment;
    list.segmentCount = gl.segmentCount - gl.compileFirstSegment;
    list.defined = 1;
    emscripten_glBindBuffer(kArrayBuffer, list.buffer);
    emscripten_glBufferData(kArrayBuffer, (long)(gl.vertexCount * sizeof(Vertex)), gl.vertices, kStaticDraw);
    gl.compiling = 0;
    gl.vertexCount = 0;
}

void glCallList(GLuint name) {
    if (name == 0 || name > (GLuint)gl.listCount || !gl.lists[name - 1].defined) {
        return;
    }
    const List& list = gl.lists[name - 1];
    for (int i = 0; i < list.segmentCount; i++) {
        const Segment& segment = gl.segments[list.firstSegment + i];
        gl.material = segment.material; // the list's material stays current after it, as in OpenGL
        if (segment.count > 0) {
            applyState(segment.material);
            drawCorners(list.buffer, segment.first, segment.count);
        }
    }
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) { emscripten_glViewport(x, y, width, height); }

void glClear(GLbitfield mask) { emscripten_glClear(mask); }

void glGetIntegerv(GLenum name, GLint* values) { emscripten_glGetIntegerv(name, values); }

const GLubyte* glGetString(GLenum name) {
    if (name != GL_VERSION) {
        return emscripten_glGetString(name);
    }
    const GLubyte* webgl = emscripten_glGetString(GL_VERSION);
    snprintf(gl.version, sizeof gl.version, "1.1 (zyr's subset over %s)",
             webgl != nullptr ? (const char*)webgl : "WebGL");
    return (const GLubyte*)gl.version;
}

void glPixelStorei(GLenum name, GLint value) {
    if (name == GL_PACK_ALIGNMENT) {
        if (value == 1 || value == 2 || value == 4 || value == 8) {
            gl.packAlignment = value;
        }
        return;
    }
    emscripten_glPixelStorei(name, value);
}

void glReadBuffer(GLenum) {}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels) {
    int channels = format == GL_RGB ? 3 : format == GL_RGBA ? 4 : 0;
    if (channels == 0 || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0 || width * 4 > kReadRowBytes) {
        return;
    }
    size_t rowBytes = (size_t)width * channels;
    size_t stride = (rowBytes + gl.packAlignment - 1) / gl.packAlignment * gl.packAlignment;
    emscripten_glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int row = 0; row < height; row++) {
        emscripten_glReadPixels(x, y + row, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, gl.readRow);
        unsigned char* out = (unsigned char*)pixels + stride * row;
        for (int i = 0; i < width; i++) {
            memcpy(out + (size_t)i * channels, gl.readRow + (size_t)i * 4, (size_t)channels);
        }
    }
}

} // extern "C"
