// Display lists: every recordable call kept in the list being compiled, in storage that grows,
// and run again by glCallList with the state in force then (the shade model, the material and
// the matrices of the moment). A glBegin-glEnd pair inside a list keeps its vertices, so that
// the list's corners are made once, into the buffer all lists share; vertices before the list sets a
// colour, normal or texture coordinate of its own take the current one when the list runs.
#include <stdlib.h>
#include <string.h>

#include "gl11/gl11_gles.h"
#include "gl11/gl11_state.h"

namespace gl11 {
namespace {

// Appends one zeroed op to the list being built and returns it, or null when the array cannot
// grow, in which case the callers drop the op. Growing may move the array, so the pointer is good
// only until the next push.
Op* pushOp(int code) {
    List& list = gl.building;
    if (!reserve((void**)&list.ops, &list.opCapacity, list.opCount + 1, sizeof(Op))) {
        return nullptr;
    }
    Op* op = &list.ops[list.opCount++];
    memset(op, 0, sizeof *op);
    op->code = code;
    return op;
}

void pushAttributeOps(const Vertex& v, const int set[3]) {
    if (set[0]) {
        if (Op* op = pushOp(OP_COLOUR)) {
            for (int k = 0; k < 4; k++) {
                op->d[k] = v.colour[k];
            }
        }
    }
    if (set[1]) {
        if (Op* op = pushOp(OP_NORMAL)) {
            for (int k = 0; k < 3; k++) {
                op->d[k] = v.normal[k];
            }
        }
    }
    if (set[2]) {
        if (Op* op = pushOp(OP_TEX_COORD)) {
            for (int k = 0; k < 4; k++) {
                op->d[k] = v.texCoord[k];
            }
        }
    }
}

// The primitive being captured back as plain calls (glBegin, the attributes, glVertex), for
// when something else is recorded before its glEnd.
void uncapture() {
    Capture& capture = gl.capture;
    List& list = gl.building;
    capture.active = 0;
    int count = list.vertexCount - capture.firstVertex;
    // The vertices are given back but their bytes stay where they are: the loop below still reads
    // them, and pushOp grows only the op array.
    list.vertexCount = capture.firstVertex;
    if (Op* op = pushOp(OP_BEGIN)) {
        op->e[0] = capture.mode;
    }
    for (int i = 0; i < count; i++) {
        Vertex v = list.vertices[capture.firstVertex + i];
        // An attribute once set stays set for the rest of the list, so the inheriting vertices
        // come first. With inherit {2, 0, 3}, vertex 2 gets a colour and a normal op but no
        // texture coordinate op, and so takes that one when the list runs.
        int set[3] = {i >= capture.inherit[0], i >= capture.inherit[1], i >= capture.inherit[2]};
        pushAttributeOps(v, set);
        if (Op* op = pushOp(OP_VERTEX)) {
            for (int k = 0; k < 4; k++) {
                op->d[k] = v.position[k];
            }
        }
    }
}

// Null for name 0, for a name past the table, and for a slot that is neither generated nor
// compiled, so callers need no range check of their own.
List* findList(GLuint name) {
    if (name == 0 || name >= gl.listCapacity || !gl.lists[name].exists) {
        return nullptr;
    }
    return &gl.lists[name];
}

void freeList(List& list) {
    // Comes first, while the list still says which corners in the shared buffer are its own; the
    // reset at the end wipes that, and leaves null pointers and zero counts so that the slot can
    // be freed again or refilled.
    listCornersFreed(list);
    free(list.ops);
    free(list.vertices);
    free(list.data);
    list = {};
}

// Room for names up to name.
int listRoom(GLuint name) {
    if (name >= kMaxListName) {
        setError(GL_OUT_OF_MEMORY);
        return 0;
    }
    if (name < gl.listCapacity) {
        return 1;
    }
    // Doubles from 64 until name is a valid index: name 200 gives 64, 128, 256. The limit checked
    // above keeps the doubling far from overflow.
    GLuint capacity = gl.listCapacity ? gl.listCapacity : 64;
    while (capacity <= name) {
        capacity *= 2;
    }
    // A failed realloc leaves the old table in place and in use. A successful one may move it, so
    // a List pointer taken before this call must not be used after it.
    void* grown = realloc(gl.lists, sizeof(List) * capacity);
    if (grown == nullptr) {
        setError(GL_OUT_OF_MEMORY);
        return 0;
    }
    gl.lists = (List*)grown;
    // Zeroed slots read as unused names with null blocks, which is what findList and freeList rely
    // on.
    memset(gl.lists + gl.listCapacity, 0, sizeof(List) * (capacity - gl.listCapacity));
    gl.listCapacity = capacity;
    return 1;
}

} // namespace

// Returns 0 when no list is being compiled, so the caller runs the call. While compiling, the
// result depends on the mode alone: a GL_COMPILE call whose op found no memory is still not run.
int record(int code, GLenum e0, GLenum e1, GLenum e2, double d0, double d1, double d2, double d3) {
    if (gl.compiling == 0) {
        return 0;
    }
    // The open primitive must become plain ops before this one is added, or the new op would land
    // ahead of vertices that were given earlier.
    if (gl.capture.active) {
        uncapture();
    }
    if (Op* op = pushOp(code)) {
        op->e[0] = e0;
        op->e[1] = e1;
        op->e[2] = e2;
        op->d[0] = d0;
        op->d[1] = d1;
        op->d[2] = d2;
        op->d[3] = d3;
    }
    return gl.compileMode == GL_COMPILE;
}

int recordData(int code, GLenum e0, GLenum e1, GLenum e2, const void* data, int size) {
    if (gl.compiling == 0) {
        return 0;
    }
    int compileOnly = record(code, e0, e1, e2);
    List& list = gl.building;
    // Rounds up to a multiple of 8, so that doubles such as a matrix's start aligned: 13 becomes
    // 16, and 16 stays 16.
    int offset = (list.dataSize + 7) & ~7;
    if (list.opCount > 0 && reserve((void**)&list.data, &list.dataCapacity, offset + size, 1)) {
        // The bytes are copied now, so the caller may change or free its memory before the list
        // runs. With size 0 the source is not touched and may be null.
        if (size > 0) {
            memcpy(list.data + offset, data, (size_t)size);
        }
        list.dataSize = offset + size;
        list.ops[list.opCount - 1].data = offset;
        list.ops[list.opCount - 1].size = size;
    }
    return compileOnly;
}

// Points into the list's own block, so the result is good only until that block grows or the list
// is freed.
const void* opData(const List& list, const Op& op) { return list.data + op.data; }

// The calls of the primitive and its attributes while a list is compiled; each returns 1 when
// the call must not also run now.
int recordVertex(double x, double y, double z, double w) {
    if (gl.compiling == 0) {
        return 0;
    }
    // Vertices without a captured glBegin before them, or after uncapture has broken the primitive
    // up, are kept as ops of their own.
    if (!gl.capture.active) {
        return record(OP_VERTEX, 0, 0, 0, x, y, z, w);
    }
    List& list = gl.building;
    if (!reserve((void**)&list.vertices, &list.vertexCapacity, list.vertexCount + 1, sizeof(Vertex))) {
        return gl.compileMode == GL_COMPILE;
    }
    Vertex& v = list.vertices[list.vertexCount++];
    const double position[4] = {x, y, z, w};
    for (int k = 0; k < 4; k++) {
        v.position[k] = (float)position[k];
        // A value the list has set is final. Otherwise the current one only fills the place, and
        // the inherit count below marks it as to be taken when the list runs.
        v.colour[k] = gl.shadowSet[0] ? gl.shadowColour[k] : gl.colour[k];
        v.texCoord[k] = gl.shadowSet[2] ? gl.shadowTexCoord[k] : gl.texCoord[k];
    }
    for (int k = 0; k < 3; k++) {
        v.normal[k] = gl.shadowSet[1] ? gl.shadowNormal[k] : gl.normal[k];
    }
    // Counts, for each attribute, the vertices given before the list set it: a first colour just
    // before the third vertex leaves inherit[0] at 2.
    for (int k = 0; k < 3; k++) {
        gl.capture.inherit[k] += gl.shadowSet[k] ? 0 : 1;
    }
    return gl.compileMode == GL_COMPILE;
}

int recordAttribute(int which, const double* values) {
    if (gl.compiling == 0) {
        return 0;
    }
    // The shadow is written outside a primitive too, so that the vertices of a later glBegin in
    // the same list carry the value.
    float* shadow = which == 0 ? gl.shadowColour : which == 1 ? gl.shadowNormal : gl.shadowTexCoord;
    int size = which == 1 ? 3 : 4;
    for (int k = 0; k < size; k++) {
        shadow[k] = (float)values[k];
    }
    gl.shadowSet[which] = 1;
    // Inside a captured primitive no op is made: the value travels in the vertices that follow,
    // and recordEnd adds an op for the last one set.
    if (gl.capture.active) {
        gl.capture.setInside[which] = 1;
        return gl.compileMode == GL_COMPILE;
    }
    const int codes[3] = {OP_COLOUR, OP_NORMAL, OP_TEX_COORD};
    return record(codes[which], 0, 0, 0, values[0], values[1], values[2], size == 4 ? values[3] : 0.0);
}

int recordBegin(GLenum mode) {
    if (gl.compiling == 0) {
        return 0;
    }
    // A glBegin inside an open primitive, or with a bad mode, is kept as a plain op and left for
    // runOp to judge when the list runs; in the first case record also breaks up the open
    // primitive.
    if (gl.capture.active || !validMode(mode)) {
        return record(OP_BEGIN, mode);
    }
    gl.capture = {};
    gl.capture.active = 1;
    gl.capture.mode = mode;
    gl.capture.firstVertex = gl.building.vertexCount;
    return gl.compileMode == GL_COMPILE;
}

int recordEnd() {
    if (gl.compiling == 0) {
        return 0;
    }
    if (!gl.capture.active) {
        return record(OP_END);
    }
    Capture capture = gl.capture;
    gl.capture.active = 0;
    // The op names a range of the list's vertices: a capture begun at vertex 4 and ended with 7
    // stored gives first 4, count 3.
    if (Op* op = pushOp(OP_PRIMITIVE)) {
        op->e[0] = capture.mode;
        op->first = capture.firstVertex;
        op->count = gl.building.vertexCount - capture.firstVertex;
        memcpy(op->inherit, capture.inherit, sizeof op->inherit);
    }
    Vertex last = {};
    memcpy(last.colour, gl.shadowColour, sizeof last.colour);
    memcpy(last.normal, gl.shadowNormal, sizeof last.normal);
    memcpy(last.texCoord, gl.shadowTexCoord, sizeof last.texCoord);
    pushAttributeOps(last, capture.setInside); // the current values after the list, as OpenGL leaves them
    return gl.compileMode == GL_COMPILE;
}

void executeList(GLuint name) {
    List* list = findList(name);
    // An unknown name is passed over without an error, as OpenGL has it, and the depth limit ends
    // a list that calls itself.
    if (list == nullptr || gl.callDepth >= kListNesting) {
        return;
    }
    gl.callDepth++;
    for (int i = 0; i < list->opCount; i++) {
        // The loop's own index is handed over, so that running a primitive can move it past ops
        // already dealt with.
        runOp(*list, list->ops[i], &i);
    }
    gl.callDepth--;
}

void runPrimitive(List& list, int* index) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    drawListPrimitives(list, index);
}

// In GL_COMPILE_AND_EXECUTE the call is both kept and run. A list calling the name it is being
// compiled under runs that name's earlier contents, which stay until glEndList.
void callList(GLuint name) {
    if (record(OP_CALL_LIST, name)) {
        return;
    }
    executeList(name);
}

// Each list's blocks must go before the table that points to them; the half-built list is held
// outside the table and is freed separately.
void listsForget() {
    for (GLuint name = 0; name < gl.listCapacity; name++) {
        freeList(gl.lists[name]);
    }
    free(gl.lists);
    freeList(gl.building);
    gl.lists = nullptr;
    gl.listCapacity = 0;
}

} // namespace gl11

using namespace gl11;

extern "C" {

GLuint glGenLists(GLsizei range) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return 0;
    }
    if (range < 0) {
        setError(GL_INVALID_VALUE);
        return 0;
    }
    if (range == 0) {
        return 0;
    }
    // Looks for the lowest run of free names, counting those past the table as free. With 1, 2 and
    // 4 taken and range 2, name 3 starts a run that 4 breaks, so first moves to 5 and 5 is
    // returned.
    GLuint first = 1, run = 0;
    for (GLuint name = 1; run < (GLuint)range; name++) {
        if (name >= kMaxListName) {
            setError(GL_OUT_OF_MEMORY);
            return 0;
        }
        if (name < gl.listCapacity && gl.lists[name].exists) {
            run = 0;
            first = name + 1;
        } else {
            run++;
        }
    }
    if (!listRoom(first + (GLuint)range - 1)) {
        return 0;
    }
    // Marks the names as taken at once, so that the next glGenLists passes them over; until
    // compiled they are lists without ops.
    for (GLuint i = 0; i < (GLuint)range; i++) {
        gl.lists[first + i].exists = 1;
    }
    return first;
}

void glNewList(GLuint name, GLenum mode) {
    if (gl.inBegin || gl.compiling != 0) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (name == 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE) {
        setError(GL_INVALID_ENUM);
        return;
    }
    // The slot is made before compiling starts, so that glEndList can index the table without
    // having to handle a failure.
    if (!listRoom(name)) {
        return;
    }
    freeList(gl.building);
    gl.building.exists = 1;
    gl.compiling = name;
    gl.compileMode = mode;
    gl.capture = {};
    // Nothing counts as set by this list yet, so its vertices inherit until it sets an attribute
    // itself.
    gl.shadowSet[0] = gl.shadowSet[1] = gl.shadowSet[2] = 0;
}

void glEndList(void) {
    if (gl.inBegin || gl.compiling == 0) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (gl.capture.active) {
        uncapture(); // a glBegin whose glEnd comes after the list
    }
    // Looked up only now, because a glGenLists during the compiling may have moved the table. The
    // name's old contents are freed before the new pointers overwrite them.
    List& list = gl.lists[gl.compiling];
    freeList(list);
    list = gl.building;
    // The plain copy above handed the blocks to the table's slot. Clearing here leaves them one
    // owner; otherwise the next glNewList would free them under the finished list.
    gl.building = {};
    gl.compiling = 0;
}

void glCallList(GLuint name) { callList(name); }

void glCallLists(GLsizei count, GLenum type, const GLvoid* names) {
    if (count < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    const unsigned char* bytes = (const unsigned char*)names;
    for (GLsizei i = 0; i < count; i++) {
        GLuint offset;
        switch (type) {
        case GL_BYTE:
            // Sign-extended before it becomes unsigned, so that a negative offset counts back from
            // the base: -1 with base 10 wraps round to list 9.
            offset = (GLuint)(GLint)((const GLbyte*)names)[i];
            break;
        case GL_UNSIGNED_BYTE:
            offset = bytes[i];
            break;
        case GL_SHORT:
            offset = (GLuint)(GLint)((const GLshort*)names)[i];
            break;
        case GL_UNSIGNED_SHORT:
            offset = ((const GLushort*)names)[i];
            break;
        case GL_INT:
            offset = (GLuint)((const GLint*)names)[i];
            break;
        case GL_UNSIGNED_INT:
            offset = ((const GLuint*)names)[i];
            break;
        case GL_FLOAT:
            offset = (GLuint)((const GLfloat*)names)[i];
            break;
        case GL_2_BYTES:
            // The multi-byte forms put the high byte first, whatever the machine's order: bytes 1,
            // 2 give 258.
            offset = (GLuint)bytes[2 * i] * 256u + bytes[2 * i + 1];
            break;
        case GL_3_BYTES:
            offset = ((GLuint)bytes[3 * i] * 256u + bytes[3 * i + 1]) * 256u + bytes[3 * i + 2];
            break;
        case GL_4_BYTES:
            offset =
                (((GLuint)bytes[4 * i] * 256u + bytes[4 * i + 1]) * 256u + bytes[4 * i + 2]) * 256u + bytes[4 * i + 3];
            break;
        default:
            setError(GL_INVALID_ENUM);
            return;
        }
        // The base is the one in force when the list runs, so a recorded call keeps the offset.
        if (!record(OP_CALL_LIST_OFFSET, offset)) {
            // The base is read afresh for each name, since a list just run may have changed it.
            executeList(gl.listBase + offset);
        }
    }
}

// Not recorded: it acts at once even while a list is compiled. The list being built is kept apart
// from the table, so deleting its name frees only the earlier contents.
void glDeleteLists(GLuint first, GLsizei range) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (range < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    for (GLsizei i = 0; i < range; i++) {
        GLuint name = first + (GLuint)i;
        if (name != 0 && name < gl.listCapacity) {
            freeList(gl.lists[name]);
        }
    }
}

GLboolean glIsList(GLuint name) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return GL_FALSE;
    }
    // A name being compiled for the first time, and not from glGenLists, is not yet a list here:
    // its slot is filled by glEndList.
    return findList(name) != nullptr ? GL_TRUE : GL_FALSE;
}

void glListBase(GLuint base) {
    // Under GL_COMPILE the base stays as it is until the list runs. The glBegin check below is
    // then skipped as well.
    if (record(OP_LIST_BASE, base)) {
        return;
    }
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    gl.listBase = base;
}

} // extern "C"
