// The subset's own state, shared by its files: what OpenGL 1.1 keeps that WebGL 1 does not
// (matrices, lights, materials, the current vertex attributes, display lists, texture names),
// and the helpers that every call needs (errors, recording into the list being compiled).
#ifndef ZYR_GL11_STATE_H
#define ZYR_GL11_STATE_H

#include <GL/gl.h>
#include <stddef.h>

namespace gl11 {

const int kStackDepth = 32; // of the model-view and the projection stacks
const int kTextureStackDepth = 10;
const int kLightCount = 8;
const int kClipPlanes = 8;            // as many as Mesa has, two more than OpenGL 1.1 asks
const int kListNesting = 64;          // glCallList within glCallList, as deep as this
const GLuint kMaxListName = 1u << 24; // a list name above this is GL_OUT_OF_MEMORY
const GLuint kMaxTextureName = 1u << 24;

// One glVertex with the attributes current for it.
struct Vertex {
    float position[4];
    float colour[4];
    float normal[3];
    float texCoord[4];
};

struct Matrix {
    double m[16]; // column-major, as OpenGL keeps it
};

struct Light {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float position[4];      // in eye coordinates
    double eyePosition[4];  // the same before rounding
    float spotDirection[3]; // in eye coordinates
    float spotExponent;
    float spotCutoff;
    float attenuation[3]; // constant, linear, quadratic
    int enabled;
};

struct Material {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emission[4];
    float shininess;
};

// One recorded call of a display list. A primitive (glBegin to glEnd inside the list) keeps its
// vertices in the list's own store: first and count there; which leading vertices take the
// colour, normal and texture coordinates current when the list runs (the list set none before
// them); and where its corners are in the lists' shared buffer for each shade model.
struct Op {
    int code;
    GLenum e[3];
    double d[4];
    int data; // offset of the call's bytes in the list's data (a matrix, an image)
    int size;
    int first, count;
    int inherit[3];    // colour, normal, texture coordinates
    int corners[2][2]; // [smooth, flat]: first corner, corner count
    GLenum drawMode[2];
};

struct List {
    int exists; // named by glGenLists or glNewList, until glDeleteLists
    Op* ops;
    int opCount, opCapacity;
    Vertex* vertices;
    int vertexCount, vertexCapacity;
    unsigned char* data;
    int dataSize, dataCapacity;
    int firstCorner, cornerCount; // its corners' place in the lists' shared buffer
    int cornersIn;                // the filling of that buffer they were put in, or 0 for none
};

const int kTextureLevels = 16;

struct TextureLevel {
    GLsizei width, height;
    GLint internal; // as the program named it
};

struct Texture {
    int exists;
    GLuint object; // WebGL's, made when first bound (0: none yet)
    int format;    // the base format of level 0 (0: no image yet)
    int width, height;
    GLint minFilter, magFilter, wrapS, wrapT; // as the program set them
    TextureLevel levels[kTextureLevels];
};

// Texture coordinate generation, for one of s, t, r and q.
struct TexGen {
    int enabled;
    GLenum mode;
    double objectPlane[4];
    double eyePlane[4]; // in eye coordinates
};

struct ClientArray {
    int enabled;
    GLint size;
    GLenum type;
    GLsizei stride;
    const void* pointer;
};

// The primitive being compiled into a list: its vertices go into the list's store.
struct Capture {
    int active;
    GLenum mode;
    int firstVertex;
    int inherit[3];
    int setInside[3]; // attributes set between its glBegin and glEnd
};

struct State {
    int ready;
    int context; // counts contexts, so that a list's buffer of an earlier one is remade
    GLenum error;

    // Matrices.
    GLenum matrixMode;
    Matrix modelView[kStackDepth];
    Matrix projection[kStackDepth];
    Matrix texture[kTextureStackDepth];
    int modelViewTop, projectionTop, textureTop;

    // The current vertex attributes and the primitive being drawn.
    float colour[4];
    float normal[3];
    float texCoord[4];
    int inBegin;
    GLenum beginMode;
    Vertex* vertices;
    int vertexCount, vertexCapacity;

    // Lighting and shading.
    int lighting, normalize, colourMaterial, twoSide, localViewer, flat;
    GLenum colourMaterialFace, colourMaterialMode;
    float sceneAmbient[4];
    Light lights[kLightCount];
    Material material[2]; // front, back

    // Per fragment, where the subset does it itself.
    int texturing;
    int alphaTest;
    GLenum alphaFunc;
    float alphaRef;
    float pointSize, lineWidth;
    double clipPlanes[kClipPlanes][4]; // in eye coordinates
    TexGen texGen[4];
    int clipEnabled[kClipPlanes];
    int fog;
    GLenum fogMode;
    float fogDensity, fogStart, fogEnd;
    float fogColour[4];
    GLenum texEnvMode;
    float texEnvColour[4];

    // Textures.
    Texture* textures;
    GLuint textureCapacity;
    GLuint boundTexture;

    // Vertex arrays.
    ClientArray vertexArray, normalArray, colourArray, texCoordArray;

    // Display lists.
    List* lists;
    GLuint listCapacity;
    GLuint listBase;
    GLuint compiling; // the name being compiled, 0 for none
    GLenum compileMode;
    List building;
    Capture capture;
    float shadowColour[4], shadowNormal[3], shadowTexCoord[4]; // as the list being compiled has set them
    int shadowSet[3];
    int callDepth;

    int packAlignment, unpackAlignment;
    GLint viewport[4];
    char version[256];
};

extern State gl;

// The first error since glGetError, as OpenGL keeps it.
void setError(GLenum error);
// Sets GL_INVALID_OPERATION and says once that what is named is not in the subset.
void notInSubset(const char* what);
// A block that grows to hold count items of size bytes; 0 (and GL_OUT_OF_MEMORY) if it cannot.
int reserve(void** block, int* capacity, int count, size_t size);

// Recording: while a list is being compiled a call is kept in it; record returns 1 when the
// call must not also run now (GL_COMPILE).
int record(int code, GLenum e0 = 0, GLenum e1 = 0, GLenum e2 = 0, double d0 = 0, double d1 = 0, double d2 = 0,
           double d3 = 0);
int recordData(int code, GLenum e0, GLenum e1, GLenum e2, const void* data, int size);
// A list op's bytes.
const void* opData(const List& list, const Op& op);
// The primitive and its attributes while a list is compiled (gl11_lists.cpp), likewise.
int recordVertex(double x, double y, double z, double w);
int recordAttribute(int which, const double* values); // 0 colour, 1 normal, 2 texture coordinates
int recordBegin(GLenum mode);
int recordEnd();
void runPrimitive(List& list, int* index);
void listsForget();

// The calls behind the entry points, run now or from a list.
void runOp(List& list, const Op& op, int* index);
void executeList(GLuint name);
void vertex4(double x, double y, double z, double w);
void setColour(const float colour[4]);
void setNormal(double x, double y, double z);
void setTexCoord(double s, double t, double r, double q);
void begin(GLenum mode);
void end();
void callList(GLuint name);
int validMode(GLenum mode);
// The entry points' own paths (recorded while a list is compiled, else run), for the calls made
// of them: glRect, glArrayElement, glDrawArrays.
void vertexCall(double x, double y, double z, double w);
void colourCall(double r, double g, double b, double a);
void normalCall(double x, double y, double z);
void texCoordCall(double s, double t, double r, double q);
void beginCall(GLenum mode);
void endCall();

// Drawing (gl11_draw.cpp): the program, its uniforms, and the corners of primitives.
void drawReady();
int cornersFor(GLenum mode, int vertexCount);
int expand(GLenum mode, const Vertex* vertices, int count, int flat, float* corners, GLenum* drawMode);
void drawVertices(GLenum mode, const Vertex* vertices, int count);
void drawListPrimitives(List& list, int* index);
void listCornersFreed(List& list);

// The attribute stacks (gl11_attributes.cpp).
const int kAttribStackDepth = 16;
void pushAttrib(GLbitfield mask);
void popAttrib();
void attributesForget();
int attribDepth();
int clientAttribDepth();

// Textures (gl11_textures.cpp).
void texturesReset();
void runTextureOp(const List& list, const Op& op);
int textureReady();
void bindTexture(GLuint name);

// Opcodes of the recorded calls, run by runOp.
enum OpCode {
    OP_PRIMITIVE = 1,
    OP_BEGIN,
    OP_END,
    OP_VERTEX,
    OP_COLOUR,
    OP_NORMAL,
    OP_TEX_COORD,
    OP_ENABLE,
    OP_DISABLE,
    OP_SHADE_MODEL,
    OP_MATRIX_MODE,
    OP_LOAD_IDENTITY,
    OP_LOAD_MATRIX,
    OP_MULT_MATRIX,
    OP_PUSH_MATRIX,
    OP_POP_MATRIX,
    OP_ROTATE,
    OP_TRANSLATE,
    OP_SCALE,
    OP_FRUSTUM,
    OP_ORTHO,
    OP_LIGHT,
    OP_LIGHT_MODEL,
    OP_MATERIAL,
    OP_COLOUR_MATERIAL,
    OP_CALL_LIST,
    OP_CALL_LIST_OFFSET,
    OP_LIST_BASE,
    OP_VIEWPORT,
    OP_CLEAR,
    OP_CLEAR_COLOUR,
    OP_CLEAR_DEPTH,
    OP_CLEAR_STENCIL,
    OP_BLEND_FUNC,
    OP_ALPHA_FUNC,
    OP_DEPTH_FUNC,
    OP_DEPTH_MASK,
    OP_DEPTH_RANGE,
    OP_COLOUR_MASK,
    OP_SCISSOR,
    OP_CULL_FACE,
    OP_FRONT_FACE,
    OP_POINT_SIZE,
    OP_LINE_WIDTH,
    OP_POLYGON_OFFSET,
    OP_STENCIL_FUNC,
    OP_STENCIL_OP,
    OP_STENCIL_MASK,
    OP_HINT,
    OP_BIND_TEXTURE,
    OP_TEX_PARAMETER,
    OP_TEX_ENV,
    OP_TEX_IMAGE,
    OP_TEX_SUB_IMAGE,
    OP_FOG,
    OP_PUSH_ATTRIB,
    OP_CLIP_PLANE,
    OP_TEX_GEN,
    OP_COPY_TEX_IMAGE,
    OP_COPY_TEX_SUB_IMAGE,
    OP_POP_ATTRIB,
};

} // namespace gl11

#endif
