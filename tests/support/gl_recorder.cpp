#include "gl_recorder.h"

#include <GL/gl.h>

#include <sstream>

namespace {

struct RecorderState {
    std::vector<GlCall> calls;
    GLuint nextList = 1;
};

RecorderState& recorder() {
    static RecorderState state;
    return state;
}

void record(const char* name, std::vector<double> args) { recorder().calls.push_back({name, std::move(args)}); }

} // namespace

std::vector<GlCall>& glCalls() { return recorder().calls; }

void glRecorderReset() {
    recorder().calls.clear();
    recorder().nextList = 1;
}

std::vector<GlCall> glCallsNamed(const std::string& name) {
    std::vector<GlCall> found;
    for (const GlCall& call : recorder().calls) {
        if (call.name == name) {
            found.push_back(call);
        }
    }
    return found;
}

std::string glCallText(const GlCall& call) {
    std::ostringstream text;
    text.precision(17);
    text << call.name << "(";
    for (size_t i = 0; i < call.args.size(); i++) {
        text << (i ? ", " : "") << call.args[i];
    }
    text << ")";
    return text.str();
}

extern "C" {

void GLAPIENTRY glShadeModel(GLenum mode) { record("glShadeModel", {(double)mode}); }
void GLAPIENTRY glNormal3d(GLdouble x, GLdouble y, GLdouble z) { record("glNormal3d", {x, y, z}); }
void GLAPIENTRY glVertex3d(GLdouble x, GLdouble y, GLdouble z) { record("glVertex3d", {x, y, z}); }
void GLAPIENTRY glBegin(GLenum mode) { record("glBegin", {(double)mode}); }
void GLAPIENTRY glEnd(void) { record("glEnd", {}); }
void GLAPIENTRY glEnable(GLenum cap) { record("glEnable", {(double)cap}); }
void GLAPIENTRY glLightfv(GLenum light, GLenum name, const GLfloat* v) {
    record("glLightfv", {(double)light, (double)name, v[0], v[1], v[2], v[3]});
}
void GLAPIENTRY glMaterialfv(GLenum face, GLenum name, const GLfloat* v) {
    record("glMaterialfv", {(double)face, (double)name, v[0], v[1], v[2], v[3]});
}
GLuint GLAPIENTRY glGenLists(GLsizei range) {
    GLuint first = recorder().nextList;
    recorder().nextList += (GLuint)range;
    record("glGenLists", {(double)range});
    return first;
}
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
