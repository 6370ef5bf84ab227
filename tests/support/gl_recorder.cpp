// The OpenGL call recorder: the gl functions the program calls, each recorded with its arguments.
#include "doubles.h"

#include <GL/gl.h>

#include <stdio.h>

#include <sstream>

namespace {

// Calls stay in the order they were made, and nextList is the lowest display list name not yet
// handed out.
struct RecorderState {
    std::vector<GlCall> calls;
    // Starts at 1 because OpenGL never uses 0 as a list name; glGenLists returns 0 only to report
    // an error.
    GLuint nextList = 1;
};

RecorderState recorder;

// Enums, list names and sizes are stored as doubles too. A double holds every 32-bit integer
// exactly, so glCallText can cast an enum argument back without loss.
void record(const char* name, std::vector<double> args) { recorder.calls.push_back({name, std::move(args)}); }

struct EnumName {
    GLenum value;
    const char* name;
};

// Each table serves one kind of argument, since a number has a meaning only in its place: 4 is
// GL_TRIANGLES for glBegin, but would be a plain list name for glCallList.
const EnumName primitiveNames[] = {
    {GL_POINTS, "GL_POINTS"},
    {GL_LINES, "GL_LINES"},
    {GL_LINE_LOOP, "GL_LINE_LOOP"},
    {GL_LINE_STRIP, "GL_LINE_STRIP"},
    {GL_TRIANGLES, "GL_TRIANGLES"},
    {GL_TRIANGLE_STRIP, "GL_TRIANGLE_STRIP"},
    {GL_TRIANGLE_FAN, "GL_TRIANGLE_FAN"},
    {GL_QUADS, "GL_QUADS"},
    {GL_QUAD_STRIP, "GL_QUAD_STRIP"},
    {GL_POLYGON, "GL_POLYGON"},
};
const EnumName capabilityNames[] = {
    {GL_CULL_FACE, "GL_CULL_FACE"},
    {GL_LIGHTING, "GL_LIGHTING"},
    {GL_LIGHT0, "GL_LIGHT0"},
    {GL_LIGHT1, "GL_LIGHT1"},
    {GL_DEPTH_TEST, "GL_DEPTH_TEST"},
    {GL_NORMALIZE, "GL_NORMALIZE"},
    {GL_COLOR_MATERIAL, "GL_COLOR_MATERIAL"},
    {GL_BLEND, "GL_BLEND"},
    {GL_TEXTURE_2D, "GL_TEXTURE_2D"},
};
const EnumName lightNames[] = {{GL_LIGHT0, "GL_LIGHT0"}, {GL_LIGHT1, "GL_LIGHT1"}, {GL_LIGHT2, "GL_LIGHT2"}};
const EnumName lightParameterNames[] = {
    {GL_POSITION, "GL_POSITION"},
    {GL_AMBIENT, "GL_AMBIENT"},
    {GL_DIFFUSE, "GL_DIFFUSE"},
    {GL_SPECULAR, "GL_SPECULAR"},
    {GL_SPOT_DIRECTION, "GL_SPOT_DIRECTION"},
};
const EnumName faceNames[] = {{GL_FRONT, "GL_FRONT"}, {GL_BACK, "GL_BACK"}, {GL_FRONT_AND_BACK, "GL_FRONT_AND_BACK"}};
const EnumName materialNames[] = {
    {GL_AMBIENT_AND_DIFFUSE, "GL_AMBIENT_AND_DIFFUSE"},
    {GL_AMBIENT, "GL_AMBIENT"},
    {GL_DIFFUSE, "GL_DIFFUSE"},
    {GL_SPECULAR, "GL_SPECULAR"},
    {GL_EMISSION, "GL_EMISSION"},
    {GL_SHININESS, "GL_SHININESS"},
};
const EnumName listModeNames[] = {{GL_COMPILE, "GL_COMPILE"}, {GL_COMPILE_AND_EXECUTE, "GL_COMPILE_AND_EXECUTE"}};
const EnumName matrixModeNames[] = {
    {GL_MODELVIEW, "GL_MODELVIEW"}, {GL_PROJECTION, "GL_PROJECTION"}, {GL_TEXTURE, "GL_TEXTURE"}};
const EnumName shadeModelNames[] = {{GL_FLAT, "GL_FLAT"}, {GL_SMOOTH, "GL_SMOOTH"}};
const EnumName clearBitNames[] = {{GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
                                  {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
                                  {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"},
                                  {GL_ACCUM_BUFFER_BIT, "GL_ACCUM_BUFFER_BIT"}};

// Which argument of which function is an enum, and its names; bits are joined with " | ".
struct EnumArgument {
    // Compared as text with GlCall::name, so it must be spelled exactly as the string the
    // recording function passes to record.
    const char* function;
    // Position in GlCall::args, counted from 0 after vectors are expanded.
    size_t index;
    const EnumName* names;
    size_t count;
    bool bits;
};

// Fills the two fields names and count at once. The size is worked out from the array's type, so
// the argument must be an array and not a pointer to one.
#define NAMES(table) table, sizeof(table) / sizeof(table[0])
// An argument without a row here is printed as a plain number. A function with two enums has two
// rows, as glLightfv has for the light (0) and the parameter (1).
const EnumArgument enumArguments[] = {
    {"glBegin", 0, NAMES(primitiveNames), false},       {"glEnable", 0, NAMES(capabilityNames), false},
    {"glLightfv", 0, NAMES(lightNames), false},         {"glLightfv", 1, NAMES(lightParameterNames), false},
    {"glMaterialfv", 0, NAMES(faceNames), false},       {"glMaterialfv", 1, NAMES(materialNames), false},
    {"glNewList", 1, NAMES(listModeNames), false},      {"glMatrixMode", 0, NAMES(matrixModeNames), false},
    {"glShadeModel", 0, NAMES(shadeModelNames), false}, {"glClear", 0, NAMES(clearBitNames), true},
};
#undef NAMES

// At least four digits, padded with zeros: 5 gives 0x0005. The longest result, eight digits for a
// 32-bit value, takes 11 bytes with its prefix and end, so 16 are enough.
std::string hexText(GLenum value) {
    char hex[16];
    snprintf(hex, sizeof hex, "0x%04X", (unsigned)value);
    return hex;
}

// An enum's name; a value without one in hexadecimal, so that it still stands out as an enum.
std::string enumText(const EnumArgument& argument, GLenum value) {
    if (!argument.bits) {
        for (size_t i = 0; i < argument.count; i++) {
            if (value == argument.names[i].value) {
                return argument.names[i].name;
            }
        }
        return hexText(value);
    }
    std::string text;
    // Holds the bits no name has accounted for yet. The mask 0x4100 loses 0x4000 to
    // GL_COLOR_BUFFER_BIT and 0x0100 to GL_DEPTH_BUFFER_BIT, which leaves 0 and the text
    // "GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT", in table order.
    GLenum rest = value;
    for (size_t i = 0; i < argument.count; i++) {
        if ((rest & argument.names[i].value) != 0) {
            text += (text.empty() ? "" : " | ") + std::string(argument.names[i].name);
            rest &= ~argument.names[i].value;
        }
    }
    // Unnamed bits are added at the end, so 0x4001 gives "GL_COLOR_BUFFER_BIT | 0x0001". An empty
    // mask gives "0x0000" rather than no text at all.
    if (rest != 0 || text.empty()) {
        text += (text.empty() ? "" : " | ") + hexText(rest);
    }
    return text;
}

// A null result tells glCallText to print the argument as a number.
const EnumArgument* enumArgument(const std::string& function, size_t index) {
    for (const EnumArgument& argument : enumArguments) {
        if (function == argument.function && index == argument.index) {
            return &argument;
        }
    }
    return nullptr;
}

} // namespace

// The live record, not a copy: later gl calls append to it and may move its elements, so a
// reference to one GlCall must not be kept across them.
std::vector<GlCall>& glCalls() { return recorder.calls; }

void glRecorderReset() {
    recorder.calls.clear();
    recorder.nextList = 1;
}

// The result holds copies, which stay valid after more calls or glRecorderReset. It is empty when
// nothing matches.
std::vector<GlCall> glCallsNamed(const std::string& name) {
    std::vector<GlCall> found;
    for (const GlCall& call : recorder.calls) {
        if (call.name == name) {
            found.push_back(call);
        }
    }
    return found;
}

std::string glCallText(const GlCall& call) {
    std::ostringstream text;
    // 17 significant digits tell any two different doubles apart, so unequal arguments never print
    // alike. Whole numbers stay short (2 prints as "2"), while the float 0.1f shows its exact
    // rounding, 0.10000000149011612.
    text.precision(17);
    text << call.name << "(";
    for (size_t i = 0; i < call.args.size(); i++) {
        text << (i ? ", " : "");
        const EnumArgument* argument = enumArgument(call.name, i);
        if (argument != nullptr) {
            text << enumText(*argument, (GLenum)call.args[i]);
        } else {
            text << call.args[i];
        }
    }
    text << ")";
    return text.str();
}

extern "C" {

// The cast is required here and below: inside braces, C++ rejects an implicit conversion from an
// integer variable to double. Floats widen to double without one.
void GLAPIENTRY glShadeModel(GLenum mode) { record("glShadeModel", {(double)mode}); }
void GLAPIENTRY glNormal3d(GLdouble x, GLdouble y, GLdouble z) { record("glNormal3d", {x, y, z}); }
void GLAPIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z) { record("glVertex3d", {x, y, z}); }
void GLAPIENTRY glBegin(GLenum mode) { record("glBegin", {(double)mode}); }
void GLAPIENTRY glEnd(void) { record("glEnd", {}); }
void GLAPIENTRY glEnable(GLenum cap) { record("glEnable", {(double)cap}); }
// v must point to at least four floats, which become arguments 2 to 5 after the two enums.
void GLAPIENTRY glLightfv(GLenum light, GLenum name, const GLfloat* v) {
    record("glLightfv", {(double)light, (double)name, v[0], v[1], v[2], v[3]});
}
void GLAPIENTRY glMaterialfv(GLenum face, GLenum name, const GLfloat* v) {
    record("glMaterialfv", {(double)face, (double)name, v[0], v[1], v[2], v[3]});
}
// Reserves range consecutive names and returns the first: after a reset, glGenLists(3) returns 1
// and the next call returns 4. The record holds the range asked for, not the name returned.
GLuint GLAPIENTRY glGenLists(GLsizei range) {
    GLuint first = recorder.nextList;
    recorder.nextList += (GLuint)range;
    record("glGenLists", {(double)range});
    return first;
}
// Lists are not compiled. Calls made between glNewList and glEndList are recorded like any others,
// and glCallList records only itself without repeating the list's contents.
void GLAPIENTRY glNewList(GLuint list, GLenum mode) { record("glNewList", {(double)list, (double)mode}); }
void GLAPIENTRY glEndList(void) { record("glEndList", {}); }
void GLAPIENTRY glCallList(GLuint list) { record("glCallList", {(double)list}); }
void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    record("glViewport", {(double)x, (double)y, (double)width, (double)height});
}
void GLAPIENTRY glMatrixMode(GLenum mode) { record("glMatrixMode", {(double)mode}); }
void GLAPIENTRY glLoadIdentity(void) { record("glLoadIdentity", {}); }
void GLAPIENTRY glFrustum(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    record("glFrustum", {l, r, b, t, n, f});
}
void GLAPIENTRY glTranslatef(GLfloat x, GLfloat y, GLfloat z) { record("glTranslatef", {x, y, z}); }
void GLAPIENTRY glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) { record("glRotatef", {angle, x, y, z}); }
void GLAPIENTRY glClear(GLbitfield mask) { record("glClear", {(double)mask}); }
void GLAPIENTRY glPushMatrix(void) { record("glPushMatrix", {}); }
void GLAPIENTRY glPopMatrix(void) { record("glPopMatrix", {}); }

} // extern "C"
