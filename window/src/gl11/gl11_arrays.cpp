// OpenGL 1.1's vertex arrays: the arrays are the program's own memory, read when an element is
// drawn (or compiled into a list, as OpenGL does) and drawn through glBegin-glEnd's path.
#include <string.h>

#include "gl11/gl11_state.h"

namespace gl11 {
namespace {

// Describes the program's vertex, normal, colour and texture coordinate arrays in gl and turns an
// element's index into calls that set the current colour, normal and texture coordinate and then
// give the vertex. The pointer calls and glInterleavedArrays store just address, type, size and
// stride, so the memory has to stay valid until the drawing that reads it. glDrawArrays and
// glDrawElements check their arguments first, then run arrayElement for each index between
// beginCall and endCall. A call that fails its checks reports an error and leaves the arrays as
// they were.
size_t typeSize(GLenum type) {
    switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE:
        return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
        return 2;
    case GL_INT:
    case GL_UNSIGNED_INT:
    case GL_FLOAT:
        return 4;
    case GL_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

// Component i of element index; normalized: colours and normals, as glColor and glNormal convert.
double fetch(const ClientArray& a, GLint index, int i, int normalized) {
    size_t size = typeSize(a.type);
    // A stride of 0 means elements packed without gaps, so the step is the element's own size:
    // three GL_FLOAT make 12 bytes.
    size_t stride = a.stride != 0 ? (size_t)a.stride : size * (size_t)a.size;
    // Strides count in bytes, whatever the type: with GL_FLOAT and a stride of 16, component 1 of
    // element 2 lies at 16 * 2 + 4 * 1 = 36.
    const unsigned char* p = (const unsigned char*)a.pointer + stride * (size_t)index + size * (size_t)i;
    switch (a.type) {
    case GL_BYTE: {
        GLbyte v;
        memcpy(&v, p, sizeof v);
        // Maps the signed range onto -1 to 1 with both ends exact: -128 gives -255 / 255 = -1 and
        // 127 gives 255 / 255 = 1, while 0 becomes 1 / 255, not 0.
        return normalized ? (2.0 * v + 1.0) / 255.0 : v;
    }
    case GL_UNSIGNED_BYTE:
        // As Mesa's llvmpipe converts a byte array's colour: times the single-precision 1 / 255.
        return normalized ? (double)((float)*p * (1.0f / 255.0f)) : *p;
    case GL_SHORT: {
        GLshort v;
        // Copied rather than read through a GLshort pointer, since the program's address and
        // stride need not be aligned for the type.
        memcpy(&v, p, sizeof v);
        return normalized ? (2.0 * v + 1.0) / 65535.0 : v;
    }
    case GL_UNSIGNED_SHORT: {
        GLushort v;
        memcpy(&v, p, sizeof v);
        return normalized ? v / 65535.0 : v;
    }
    case GL_INT: {
        GLint v;
        memcpy(&v, p, sizeof v);
        return normalized ? (2.0 * v + 1.0) / 4294967295.0 : v;
    }
    case GL_UNSIGNED_INT: {
        GLuint v;
        memcpy(&v, p, sizeof v);
        return normalized ? v / 4294967295.0 : v;
    }
    case GL_FLOAT: {
        GLfloat v;
        memcpy(&v, p, sizeof v);
        // Floating-point components pass as they are, even when normalized is asked for, so
        // colours outside 0 to 1 are not clamped here.
        return v;
    }
    default: {
        GLdouble v;
        memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

// The vertex goes last because in OpenGL it takes the colour, normal and texture coordinate
// current at that moment; sent earlier, it would carry the previous element's. A disabled array
// makes no call, so that attribute keeps its current value, and without the vertex array no vertex
// is given.
void arrayElement(GLint i) {
    if (gl.colourArray.enabled) {
        const ClientArray& a = gl.colourArray;
        colourCall(fetch(a, i, 0, 1), fetch(a, i, 1, 1), fetch(a, i, 2, 1), a.size == 4 ? fetch(a, i, 3, 1) : 1.0);
    }
    if (gl.normalArray.enabled) {
        const ClientArray& a = gl.normalArray;
        normalCall(fetch(a, i, 0, 1), fetch(a, i, 1, 1), fetch(a, i, 2, 1));
    }
    if (gl.texCoordArray.enabled) {
        const ClientArray& a = gl.texCoordArray;
        // Components the array lacks keep OpenGL's defaults: a size of 2 holding (0.5, 0.25) is
        // sent as (0.5, 0.25, 0, 1).
        double c[4] = {0.0, 0.0, 0.0, 1.0};
        for (int k = 0; k < a.size; k++) {
            c[k] = fetch(a, i, k, 0);
        }
        texCoordCall(c[0], c[1], c[2], c[3]);
    }
    if (gl.vertexArray.enabled) {
        const ClientArray& a = gl.vertexArray;
        double c[4] = {0.0, 0.0, 0.0, 1.0};
        for (int k = 0; k < a.size; k++) {
            c[k] = fetch(a, i, k, 0);
        }
        vertexCall(c[0], c[1], c[2], c[3]);
    }
}

ClientArray* arrayOf(GLenum which) {
    switch (which) {
    case GL_VERTEX_ARRAY:
        return &gl.vertexArray;
    case GL_NORMAL_ARRAY:
        return &gl.normalArray;
    case GL_COLOR_ARRAY:
        return &gl.colourArray;
    case GL_TEXTURE_COORD_ARRAY:
        return &gl.texCoordArray;
    default:
        return nullptr;
    }
}

void clientState(GLenum which, int on) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (ClientArray* a = arrayOf(which)) {
        a->enabled = on;
    } else if (which == GL_INDEX_ARRAY || which == GL_EDGE_FLAG_ARRAY) {
        // Turning these off asks for nothing the subset lacks, so that passes silently; turning
        // them on is reported.
        if (on) {
            notInSubset("GL_INDEX_ARRAY and GL_EDGE_FLAG_ARRAY");
        }
    } else {
        setError(GL_INVALID_ENUM);
    }
}

// Sizes are checked against low and high, types against the list of those allowed.
void pointer(ClientArray& a, GLint size, GLint low, GLint high, GLenum type, const GLenum* types, int typeCount,
             GLsizei stride, const GLvoid* data) {
    int known = 0;
    for (int i = 0; i < typeCount; i++) {
        known = known || types[i] == type;
    }
    // The type is judged before size and stride, so a call wrong in both reports GL_INVALID_ENUM;
    // either way it returns before anything is stored.
    if (!known) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (size < low || size > high || stride < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    a.size = size;
    a.type = type;
    a.stride = stride;
    a.pointer = data;
}

// Answers 1 if drawing may begin, else reports the first fault found and answers 0, so callers can
// return before beginCall. A count of 0 passes and yields an empty begin and end.
int drawable(GLenum mode, GLsizei count) {
    if (!validMode(mode)) {
        setError(GL_INVALID_ENUM);
        return 0;
    }
    if (count < 0) {
        setError(GL_INVALID_VALUE);
        return 0;
    }
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return 0;
    }
    return 1;
}

} // namespace
} // namespace gl11

using namespace gl11;

extern "C" {

void glEnableClientState(GLenum which) { clientState(which, 1); }
void glDisableClientState(GLenum which) { clientState(which, 0); }

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* data) {
    const GLenum types[] = {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE};
    pointer(gl.vertexArray, size, 2, 4, type, types, 4, stride, data);
}

void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* data) {
    const GLenum types[] = {GL_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE};
    // A normal has three components, so low and high are both 3 and the size test cannot fail.
    pointer(gl.normalArray, 3, 3, 3, type, types, 5, stride, data);
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* data) {
    const GLenum types[] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                            GL_INT,  GL_UNSIGNED_INT,  GL_FLOAT, GL_DOUBLE};
    pointer(gl.colourArray, size, 3, 4, type, types, 8, stride, data);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* data) {
    const GLenum types[] = {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE};
    pointer(gl.texCoordArray, size, 1, 4, type, types, 4, stride, data);
}

void glGetPointerv(GLenum name, GLvoid** value) {
    switch (name) {
    case GL_VERTEX_ARRAY_POINTER:
        *value = (GLvoid*)gl.vertexArray.pointer;
        break;
    case GL_NORMAL_ARRAY_POINTER:
        *value = (GLvoid*)gl.normalArray.pointer;
        break;
    case GL_COLOR_ARRAY_POINTER:
        *value = (GLvoid*)gl.colourArray.pointer;
        break;
    case GL_TEXTURE_COORD_ARRAY_POINTER:
        *value = (GLvoid*)gl.texCoordArray.pointer;
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

// OpenGL 1.1's table of the interleaved formats: which arrays, their sizes and offsets in floats.
void glInterleavedArrays(GLenum format, GLsizei stride, const GLvoid* data) {
    struct Layout {
        GLenum format;
        int texCoords, colours, normals, vertices; // components, 0 for none; colours < 0: unsigned bytes
    };
    static const Layout layouts[] = {
        {GL_V2F, 0, 0, 0, 2},
        {GL_V3F, 0, 0, 0, 3},
        {GL_C4UB_V2F, 0, -4, 0, 2},
        {GL_C4UB_V3F, 0, -4, 0, 3},
        {GL_C3F_V3F, 0, 3, 0, 3},
        {GL_N3F_V3F, 0, 0, 3, 3},
        {GL_C4F_N3F_V3F, 0, 4, 3, 3},
        {GL_T2F_V3F, 2, 0, 0, 3},
        {GL_T4F_V4F, 4, 0, 0, 4},
        {GL_T2F_C4UB_V3F, 2, -4, 0, 3},
        {GL_T2F_C3F_V3F, 2, 3, 0, 3},
        {GL_T2F_N3F_V3F, 2, 0, 3, 3},
        {GL_T2F_C4F_N3F_V3F, 2, 4, 3, 3},
        {GL_T4F_C4F_N3F_V4F, 4, 4, 3, 4},
    };
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (stride < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    const Layout* layout = nullptr;
    for (const Layout& l : layouts) {
        if (l.format == format) {
            layout = &l;
        }
    }
    if (layout == nullptr) {
        setError(GL_INVALID_ENUM);
        return;
    }
    size_t f = sizeof(GLfloat);
    size_t colourBytes = layout->colours < 0 ? 4 : (size_t)layout->colours * f;
    // The parts follow one another as texture coordinates, colour, normal, vertex, and a missing
    // one takes no room. GL_T2F_C4UB_V3F: colour at 2 * 4 = 8, normal at 8 + 4 = 12, vertex at 12
    // + 0 = 12, whole element 12 + 3 * 4 = 24 bytes.
    size_t texOffset = 0, colourOffset = (size_t)layout->texCoords * f, normalOffset = colourOffset + colourBytes;
    size_t vertexOffset = normalOffset + (size_t)layout->normals * f;
    GLsizei size = (GLsizei)(vertexOffset + (size_t)layout->vertices * f);
    // 0 must become the whole element's size here: left at 0, fetch would step by one array's own
    // size, 12 instead of 24 for that format's vertices.
    if (stride == 0) {
        stride = size;
    }
    const unsigned char* base = (const unsigned char*)data;
    // Assigning the whole record sets enabled too, so an array the format lacks is switched off
    // even if the program had it on.
    gl.texCoordArray = {layout->texCoords > 0, layout->texCoords, GL_FLOAT, stride, base + texOffset};
    gl.colourArray = {layout->colours != 0, layout->colours < 0 ? 4 : layout->colours,
                      layout->colours < 0 ? (GLenum)GL_UNSIGNED_BYTE : (GLenum)GL_FLOAT, stride, base + colourOffset};
    gl.normalArray = {layout->normals > 0, 3, GL_FLOAT, stride, base + normalOffset};
    gl.vertexArray = {1, layout->vertices, GL_FLOAT, stride, base + vertexOffset};
}

void glEdgeFlag(GLboolean) {} // polygons are filled, where edge flags change nothing
void glEdgeFlagv(const GLboolean*) {}

void glArrayElement(GLint i) { arrayElement(i); }

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    if (!drawable(mode, count)) {
        return;
    }
    beginCall(mode);
    for (GLsizei i = 0; i < count; i++) {
        arrayElement(first + i);
    }
    endCall();
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
    if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (!drawable(mode, count)) {
        return;
    }
    beginCall(mode);
    for (GLsizei i = 0; i < count; i++) {
        // The unsigned types widen without a sign: a GLubyte of 255 selects element 255, not -1.
        GLint index;
        if (type == GL_UNSIGNED_BYTE) {
            index = ((const GLubyte*)indices)[i];
        } else if (type == GL_UNSIGNED_SHORT) {
            index = ((const GLushort*)indices)[i];
        } else {
            index = (GLint)((const GLuint*)indices)[i];
        }
        arrayElement(index);
    }
    endCall();
}

} // extern "C"
