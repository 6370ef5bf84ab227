// The OpenGL 1.1 calls that zyr's subset does not have: each links, sets GL_INVALID_OPERATION and
// says once on stderr that it is not in the subset, so that a program never stops without a word
// or draws nothing silently. docs/zyr.3 lists them: the first group may come in a later round,
// the second (colour index, raster positions and pixel drawing, selection and feedback,
// evaluators, the accumulation buffer, one-dimensional textures) is left out.
#include "gl11/gl11_state.h"

// The parameters keep OpenGL's names, for reading against its header; none is used.
#pragma GCC diagnostic ignored "-Wunused-parameter"

using gl11::notInSubset;

extern "C" {

// In a later round.
void glLogicOp(GLenum opcode) { notInSubset("glLogicOp"); }
// None of these stubs calls record, so inside glNewList the error comes while compiling, and
// running the list later does not repeat it.
void glLineStipple(GLint factor, GLushort pattern) { notInSubset("glLineStipple"); }
void glPolygonMode(GLenum face, GLenum mode) { notInSubset("glPolygonMode"); }
// The pattern is not read through its pointer, and nothing of it is kept.
void glPolygonStipple(const GLubyte* mask) { notInSubset("glPolygonStipple"); }
// Writes nothing to mask: the caller's buffer holds afterwards whatever it held before, so a
// program must not take it for the pattern.
void glGetPolygonStipple(GLubyte* mask) { notInSubset("glGetPolygonStipple"); }
// The pointer is dropped. State keeps client arrays for vertices, normals, colours and texture
// coordinates only, so edge flags have nowhere to go.
void glEdgeFlagPointer(GLsizei stride, const GLvoid* ptr) { notInSubset("glEdgeFlagPointer"); }

// Left out.
void glClearIndex(GLfloat c) { notInSubset("glClearIndex"); }
void glIndexMask(GLuint mask) { notInSubset("glIndexMask"); }
// A value must be returned although the mode does not change. In OpenGL 0 is also the result of
// leaving plain rendering, and as a count of hits or feedback values it reads as none.
GLint glRenderMode(GLenum mode) {
    notInSubset("glRenderMode");
    return 0;
}
void glClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) { notInSubset("glClearAccum"); }
// State has no accumulation buffer, so no op, not even GL_RETURN, touches the picture here.
void glAccum(GLenum op, GLfloat value) { notInSubset("glAccum"); }
// C linkage has no overloading, so each argument type needs a symbol of its own, and each passes
// its own name so that the message tells which form the program called.
void glIndexd(GLdouble c) { notInSubset("glIndexd"); }
void glIndexf(GLfloat c) { notInSubset("glIndexf"); }
void glIndexi(GLint c) { notInSubset("glIndexi"); }
void glIndexs(GLshort c) { notInSubset("glIndexs"); }
void glIndexub(GLubyte c) { notInSubset("glIndexub"); }
// The pointer forms do not read through c.
void glIndexdv(const GLdouble* c) { notInSubset("glIndexdv"); }
void glIndexfv(const GLfloat* c) { notInSubset("glIndexfv"); }
void glIndexiv(const GLint* c) { notInSubset("glIndexiv"); }
void glIndexsv(const GLshort* c) { notInSubset("glIndexsv"); }
void glIndexubv(const GLubyte* c) { notInSubset("glIndexubv"); }
// No raster position is kept anywhere in State, so these calls leave nothing behind that a later
// glBitmap or glDrawPixels could use.
void glRasterPos2d(GLdouble x, GLdouble y) { notInSubset("glRasterPos2d"); }
void glRasterPos2f(GLfloat x, GLfloat y) { notInSubset("glRasterPos2f"); }
void glRasterPos2i(GLint x, GLint y) { notInSubset("glRasterPos2i"); }
void glRasterPos2s(GLshort x, GLshort y) { notInSubset("glRasterPos2s"); }
void glRasterPos3d(GLdouble x, GLdouble y, GLdouble z) { notInSubset("glRasterPos3d"); }
void glRasterPos3f(GLfloat x, GLfloat y, GLfloat z) { notInSubset("glRasterPos3f"); }
void glRasterPos3i(GLint x, GLint y, GLint z) { notInSubset("glRasterPos3i"); }
void glRasterPos3s(GLshort x, GLshort y, GLshort z) { notInSubset("glRasterPos3s"); }
void glRasterPos4d(GLdouble x, GLdouble y, GLdouble z, GLdouble w) { notInSubset("glRasterPos4d"); }
void glRasterPos4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w) { notInSubset("glRasterPos4f"); }
void glRasterPos4i(GLint x, GLint y, GLint z, GLint w) { notInSubset("glRasterPos4i"); }
void glRasterPos4s(GLshort x, GLshort y, GLshort z, GLshort w) { notInSubset("glRasterPos4s"); }
// As with the forms above, only the name is passed on; the array v points to is not read.
void glRasterPos2dv(const GLdouble* v) { notInSubset("glRasterPos2dv"); }
void glRasterPos2fv(const GLfloat* v) { notInSubset("glRasterPos2fv"); }
void glRasterPos2iv(const GLint* v) { notInSubset("glRasterPos2iv"); }
void glRasterPos2sv(const GLshort* v) { notInSubset("glRasterPos2sv"); }
void glRasterPos3dv(const GLdouble* v) { notInSubset("glRasterPos3dv"); }
void glRasterPos3fv(const GLfloat* v) { notInSubset("glRasterPos3fv"); }
void glRasterPos3iv(const GLint* v) { notInSubset("glRasterPos3iv"); }
void glRasterPos3sv(const GLshort* v) { notInSubset("glRasterPos3sv"); }
void glRasterPos4dv(const GLdouble* v) { notInSubset("glRasterPos4dv"); }
void glRasterPos4fv(const GLfloat* v) { notInSubset("glRasterPos4fv"); }
void glRasterPos4iv(const GLint* v) { notInSubset("glRasterPos4iv"); }
void glRasterPos4sv(const GLshort* v) { notInSubset("glRasterPos4sv"); }
void glIndexPointer(GLenum type, GLsizei stride, const GLvoid* ptr) { notInSubset("glIndexPointer"); }
void glPixelZoom(GLfloat xfactor, GLfloat yfactor) { notInSubset("glPixelZoom"); }
// Scale, bias and the other transfer settings are not stored, so a program that sets them gets the
// error here and no change to its images.
void glPixelTransferf(GLenum pname, GLfloat param) { notInSubset("glPixelTransferf"); }
void glPixelTransferi(GLenum pname, GLint param) { notInSubset("glPixelTransferi"); }
void glPixelMapfv(GLenum map, GLsizei mapsize, const GLfloat* values) { notInSubset("glPixelMapfv"); }
void glPixelMapuiv(GLenum map, GLsizei mapsize, const GLuint* values) { notInSubset("glPixelMapuiv"); }
void glPixelMapusv(GLenum map, GLsizei mapsize, const GLushort* values) { notInSubset("glPixelMapusv"); }
// The three queries leave values unwritten; a program that reads its buffer afterwards sees its
// own earlier contents.
void glGetPixelMapfv(GLenum map, GLfloat* values) { notInSubset("glGetPixelMapfv"); }
void glGetPixelMapuiv(GLenum map, GLuint* values) { notInSubset("glGetPixelMapuiv"); }
void glGetPixelMapusv(GLenum map, GLushort* values) { notInSubset("glGetPixelMapusv"); }
// In OpenGL this also moves the raster position by xmove and ymove, even with an empty bitmap.
// Here neither happens, and a font built as one glBitmap per list compiles to lists without that
// op.
void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove, GLfloat ymove,
              const GLubyte* bitmap) {
    notInSubset("glBitmap");
}
void glDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
    notInSubset("glDrawPixels");
}
void glCopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) { notInSubset("glCopyPixels"); }
// The bound texture and its recorded levels stay as they were, and pixels is not read.
void glTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLint border, GLenum format,
                  GLenum type, const GLvoid* pixels) {
    notInSubset("glTexImage1D");
}
// Writes nothing to pixels. State holds the sizes and formats of texture levels but not their
// images, so there is no copy here to answer from.
void glGetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
    notInSubset("glGetTexImage");
}
void glTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width, GLenum format, GLenum type,
                     const GLvoid* pixels) {
    notInSubset("glTexSubImage1D");
}
void glCopyTexImage1D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                      GLint border) {
    notInSubset("glCopyTexImage1D");
}
void glCopyTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width) {
    notInSubset("glCopyTexSubImage1D");
}
// The control points are neither read nor copied, so no map exists for the glEvalCoord and
// glEvalMesh calls to work from.
void glMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order, const GLdouble* points) {
    notInSubset("glMap1d");
}
void glMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order, const GLfloat* points) {
    notInSubset("glMap1f");
}
void glMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder, GLdouble v1, GLdouble v2,
             GLint vstride, GLint vorder, const GLdouble* points) {
    notInSubset("glMap2d");
}
void glMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1, GLfloat v2, GLint vstride,
             GLint vorder, const GLfloat* points) {
    notInSubset("glMap2f");
}
// The three map queries leave v unwritten, whatever the query asks for.
void glGetMapdv(GLenum target, GLenum query, GLdouble* v) { notInSubset("glGetMapdv"); }
void glGetMapfv(GLenum target, GLenum query, GLfloat* v) { notInSubset("glGetMapfv"); }
void glGetMapiv(GLenum target, GLenum query, GLint* v) { notInSubset("glGetMapiv"); }
// No vertex comes of this: it does not go through vertexCall, so between glBegin and glEnd the
// primitive gains no corner from it.
void glEvalCoord1d(GLdouble u) { notInSubset("glEvalCoord1d"); }
void glEvalCoord1f(GLfloat u) { notInSubset("glEvalCoord1f"); }
void glEvalCoord1dv(const GLdouble* u) { notInSubset("glEvalCoord1dv"); }
void glEvalCoord1fv(const GLfloat* u) { notInSubset("glEvalCoord1fv"); }
void glEvalCoord2d(GLdouble u, GLdouble v) { notInSubset("glEvalCoord2d"); }
void glEvalCoord2f(GLfloat u, GLfloat v) { notInSubset("glEvalCoord2f"); }
void glEvalCoord2dv(const GLdouble* u) { notInSubset("glEvalCoord2dv"); }
void glEvalCoord2fv(const GLfloat* u) { notInSubset("glEvalCoord2fv"); }
void glMapGrid1d(GLint un, GLdouble u1, GLdouble u2) { notInSubset("glMapGrid1d"); }
void glMapGrid1f(GLint un, GLfloat u1, GLfloat u2) { notInSubset("glMapGrid1f"); }
void glMapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2) { notInSubset("glMapGrid2d"); }
void glMapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2) { notInSubset("glMapGrid2f"); }
void glEvalPoint1(GLint i) { notInSubset("glEvalPoint1"); }
void glEvalPoint2(GLint i, GLint j) { notInSubset("glEvalPoint2"); }
// Unlike glEvalCoord, a mesh call stands for a whole glBegin-glEnd pair in OpenGL; here no
// primitive is begun.
void glEvalMesh1(GLenum mode, GLint i1, GLint i2) { notInSubset("glEvalMesh1"); }
void glEvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) { notInSubset("glEvalMesh2"); }
// The buffer is not remembered and will not be written, which agrees with glRenderMode returning 0
// for it.
void glFeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer) { notInSubset("glFeedbackBuffer"); }
void glPassThrough(GLfloat token) { notInSubset("glPassThrough"); }
// Likewise not remembered: no hit records are ever put into buffer.
void glSelectBuffer(GLsizei size, GLuint* buffer) { notInSubset("glSelectBuffer"); }
void glInitNames(void) { notInSubset("glInitNames"); }
void glLoadName(GLuint name) { notInSubset("glLoadName"); }
// No name stack or depth is kept, so pushing too often or popping too often gives the same
// GL_INVALID_OPERATION as any other call here, not OpenGL's stack overflow or underflow error.
void glPushName(GLuint name) { notInSubset("glPushName"); }
void glPopName(void) { notInSubset("glPopName"); }

} // extern "C"
