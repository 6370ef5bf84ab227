// The WebGL 1 (GLES 2) calls the subset draws with, as one list: X(result, name, parameters,
// arguments). In the browser they are emscripten's emscripten_gl<name>; natively gl11_egl.cpp
// defines them over GLES 2.
#ifndef ZYR_GL11_GLES_H
#define ZYR_GL11_GLES_H

#include <GL/gl.h>

// Keeps one table of GLES 2 signatures and expands it into C-linkage prototypes, so callers use
// the same emscripten_gl names in the browser and natively. The native file expands the same table
// three more times: into a struct of function pointers, into the lookups that fill it, and into
// the wrapper bodies that forward through it. A native call therefore runs from wrapper to lookup
// table to driver, and the first one fills the whole table, so a context must be current by then.
// Sizes and buffer offsets share one signed type, which has to be as wide as a pointer to match
// the GLES entry points.
typedef long ZyrGlesSize; // GLsizeiptr and GLintptr, which GL 1.1's header does not name

// The parameters and arguments columns keep their own parentheses so that their inner commas reach
// X as one macro argument each, and an expansion can paste them directly after a name. Thus
// X(void, ClearDepthf, (GLfloat depth), (depth)) gives the member void(*ClearDepthf)(GLfloat
// depth) and the forwarding call calls().ClearDepthf(depth). A call without parameters needs
// (void) and (), as Finish has. Names omit the gl prefix because the expansions add it by pasting
// or stringizing. Both columns must list the same values in the same order: swapping two GLenum
// arguments would still compile. Each entry but the last ends in a backslash, which continues the
// macro.
#define ZYR_GLES_CALLS(X)                                                                                              \
    X(void, ActiveTexture, (GLenum unit), (unit))                                                                      \
    X(void, AttachShader, (GLuint program, GLuint shader), (program, shader))                                          \
    X(void, BindAttribLocation, (GLuint program, GLuint index, const char* name), (program, index, name))              \
    X(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer))                                              \
    X(void, BindTexture, (GLenum target, GLuint texture), (target, texture))                                           \
    X(void, BlendFunc, (GLenum source, GLenum destination), (source, destination))                                     \
    X(void, BufferData, (GLenum target, ZyrGlesSize size, const void* data, GLenum usage),                             \
      (target, size, data, usage))                                                                                     \
    X(void, BufferSubData, (GLenum target, ZyrGlesSize offset, ZyrGlesSize size, const void* data),                    \
      (target, offset, size, data))                                                                                    \
    X(void, Clear, (GLbitfield mask), (mask))                                                                          \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                                    \
    X(void, ClearDepthf, (GLfloat depth), (depth))                                                                     \
    X(void, ClearStencil, (GLint value), (value))                                                                      \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))                             \
    X(void, CompileShader, (GLuint shader), (shader))                                                                  \
    X(void, CopyTexImage2D,                                                                                            \
      (GLenum target, GLint level, GLenum internalFormat, GLint x, GLint y, GLsizei width, GLsizei height,             \
       GLint border),                                                                                                  \
      (target, level, internalFormat, x, y, width, height, border))                                                    \
    X(void, CopyTexSubImage2D,                                                                                         \
      (GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y, GLsizei width, GLsizei height),     \
      (target, level, xOffset, yOffset, x, y, width, height))                                                          \
    X(GLuint, CreateProgram, (void), ())                                                                               \
    X(GLuint, CreateShader, (GLenum type), (type))                                                                     \
    X(void, CullFace, (GLenum face), (face))                                                                           \
    X(void, DeleteBuffers, (GLsizei count, const GLuint* buffers), (count, buffers))                                   \
    X(void, DeleteProgram, (GLuint program), (program))                                                                \
    X(void, DeleteShader, (GLuint shader), (shader))                                                                   \
    X(void, DeleteTextures, (GLsizei count, const GLuint* textures), (count, textures))                                \
    X(void, DepthFunc, (GLenum func), (func))                                                                          \
    X(void, DepthMask, (GLboolean flag), (flag))                                                                       \
    X(void, DepthRangef, (GLfloat nearValue, GLfloat farValue), (nearValue, farValue))                                 \
    X(void, Disable, (GLenum cap), (cap))                                                                              \
    X(void, DisableVertexAttribArray, (GLuint index), (index))                                                         \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                               \
    X(void, Enable, (GLenum cap), (cap))                                                                               \
    X(void, EnableVertexAttribArray, (GLuint index), (index))                                                          \
    X(void, Finish, (void), ())                                                                                        \
    X(void, Flush, (void), ())                                                                                         \
    X(void, FrontFace, (GLenum mode), (mode))                                                                          \
    X(void, GenBuffers, (GLsizei count, GLuint * buffers), (count, buffers))                                           \
    X(void, GenTextures, (GLsizei count, GLuint * textures), (count, textures))                                        \
    X(void, GetBooleanv, (GLenum name, GLboolean * values), (name, values))                                            \
    X(GLenum, GetError, (void), ())                                                                                    \
    X(void, GetFloatv, (GLenum name, GLfloat * values), (name, values))                                                \
    X(void, GetIntegerv, (GLenum name, GLint * values), (name, values))                                                \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, char* log),                            \
      (program, size, length, log))                                                                                    \
    X(void, GetProgramiv, (GLuint program, GLenum name, GLint * value), (program, name, value))                        \
    X(void, GetShaderiv, (GLuint shader, GLenum name, GLint * value), (shader, name, value))                           \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, char* log), (shader, size, length, log)) \
    X(const GLubyte*, GetString, (GLenum name), (name))                                                                \
    X(GLint, GetUniformLocation, (GLuint program, const char* name), (program, name))                                  \
    X(void, Hint, (GLenum target, GLenum mode), (target, mode))                                                        \
    X(GLboolean, IsEnabled, (GLenum cap), (cap))                                                                       \
    X(void, LineWidth, (GLfloat width), (width))                                                                       \
    X(void, LinkProgram, (GLuint program), (program))                                                                  \
    X(void, PixelStorei, (GLenum name, GLint value), (name, value))                                                    \
    X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units))                                           \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),   \
      (x, y, width, height, format, type, pixels))                                                                     \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                         \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const char* const* text, const GLint* lengths),               \
      (shader, count, text, lengths))                                                                                  \
    X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))                                     \
    X(void, StencilMask, (GLuint mask), (mask))                                                                        \
    X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))                                \
    X(void, TexImage2D,                                                                                                \
      (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format,   \
       GLenum type, const void* pixels),                                                                               \
      (target, level, internalFormat, width, height, border, format, type, pixels))                                    \
    X(void, TexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value))                           \
    X(void, TexSubImage2D,                                                                                             \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,        \
       const void* pixels),                                                                                            \
      (target, level, x, y, width, height, format, type, pixels))                                                      \
    X(void, Uniform1f, (GLint location, GLfloat value), (location, value))                                             \
    X(void, Uniform1i, (GLint location, GLint value), (location, value))                                               \
    X(void, Uniform1fv, (GLint location, GLsizei count, const GLfloat* values), (location, count, values))             \
    X(void, Uniform1iv, (GLint location, GLsizei count, const GLint* values), (location, count, values))               \
    X(void, Uniform2fv, (GLint location, GLsizei count, const GLfloat* values), (location, count, values))             \
    X(void, Uniform3fv, (GLint location, GLsizei count, const GLfloat* values), (location, count, values))             \
    X(void, Uniform4fv, (GLint location, GLsizei count, const GLfloat* values), (location, count, values))             \
    X(void, UniformMatrix3fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* values),             \
      (location, count, transpose, values))                                                                            \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* values),             \
      (location, count, transpose, values))                                                                            \
    X(void, UseProgram, (GLuint program), (program))                                                                   \
    X(void, VertexAttrib4fv, (GLuint index, const GLfloat* values), (index, values))                                   \
    X(void, VertexAttribPointer,                                                                                       \
      (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void* offset),               \
      (index, size, type, normalized, stride, offset))                                                                 \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// Uses three of the four columns, since a prototype has no need of the forwarding arguments; the
// fourth parameter must still be there because each entry passes four. For BindBuffer it produces
// void emscripten_glBindBuffer(GLenum target, GLuint buffer); and the semicolon belongs to the
// macro because the list puts no separator between entries. The emscripten_ prefix also keeps
// these names apart from the plain gl functions that GL/gl.h declares, such as glClear, so both
// sets can be visible in one source file. The helper is undefined after use, while the list macro
// stays defined for including files to expand again.
#define ZYR_GLES_DECLARE(result, name, parameters, arguments) result emscripten_gl##name parameters;
extern "C" {
// C linkage leaves the names unmangled, so they match the symbols that emscripten provides in the
// browser and the ones defined natively. Such a name carries no parameter types, so an entry whose
// types differ from the real GLES function is not caught by name at link time; check the types
// when adding one. Natively a new entry also becomes mandatory: the first call of any wrapper
// looks up every name in list order and aborts on a null result, even if the new function is never
// called. LineWidth has to stay in the list, because the native file replaces that member by name:
// a request for width 3 ends as 1.
ZYR_GLES_CALLS(ZYR_GLES_DECLARE)
}
#undef ZYR_GLES_DECLARE

#endif
