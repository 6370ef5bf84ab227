// How the subset draws through WebGL 1: programs that do OpenGL 1.1's per-vertex lighting,
// texture environment and alpha test, each compiled with only what the state in force uses (a
// software renderer runs every instruction of a shader, used or not); OpenGL's primitives turned
// into WebGL's points, lines and triangles, each corner carrying what its primitive's shading
// takes; and uniforms, buffers and attribute arrays sent only when they change.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gl11/gl11_gles.h"
#include "gl11/gl11_state.h"

namespace gl11 {
namespace {

const GLenum kArrayBuffer = 0x8892;    // GL_ARRAY_BUFFER
const GLenum kStaticDraw = 0x88E4;     // GL_STATIC_DRAW
const GLenum kStreamDraw = 0x88E0;     // GL_STREAM_DRAW
const GLenum kVertexShader = 0x8B31;   // GL_VERTEX_SHADER
const GLenum kFragmentShader = 0x8B30; // GL_FRAGMENT_SHADER
const GLenum kCompileStatus = 0x8B81;  // GL_COMPILE_STATUS
const GLenum kLinkStatus = 0x8B82;     // GL_LINK_STATUS
const GLenum kTexture0 = 0x84C0;       // GL_TEXTURE0

// A corner as WebGL draws it: the vertex, and the position its lighting is computed at (the
// provoking vertex's under GL_FLAT, whose colour, normal and lighting the whole primitive takes).
const int kCornerFloats = 19;
enum Attribute { A_POSITION, A_COLOUR, A_NORMAL, A_TEX_COORD, A_LIGHT_POSITION, A_COUNT };
const int kAttributeSize[A_COUNT] = {4, 4, 3, 4, 4};
const int kAttributeOffset[A_COUNT] = {0, 4, 8, 11, 15};
const char* const kAttributeName[A_COUNT] = {"aPosition", "aColour", "aNormal", "aTexCoord", "aLightPosition"};

const char* const kVertexSource =
    "attribute vec4 aPosition;\n"
    "attribute vec4 aColour;\n"
    "attribute vec3 aNormal;\n"
    "attribute vec4 aTexCoord;\n"
    "attribute vec4 aLightPosition;\n"
    "uniform mat4 uModelView;\n"
    "uniform mat4 uProjection;\n"
    "uniform mat3 uNormalMatrix;\n"
    // A model-view that only turns and moves is its own normal matrix: none is sent then.
    "#ifdef RIGID\n"
    "#define NORMAL_MATRIX mat3(uModelView[0].xyz, uModelView[1].xyz, uModelView[2].xyz)\n"
    "#else\n"
    "#define NORMAL_MATRIX uNormalMatrix\n"
    "#endif\n"
    "uniform bool uLocalViewer;\n"
    "uniform vec4 uSceneAmbient;\n"
    // Per face: ambient, diffuse, the shininess followed by the scene colour (emission + ambient x
    // the scene's ambient), specular and emission, so that the vectors a colour changes are one run.
    "uniform vec4 uMaterial[10];\n"
    "uniform vec4 uColourMaterial[2];\n" // per face: 1 where the current colour stands for it
    // The lights on, in order of their numbers, from index 0 on.
    "uniform vec4 uLightAmbient[8];\n"
    "uniform vec4 uLightDiffuse[8];\n"
    "uniform vec4 uLightSpecular[8];\n"
    "uniform vec4 uLightPosition[8];\n"    // a direction (w = 0) normalised
    "uniform vec4 uLightHalf[8];\n"        // a direction's half vector for a viewer far away
    "uniform vec4 uLightSpot[8];\n"        // direction, cosine of the cut-off (-2: none)
    "uniform vec4 uLightAttenuation[8];\n" // constant, linear, quadratic, spot exponent
    "varying vec4 vFront;\n"
    "#ifdef TWO_SIDE\n"
    "varying vec4 vBack;\n"
    "#endif\n"
    "#ifdef POINTS\n"
    "uniform float uPointSize;\n"
    "uniform vec4 uViewport;\n"
    "#endif\n"
    "#ifdef FOG\n"
    "varying float vFogDistance;\n" // the eye's distance along z, as Mesa takes it
    "#endif\n"
    "#ifdef TEXTURING\n"
    "uniform mat4 uTextureMatrix;\n"
    "varying vec4 vTexCoord;\n"
    "uniform vec4 uTexGenMode;\n" // for s, t, r and q: 0 none, 1 object linear, 2 eye linear, 3 sphere map
    "uniform vec4 uTexGenObject[4];\n"
    "uniform vec4 uTexGenEye[4];\n"
    "#endif\n"
    "#ifdef CLIPPING\n"
    "uniform vec4 uClipPlane[8];\n" // in eye coordinates
    "varying vec4 vClipFirst;\n"    // the distances to planes 0 to 3
    "varying vec4 vClipLast;\n"     // and 4 to 7
    "#endif\n"
    // Mesa's order of operations, so that the same numbers round alike: the scene colour, then
    // for each light its ambient and diffuse products added to it and its specular product to a
    // second sum, the two added at the end.
    // A face's material comes in as its five vectors; kLightSource follows once for each light on,
    // with LIGHT its index, so that every uniform is read at an index known when compiling (a
    // software renderer reads an index it only learns when running lane by lane).
    "#ifdef LIGHTING\n"
    "vec4 litFace(vec3 n, vec3 v, vec4 use, vec4 mAmbient, vec4 mDiffuse, vec4 mSpecular, vec4 mEmission,\n"
    "             vec4 shininessAndScene) {\n"
    "#ifdef COLOUR_MATERIAL\n"
    "  vec4 ambient = use.x > 0.5 ? aColour : mAmbient;\n"
    "  vec4 diffuse = use.y > 0.5 ? aColour : mDiffuse;\n"
    "  vec4 specular = use.z > 0.5 ? aColour : mSpecular;\n"
    "  vec4 emission = use.w > 0.5 ? aColour : mEmission;\n"
    "  vec3 col0 = use.x > 0.5 || use.w > 0.5 ? ambient.rgb * uSceneAmbient.rgb + emission.rgb : "
    "shininessAndScene.yzw;\n"
    "#else\n"
    "  vec4 ambient = mAmbient;\n"
    "  vec4 diffuse = mDiffuse;\n"
    "  vec4 specular = mSpecular;\n"
    "  vec3 col0 = shininessAndScene.yzw;\n"
    "#endif\n"
    "  float shininess = shininessAndScene.x;\n"
    "  vec3 col1 = vec3(0.0);\n"
    "#endif\n";

const char* const kLightSource =
    "  {\n"
    "    vec4 p = uLightPosition[LIGHT];\n"
    "    vec3 l;\n"
    "    float factor = 1.0;\n"
    // Only lights far away, without a spot, for a viewer far away: l and h are given.
    "#ifdef DIRECTIONAL\n"
    "    l = p.xyz;\n"
    "    vec3 h = uLightHalf[LIGHT].xyz;\n"
    "#else\n"
    "    if (p.w != 0.0) {\n"
    "      vec3 d = p.xyz / p.w - v;\n"
    "      float distance = length(d);\n"
    "      l = d / distance;\n"
    "      vec3 k = uLightAttenuation[LIGHT].xyz;\n"
    "      factor = 1.0 / (k.x + k.y * distance + k.z * distance * distance);\n"
    "    } else {\n"
    "      l = p.xyz;\n" // a direction, normalised already
    "    }\n"
    "    if (uLightSpot[LIGHT].w > -1.5) {\n"
    "      float s = dot(-l, uLightSpot[LIGHT].xyz);\n"
    "      float e = uLightAttenuation[LIGHT].w;\n"
    "      factor *= s < uLightSpot[LIGHT].w ? 0.0 : (e == 0.0 ? 1.0 : pow(max(s, 0.0), e));\n"
    "    }\n"
    "    vec3 h = p.w == 0.0 && !uLocalViewer ? uLightHalf[LIGHT].xyz\n"
    "                                        : normalize(l + (uLocalViewer ? normalize(-v) : vec3(0.0, 0.0, 1.0)));\n"
    "#endif\n"
    "    float nl = dot(n, l);\n"
    // Without SPECULAR every light's specular product is 0: col1 stays 0.
    "#ifdef SPECULAR\n"
    "    float nh = max(dot(n, h), 0.0);\n"
    "    float shine = nl <= 0.0 ? 0.0 : shininess == 0.0 ? 1.0 : nh == 0.0 ? 0.0 : pow(nh, shininess);\n"
    "#else\n"
    "    float shine = 0.0;\n"
    "#endif\n"
    "    vec3 coefficients = vec3(1.0, max(nl, 0.0), shine) * factor;\n"
    "    vec3 sum = coefficients.x * (uLightAmbient[LIGHT].rgb * ambient.rgb) + col0;\n"
    "    col0 = coefficients.y * (uLightDiffuse[LIGHT].rgb * diffuse.rgb) + sum;\n"
    "#ifdef SPECULAR\n"
    "    col1 = coefficients.z * (uLightSpecular[LIGHT].rgb * specular.rgb) + col1;\n"
    "#endif\n"
    "  }\n";

const char* const kVertexTail =
    "#ifdef LIGHTING\n"
    "  return vec4(clamp(col0 + col1, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));\n"
    "}\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 eyePosition = uModelView * aPosition;\n"
    "  gl_Position = uProjection * eyePosition;\n"
    "#ifdef FOG\n"
    "  vFogDistance = abs(eyePosition.z);\n"
    "#endif\n"
    "#ifdef CLIPPING\n"
    "  vClipFirst = vec4(dot(uClipPlane[0], eyePosition), dot(uClipPlane[1], eyePosition),\n"
    "                    dot(uClipPlane[2], eyePosition), dot(uClipPlane[3], eyePosition));\n"
    "  vClipLast = vec4(dot(uClipPlane[4], eyePosition), dot(uClipPlane[5], eyePosition),\n"
    "                   dot(uClipPlane[6], eyePosition), dot(uClipPlane[7], eyePosition));\n"
    "#endif\n"
    "#ifdef POINTS\n"
    "  {\n"
    // OpenGL 1.1's square points: a whole number of pixels wide, centred on a pixel's centre when
    // odd and on a corner when even, where a WebGL point is centred where the vertex falls.
    "    float size = max(floor(uPointSize + 0.5), 1.0);\n"
    "    vec2 window = (gl_Position.xy / gl_Position.w * 0.5 + 0.5) * uViewport.zw + uViewport.xy;\n"
    "    window = mod(size, 2.0) == 1.0 ? floor(window) + 0.5 : floor(window + 0.5);\n"
    "    gl_Position.xy = ((window - uViewport.xy) / uViewport.zw * 2.0 - 1.0) * gl_Position.w;\n"
    "    gl_PointSize = size;\n"
    "  }\n"
    "#endif\n"
    "#ifdef TEXTURING\n"
    "  vec4 texCoord = aTexCoord;\n"
    "  if (any(greaterThan(uTexGenMode, vec4(0.0)))) {\n"
    "    vec2 sphere = vec2(0.0);\n"
    "    if (uTexGenMode.x == 3.0 || uTexGenMode.y == 3.0) {\n"
    "      vec3 u = normalize(eyePosition.xyz);\n"
    "      vec3 n = NORMAL_MATRIX * aNormal;\n"
    "#ifdef NORMALIZE\n"
    "      n = normalize(n);\n"
    "#endif\n"
    "      vec3 r = u - 2.0 * n * dot(n, u);\n"
    "      float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));\n"
    "      sphere = r.xy / m + 0.5;\n"
    "    }\n"
    "    for (int k = 0; k < 4; k++) {\n"
    "      float mode = uTexGenMode[k];\n"
    "      float generated = mode == 1.0 ? dot(uTexGenObject[k], aPosition)\n"
    "                      : mode == 2.0 ? dot(uTexGenEye[k], eyePosition) : (k == 0 ? sphere.x : sphere.y);\n"
    "      if (k == 0 && mode > 0.0) texCoord.x = generated;\n"
    "      if (k == 1 && mode > 0.0) texCoord.y = generated;\n"
    "      if (k == 2 && mode > 0.0) texCoord.z = generated;\n"
    "      if (k == 3 && mode > 0.0) texCoord.w = generated;\n"
    "    }\n"
    "  }\n"
    "  vTexCoord = uTextureMatrix * texCoord;\n"
    "#endif\n"
    "#ifndef LIGHTING\n"
    "  vFront = clamp(aColour, 0.0, 1.0);\n"
    "#else\n"
    "#ifdef DIRECTIONAL\n"
    "  vec3 v = vec3(0.0);\n"
    "#else\n"
    "  vec4 eye = uModelView * aLightPosition;\n"
    "  vec3 v = eye.xyz / eye.w;\n"
    "#endif\n"
    "  vec3 n = NORMAL_MATRIX * aNormal;\n"
    "#ifdef NORMALIZE\n"
    "  n = normalize(n);\n"
    "#endif\n"
    "  vFront = litFace(n, v, uColourMaterial[0], uMaterial[0], uMaterial[1], uMaterial[3], uMaterial[4], "
    "uMaterial[2]);\n"
    "#ifdef TWO_SIDE\n"
    "  vBack = litFace(-n, v, uColourMaterial[1], uMaterial[5], uMaterial[6], uMaterial[8], uMaterial[9], "
    "uMaterial[7]);\n"
    "#endif\n"
    "#endif\n"
    "}\n";

// Texturing is compiled in only where it is used: Mesa's llvmpipe rounds the interpolated colour
// differently in a shader that samples a texture, as its own fixed-function shaders do too.
const char* const kFragmentSource =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 vFront;\n"
    "#ifdef TWO_SIDE\n"
    "varying vec4 vBack;\n"
    "#endif\n"
    "#ifdef TEXTURING\n"
    "varying vec4 vTexCoord;\n"
    "uniform sampler2D uTexture;\n"
    "uniform vec2 uTextureHas;\n" // colour, alpha
    "uniform int uTexEnv;\n"      // 0 modulate, 1 replace, 2 decal, 3 blend
    "uniform vec4 uTexEnvColour;\n"
    "#endif\n"
    "#ifdef CLIPPING\n"
    "varying vec4 vClipFirst;\n"
    "varying vec4 vClipLast;\n"
    "uniform vec4 uClipFirstOn;\n" // 1 for each plane enabled
    "uniform vec4 uClipLastOn;\n"
    "#endif\n"
    "#ifdef FOG\n"
    "varying float vFogDistance;\n"
    "uniform vec4 uFog;\n" // mode (0 linear, 1 exp, 2 exp2), -1 / (end - start), end / (end - start), density
    "uniform vec4 uFogColour;\n"
    "#endif\n"
    "#ifdef ALPHA_TEST\n"
    "uniform int uAlphaFunc;\n" // -1: no test, else the function less GL_NEVER
    "uniform float uAlphaRef;\n"
    "#endif\n"
    "void main() {\n"
    // A user's clip plane drops what lies on its negative side, pixel by pixel here where Mesa
    // clips the primitive.
    "#ifdef CLIPPING\n"
    "  if (any(lessThan(vClipFirst * uClipFirstOn, vec4(0.0))) || any(lessThan(vClipLast * uClipLastOn, vec4(0.0))))\n"
    "    discard;\n"
    "#endif\n"
    "#ifdef TWO_SIDE\n"
    "  vec4 c = gl_FrontFacing ? vFront : vBack;\n"
    "#else\n"
    "  vec4 c = vFront;\n"
    "#endif\n"
    "#ifdef TEXTURING\n"
    "  {\n"
    "    vec4 t = texture2DProj(uTexture, vTexCoord.xyw);\n"
    "    bool colour = uTextureHas.x > 0.5;\n"
    "    bool alpha = uTextureHas.y > 0.5;\n"
    "    if (uTexEnv == 0) {\n"
    "      c = vec4(colour ? c.rgb * t.rgb : c.rgb, alpha ? c.a * t.a : c.a);\n"
    "    } else if (uTexEnv == 1) {\n"
    "      c = vec4(colour ? t.rgb : c.rgb, alpha ? t.a : c.a);\n"
    "    } else if (uTexEnv == 2) {\n"
    "      c = vec4(mix(c.rgb, t.rgb, alpha ? t.a : 1.0), c.a);\n"
    "    } else {\n"
    "      c = vec4(colour ? mix(c.rgb, uTexEnvColour.rgb, t.rgb) : c.rgb, alpha ? c.a * t.a : c.a);\n"
    "    }\n"
    "  }\n"
    "#endif\n"
    "#ifdef FOG\n"
    "  {\n"
    "    float f;\n"
    "    if (uFog.x == 0.0) {\n"
    "      f = vFogDistance * uFog.y + uFog.z;\n"
    "    } else if (uFog.x == 1.0) {\n"
    "      f = exp2(-(vFogDistance * uFog.w));\n"
    "    } else {\n"
    "      float t = vFogDistance * uFog.w;\n"
    "      f = exp2(-(t * t));\n"
    "    }\n"
    "    c.rgb = mix(uFogColour.rgb, c.rgb, clamp(f, 0.0, 1.0));\n"
    "  }\n"
    "#endif\n"
    "#ifdef ALPHA_TEST\n"
    "  if (uAlphaFunc >= 0) {\n"
    "    float a = c.a;\n"
    "    bool pass = uAlphaFunc == 7 || (uAlphaFunc == 1 && a < uAlphaRef) || (uAlphaFunc == 2 && a == uAlphaRef) ||\n"
    "                (uAlphaFunc == 3 && a <= uAlphaRef) || (uAlphaFunc == 4 && a > uAlphaRef) ||\n"
    "                (uAlphaFunc == 5 && a != uAlphaRef) || (uAlphaFunc == 6 && a >= uAlphaRef);\n"
    "    if (!pass) discard;\n"
    "  }\n"
    "#endif\n"
    "  gl_FragColor = c;\n"
    "}\n";

// The program's uniforms, each with the value WebGL last had, so that only changes are sent.
enum UniformKind { U_MAT4, U_MAT3, U_VEC4, U_FLOAT, U_INT, U_VEC2 };
const int kMostElements = 10;
struct Uniform {
    const char* name;
    UniformKind kind;
    int count; // array length
    GLint location;
    int known;
    float value[40];
    // A vec4 array's elements, each its own location (-1 past what the program uses), so that
    // only the run of vectors that changed is sent: WebGL's cost grows with what a call sends.
    GLint elements[kMostElements];
};

// The program's uniforms, each named by its slot: X(slot, name in the shaders, kind, array length).
#define ZYR_GL11_UNIFORMS(X)                                                                                           \
    X(S_MODEL_VIEW, "uModelView", U_MAT4, 1)                                                                           \
    X(S_PROJECTION, "uProjection", U_MAT4, 1)                                                                          \
    X(S_NORMAL_MATRIX, "uNormalMatrix", U_MAT3, 1)                                                                     \
    X(S_TEXTURE_MATRIX, "uTextureMatrix", U_MAT4, 1)                                                                   \
    X(S_TEX_GEN_MODE, "uTexGenMode", U_VEC4, 1)                                                                        \
    X(S_TEX_GEN_OBJECT, "uTexGenObject", U_VEC4, 4)                                                                    \
    X(S_TEX_GEN_EYE, "uTexGenEye", U_VEC4, 4)                                                                          \
    X(S_LOCAL_VIEWER, "uLocalViewer", U_INT, 1)                                                                        \
    X(S_SCENE_AMBIENT, "uSceneAmbient", U_VEC4, 1)                                                                     \
    X(S_MATERIAL, "uMaterial", U_VEC4, 10)                                                                             \
    X(S_COLOUR_MATERIAL, "uColourMaterial", U_VEC4, 2)                                                                 \
    X(S_LIGHT_AMBIENT, "uLightAmbient", U_VEC4, 8)                                                                     \
    X(S_LIGHT_DIFFUSE, "uLightDiffuse", U_VEC4, 8)                                                                     \
    X(S_LIGHT_SPECULAR, "uLightSpecular", U_VEC4, 8)                                                                   \
    X(S_LIGHT_POSITION, "uLightPosition", U_VEC4, 8)                                                                   \
    X(S_LIGHT_HALF, "uLightHalf", U_VEC4, 8)                                                                           \
    X(S_LIGHT_SPOT, "uLightSpot", U_VEC4, 8)                                                                           \
    X(S_LIGHT_ATTENUATION, "uLightAttenuation", U_VEC4, 8)                                                             \
    X(S_POINT_SIZE, "uPointSize", U_FLOAT, 1)                                                                          \
    X(S_VIEWPORT, "uViewport", U_VEC4, 1)                                                                              \
    X(S_TEXTURE, "uTexture", U_INT, 1)                                                                                 \
    X(S_TEXTURE_HAS, "uTextureHas", U_VEC2, 1)                                                                         \
    X(S_TEX_ENV, "uTexEnv", U_INT, 1)                                                                                  \
    X(S_TEX_ENV_COLOUR, "uTexEnvColour", U_VEC4, 1)                                                                    \
    X(S_FOG, "uFog", U_VEC4, 1)                                                                                        \
    X(S_FOG_COLOUR, "uFogColour", U_VEC4, 1)                                                                           \
    X(S_CLIP_PLANE, "uClipPlane", U_VEC4, 8)                                                                           \
    X(S_CLIP_FIRST_ON, "uClipFirstOn", U_VEC4, 1)                                                                      \
    X(S_CLIP_LAST_ON, "uClipLastOn", U_VEC4, 1)                                                                        \
    X(S_ALPHA_FUNC, "uAlphaFunc", U_INT, 1)                                                                            \
    X(S_ALPHA_REF, "uAlphaRef", U_FLOAT, 1)

#define ZYR_GL11_SLOT(slot, name, kind, count) slot,
enum UniformSlot { ZYR_GL11_UNIFORMS(ZYR_GL11_SLOT) S_COUNT };
#undef ZYR_GL11_SLOT

// What a program compiles in, as the bits of its key; the number of lights on is the key's
// bits from kLightsShift up.
enum ProgramFeature {
    P_TEXTURING = 1,
    P_FOG = 2,
    P_CLIPPING = 4,
    P_LIGHTING = 8,
    P_TWO_SIDE = 16,
    P_DIRECTIONAL = 32, // every light on is far away and no spot, and so is the viewer
    P_ALPHA_TEST = 64,
    P_POINTS = 128,
    P_NORMALIZE = 256,
    P_COLOUR_MATERIAL = 512,
    P_SPECULAR = 1024, // some light's specular and a material's specular are both other than 0
    P_RIGID = 2048,    // the model-view only turns and moves: it is its own normal matrix
};
const int kLightsShift = 12;
const char* const kFeatureDefines[] = {"TEXTURING",   "FOG",        "CLIPPING", "LIGHTING",  "TWO_SIDE",
                                       "DIRECTIONAL", "ALPHA_TEST", "POINTS",   "NORMALIZE", "COLOUR_MATERIAL",
                                       "SPECULAR",    "RIGID"};
const int kFeatureCount = (int)(sizeof kFeatureDefines / sizeof kFeatureDefines[0]);

// One program per key, made when first needed and kept for the context's life; past
// kProgramSlots keys the oldest made gives its slot up.
const int kProgramSlots = 16;
struct Program {
    GLuint object;
    int key;
    Uniform uniforms[S_COUNT];
};

struct Drawing {
    int context; // the context the objects below belong to
    Program programs[kProgramSlots];
    int programsMade;
    int current; // the slot of the program in use, or -1
    GLuint streamBuffer;
    GLuint listBuffer; // every list's corners, so that drawing one list after another re-points nothing
    int listCapacity;  // in corners
    int listUsed;      // corners put in since the buffer was last emptied
    int listFreed;     // of those, the corners of lists deleted or made again since
    int listFilling;   // names that emptying, or 0 before the first
    GLuint boundBuffer;
    int arrayEnabled[A_COUNT];
    float constant[A_COUNT][4]; // the value of an attribute whose array is off
    int constantKnown[A_COUNT];
    int attributesFor; // whether the pointers are set for boundBuffer
    Uniform uniforms[S_COUNT];
    float* corners; // scratch for the corners of a primitive
    int cornerCapacity;
    Vertex* substituted; // scratch for a list's vertices with inherited attributes
    int substitutedCapacity;
};

Drawing drawing = {};
int fillings = 0; // counts the lists' buffer's fillings in every context, so no stale one matches
const int kMinListCorners = 4096;

#define ZYR_GL11_UNIFORM(slot, name, kind, count) {name, kind, count, -1, 0, {}, {}},
const Uniform kUniforms[S_COUNT] = {ZYR_GL11_UNIFORMS(ZYR_GL11_UNIFORM)};
#undef ZYR_GL11_UNIFORM

int uniformFloats(const Uniform& u) {
    switch (u.kind) {
    case U_MAT4:
        return 16;
    case U_MAT3:
        return 9;
    case U_VEC4:
        return 4 * u.count;
    case U_VEC2:
        return 2;
    default:
        return u.count;
    }
}

void setUniform(UniformSlot slot, const float* values) {
    Uniform& u = drawing.programs[drawing.current].uniforms[slot];
    if (u.location < 0) {
        return; // not in this program
    }
    int floats = uniformFloats(u);
    if (u.known && memcmp(u.value, values, sizeof(float) * (size_t)floats) == 0) {
        return;
    }
    if (u.kind == U_VEC4 && u.count > 1 && u.known) {
        int first = 0, last = u.count - 1;
        while (memcmp(u.value + 4 * first, values + 4 * first, 4 * sizeof(float)) == 0) {
            first++;
        }
        while (memcmp(u.value + 4 * last, values + 4 * last, 4 * sizeof(float)) == 0) {
            last--;
        }
        while (last >= first && u.elements[last] < 0) {
            last--;
        }
        memcpy(u.value, values, sizeof(float) * (size_t)floats);
        if (last >= first) {
            emscripten_glUniform4fv(u.elements[first], last - first + 1, values + 4 * first);
        }
        return;
    }
    memcpy(u.value, values, sizeof(float) * (size_t)floats);
    u.known = 1;
    switch (u.kind) {
    case U_MAT4:
        emscripten_glUniformMatrix4fv(u.location, 1, GL_FALSE, values);
        break;
    case U_MAT3:
        emscripten_glUniformMatrix3fv(u.location, 1, GL_FALSE, values);
        break;
    case U_VEC4:
        emscripten_glUniform4fv(u.location, u.count, values);
        break;
    case U_VEC2:
        emscripten_glUniform2fv(u.location, 1, values);
        break;
    case U_FLOAT:
        emscripten_glUniform1fv(u.location, u.count, values);
        break;
    case U_INT:
        emscripten_glUniform1i(u.location, (GLint)values[0]);
        break;
    }
}

void setUniformInt(UniformSlot slot, int value) {
    float v = (float)value;
    setUniform(slot, &v);
}

void checkShader(GLuint shader) {
    GLint compiled = 0;
    emscripten_glGetShaderiv(shader, kCompileStatus, &compiled);
    if (!compiled) {
        char log[2048] = "";
        emscripten_glGetShaderInfoLog(shader, (GLsizei)sizeof log, nullptr, log);
        fprintf(stderr, "zyr: the OpenGL 1.1 subset's shader did not compile: %s\n", log);
    }
}

GLuint compileShader(GLenum type, const char* const* parts, int count) {
    GLuint shader = emscripten_glCreateShader(type);
    emscripten_glShaderSource(shader, count, parts, nullptr);
    emscripten_glCompileShader(shader);
    checkShader(shader);
    return shader;
}

void setUpProgram(Program& p, int key) {
    char defines[512];
    int used = 0;
    defines[0] = '\0';
    for (int f = 0; f < kFeatureCount; f++) {
        if (key & (1 << f)) {
            used += snprintf(defines + used, sizeof defines - (size_t)used, "#define %s 1\n", kFeatureDefines[f]);
        }
    }
    if (p.object != 0) {
        emscripten_glDeleteProgram(p.object);
    }
    p.object = emscripten_glCreateProgram();
    p.key = key;
    const char* const kLightIndex[kLightCount] = {"#define LIGHT 0\n", "#define LIGHT 1\n", "#define LIGHT 2\n",
                                                  "#define LIGHT 3\n", "#define LIGHT 4\n", "#define LIGHT 5\n",
                                                  "#define LIGHT 6\n", "#define LIGHT 7\n"};
    const char* vertex[3 + 3 * kLightCount] = {defines, kVertexSource};
    int parts = 2;
    for (int i = 0; i < key >> kLightsShift; i++) {
        vertex[parts++] = kLightIndex[i];
        vertex[parts++] = kLightSource;
        vertex[parts++] = "#undef LIGHT\n";
    }
    vertex[parts++] = kVertexTail;
    const char* fragment[2] = {defines, kFragmentSource};
    GLuint vertexShader = compileShader(kVertexShader, vertex, parts);
    GLuint fragmentShader = compileShader(kFragmentShader, fragment, 2);
    emscripten_glAttachShader(p.object, vertexShader);
    emscripten_glAttachShader(p.object, fragmentShader);
    for (int a = 0; a < A_COUNT; a++) {
        emscripten_glBindAttribLocation(p.object, (GLuint)a, kAttributeName[a]);
    }
    emscripten_glLinkProgram(p.object);
    GLint linked = 0;
    emscripten_glGetProgramiv(p.object, kLinkStatus, &linked);
    if (!linked) {
        char log[2048] = "";
        emscripten_glGetProgramInfoLog(p.object, (GLsizei)sizeof log, nullptr, log);
        fprintf(stderr, "zyr: the OpenGL 1.1 subset's shader did not link: %s\n", log);
    }
    // The program keeps what it was linked from.
    emscripten_glDeleteShader(vertexShader);
    emscripten_glDeleteShader(fragmentShader);
    for (int s = 0; s < S_COUNT; s++) {
        p.uniforms[s] = kUniforms[s];
        p.uniforms[s].location = emscripten_glGetUniformLocation(p.object, kUniforms[s].name);
        for (int e = 0; e < kMostElements; e++) {
            p.uniforms[s].elements[e] = -1;
        }
        if (kUniforms[s].kind == U_VEC4 && kUniforms[s].count > 1 && p.uniforms[s].location >= 0) {
            for (int e = 0; e < kUniforms[s].count && e < kMostElements; e++) {
                char element[64];
                snprintf(element, sizeof element, "%s[%d]", kUniforms[s].name, e);
                p.uniforms[s].elements[e] = emscripten_glGetUniformLocation(p.object, element);
            }
        }
    }
}

void useProgram(int key) {
    if (drawing.current >= 0 && drawing.programs[drawing.current].key == key) {
        return;
    }
    int made = drawing.programsMade < kProgramSlots ? drawing.programsMade : kProgramSlots;
    int slot = 0;
    while (slot < made && drawing.programs[slot].key != key) {
        slot++;
    }
    if (slot == made) {
        slot = drawing.programsMade % kProgramSlots;
        setUpProgram(drawing.programs[slot], key);
        drawing.programsMade++;
    }
    emscripten_glUseProgram(drawing.programs[slot].object);
    drawing.current = slot;
}

int programHas(int feature) { return drawing.programs[drawing.current].key & feature; }

// 1 when the model-view's upper 3 x 3 is orthogonal (its columns of length 1 and at right angles,
// to within what its float copy keeps), so that it is its own inverse transpose.
int turnsAndMovesOnly(const Matrix& matrix) {
    const double* m = matrix.m;
    for (int i = 0; i < 3; i++) {
        for (int j = i; j < 3; j++) {
            double dot = m[4 * i] * m[4 * j] + m[4 * i + 1] * m[4 * j + 1] + m[4 * i + 2] * m[4 * j + 2];
            if (fabs(dot - (i == j ? 1.0 : 0.0)) > 1e-7) {
                return 0;
            }
        }
    }
    return 1;
}

// The program for the state in force, drawing in WebGL's mode drawMode.
int programKey(GLenum drawMode, int clipping) {
    int texturing = gl.texturing && textureReady();
    // Mesa's llvmpipe rounds a textured colour as its own fixed function does only in a shader
    // that may discard: texturing compiles the alpha test in too.
    int key = (texturing ? P_TEXTURING | P_ALPHA_TEST : 0) | (gl.fog ? P_FOG : 0) | (clipping ? P_CLIPPING : 0) |
              (gl.alphaTest ? P_ALPHA_TEST : 0) | (drawMode == GL_POINTS ? P_POINTS : 0) |
              (gl.normalize ? P_NORMALIZE : 0);
    if (!gl.lighting) {
        return key;
    }
    key |= P_LIGHTING | (gl.twoSide ? P_TWO_SIDE : 0) | (gl.colourMaterial ? P_COLOUR_MATERIAL : 0) |
           (turnsAndMovesOnly(gl.modelView[gl.modelViewTop]) ? P_RIGID : 0);
    int lights = 0;
    int directional = !gl.localViewer;
    int specular = gl.colourMaterial && gl.colourMaterialMode == GL_SPECULAR;
    for (int i = 0; i < kLightCount; i++) {
        const Light& light = gl.lights[i];
        if (!light.enabled) {
            continue;
        }
        lights++;
        directional = directional && light.position[3] == 0.0f && light.spotCutoff == 180.0f;
        for (int face = 0; face < (gl.twoSide ? 2 : 1); face++) {
            for (int c = 0; c < 3; c++) {
                specular = specular || (light.specular[c] != 0.0f && gl.material[face].specular[c] != 0.0f);
            }
        }
    }
    return key | (directional ? P_DIRECTIONAL : 0) | (specular ? P_SPECULAR : 0) | lights << kLightsShift;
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
    // cofactors[row * 3 + column]; the inverse transpose is cofactor / determinant, column by column.
    for (int row = 0; row < 3; row++) {
        for (int column = 0; column < 3; column++) {
            out[column * 3 + row] = (float)(cofactors[row * 3 + column] * scale);
        }
    }
}

// The uniforms for the state in force now.
void sendState(GLenum drawMode) {
    int clipping = 0;
    for (int i = 0; i < kClipPlanes; i++) {
        clipping = clipping || gl.clipEnabled[i];
    }
    useProgram(programKey(drawMode, clipping));
    float planes[4 * kClipPlanes];
    for (int i = 0; i < 4 * kClipPlanes; i++) {
        planes[i] = (float)gl.clipPlanes[i / 4][i % 4];
    }
    setUniform(S_CLIP_PLANE, planes);
    if (clipping) {
        float first[4], last[4];
        for (int i = 0; i < kClipPlanes; i++) {
            (i < 4 ? first[i] : last[i - 4]) = gl.clipEnabled[i] ? 1.0f : 0.0f;
        }
        setUniform(S_CLIP_FIRST_ON, first);
        setUniform(S_CLIP_LAST_ON, last);
    }
    float m[16];
    toFloats(gl.modelView[gl.modelViewTop], m);
    setUniform(S_MODEL_VIEW, m);
    toFloats(gl.projection[gl.projectionTop], m);
    setUniform(S_PROJECTION, m);
    int sphereMap = 0;
    if (programHas(P_TEXTURING)) {
        float modes[4], object[16], eye[16];
        for (int k = 0; k < 4; k++) {
            const TexGen& g = gl.texGen[k];
            modes[k] = !g.enabled ? 0.0f : g.mode == GL_OBJECT_LINEAR ? 1.0f : g.mode == GL_EYE_LINEAR ? 2.0f : 3.0f;
            sphereMap = sphereMap || modes[k] == 3.0f;
            for (int c = 0; c < 4; c++) {
                object[4 * k + c] = (float)g.objectPlane[c];
                eye[4 * k + c] = (float)g.eyePlane[c];
            }
        }
        setUniform(S_TEX_GEN_MODE, modes);
        setUniform(S_TEX_GEN_OBJECT, object);
        setUniform(S_TEX_GEN_EYE, eye);
    }
    if ((gl.lighting || sphereMap) && !programHas(P_RIGID)) {
        float normals[9];
        normalMatrix(gl.modelView[gl.modelViewTop], normals);
        setUniform(S_NORMAL_MATRIX, normals);
    }
    if (gl.lighting) {
        setUniformInt(S_LOCAL_VIEWER, gl.localViewer);
        setUniform(S_SCENE_AMBIENT, gl.sceneAmbient);
        float material[40];
        float use[8] = {};
        for (int face = 0; face < 2; face++) {
            const Material& mat = gl.material[face];
            float* out = material + face * 20;
            memcpy(out, mat.ambient, sizeof mat.ambient);
            memcpy(out + 4, mat.diffuse, sizeof mat.diffuse);
            out[8] = mat.shininess;
            for (int c = 0; c < 3; c++) {
                float product = mat.ambient[c] * gl.sceneAmbient[c];
                out[9 + c] = mat.emission[c] + product;
            }
            memcpy(out + 12, mat.specular, sizeof mat.specular);
            memcpy(out + 16, mat.emission, sizeof mat.emission);
            GLenum face_ = face == 0 ? GL_FRONT : GL_BACK;
            if (gl.colourMaterial && (gl.colourMaterialFace == face_ || gl.colourMaterialFace == GL_FRONT_AND_BACK)) {
                GLenum mode = gl.colourMaterialMode;
                use[face * 4 + 0] = mode == GL_AMBIENT || mode == GL_AMBIENT_AND_DIFFUSE ? 1.0f : 0.0f;
                use[face * 4 + 1] = mode == GL_DIFFUSE || mode == GL_AMBIENT_AND_DIFFUSE ? 1.0f : 0.0f;
                use[face * 4 + 2] = mode == GL_SPECULAR ? 1.0f : 0.0f;
                use[face * 4 + 3] = mode == GL_EMISSION ? 1.0f : 0.0f;
            }
        }
        setUniform(S_MATERIAL, material);
        setUniform(S_COLOUR_MATERIAL, use);
        // The lights on, one after another; the slots after them stay 0.
        float ambient[32] = {}, diffuse[32] = {}, specular[32] = {}, position[32] = {}, half[32] = {}, spot[32] = {},
              attenuation[32] = {};
        int i = 0;
        for (int number = 0; number < kLightCount; number++) {
            const Light& light = gl.lights[number];
            if (!light.enabled) {
                continue;
            }
            memcpy(ambient + 4 * i, light.ambient, sizeof light.ambient);
            memcpy(diffuse + 4 * i, light.diffuse, sizeof light.diffuse);
            memcpy(specular + 4 * i, light.specular, sizeof light.specular);
            memcpy(position + 4 * i, light.position, sizeof light.position);
            if (light.position[3] == 0.0f) {
                // A direction normalised in double precision, which rounds as Mesa's does here.
                const double* eye = light.eyePosition;
                double length = sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
                for (int k = 0; k < 3; k++) {
                    position[4 * i + k] = length > 0.0 ? (float)(eye[k] / length) : 0.0f;
                }
                float h[3] = {position[4 * i], position[4 * i + 1], position[4 * i + 2] + 1.0f};
                float hl = sqrtf(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
                for (int k = 0; k < 3; k++) {
                    half[4 * i + k] = hl > 0.0f ? h[k] / hl : 0.0f;
                }
            } else {
                half[4 * i] = half[4 * i + 1] = half[4 * i + 2] = 0.0f;
            }
            half[4 * i + 3] = 0.0f;
            const float* sd = light.spotDirection;
            float spotLength = sqrtf(sd[0] * sd[0] + sd[1] * sd[1] + sd[2] * sd[2]);
            for (int k = 0; k < 3; k++) {
                spot[4 * i + k] = spotLength > 0.0f ? sd[k] / spotLength : 0.0f;
            }
            spot[4 * i + 3] = light.spotCutoff == 180.0f ? -2.0f : (float)cos(light.spotCutoff * M_PI / 180.0);
            memcpy(attenuation + 4 * i, light.attenuation, sizeof light.attenuation);
            attenuation[4 * i + 3] = light.spotExponent;
            i++;
        }
        setUniform(S_LIGHT_AMBIENT, ambient);
        setUniform(S_LIGHT_DIFFUSE, diffuse);
        setUniform(S_LIGHT_SPECULAR, specular);
        setUniform(S_LIGHT_POSITION, position);
        setUniform(S_LIGHT_HALF, half);
        setUniform(S_LIGHT_SPOT, spot);
        setUniform(S_LIGHT_ATTENUATION, attenuation);
    }
    float pointSize = drawMode == GL_POINTS ? gl.pointSize : 0.0f;
    setUniform(S_POINT_SIZE, &pointSize);
    if (drawMode == GL_POINTS) {
        const float viewport[4] = {(float)gl.viewport[0], (float)gl.viewport[1], (float)gl.viewport[2],
                                   (float)gl.viewport[3]};
        setUniform(S_VIEWPORT, viewport);
    }
    if (gl.fog) {
        // Mesa's form: the linear factor as distance x a + b, the exponential ones through exp2.
        float range = gl.fogEnd - gl.fogStart;
        float fog[4] = {gl.fogMode == GL_LINEAR ? 0.0f
                        : gl.fogMode == GL_EXP  ? 1.0f
                                                : 2.0f,
                        range != 0.0f ? -1.0f / range : 0.0f, range != 0.0f ? gl.fogEnd / range : 1.0f,
                        gl.fogMode == GL_EXP ? gl.fogDensity * 1.44269504f : gl.fogDensity * 1.20112241f};
        setUniform(S_FOG, fog);
        setUniform(S_FOG_COLOUR, gl.fogColour);
    }
    if (programHas(P_TEXTURING)) {
        int format = gl.textures[gl.boundTexture].format;
        float has[2] = {format != GL_ALPHA ? 1.0f : 0.0f,
                        format == GL_ALPHA || format == GL_LUMINANCE_ALPHA || format == GL_RGBA ? 1.0f : 0.0f};
        setUniform(S_TEXTURE_HAS, has);
        toFloats(gl.texture[gl.textureTop], m);
        setUniform(S_TEXTURE_MATRIX, m);
        setUniformInt(S_TEXTURE, 0);
        int env = gl.texEnvMode == GL_REPLACE ? 1 : gl.texEnvMode == GL_DECAL ? 2 : gl.texEnvMode == GL_BLEND ? 3 : 0;
        setUniformInt(S_TEX_ENV, env);
        setUniform(S_TEX_ENV_COLOUR, gl.texEnvColour);
    }
    setUniformInt(S_ALPHA_FUNC, gl.alphaTest ? (int)(gl.alphaFunc - GL_NEVER) : -1);
    float ref = gl.alphaRef < 0.0f ? 0.0f : gl.alphaRef > 1.0f ? 1.0f : gl.alphaRef;
    setUniform(S_ALPHA_REF, &ref);
}

void bindCorners(GLuint buffer) {
    if (drawing.boundBuffer != buffer) {
        emscripten_glBindBuffer(kArrayBuffer, buffer);
        drawing.boundBuffer = buffer;
        drawing.attributesFor = 0;
    }
    if (!drawing.attributesFor) {
        for (int a = 0; a < A_COUNT; a++) {
            emscripten_glVertexAttribPointer((GLuint)a, kAttributeSize[a], GL_FLOAT, GL_FALSE,
                                             (GLsizei)(kCornerFloats * sizeof(float)),
                                             (const void*)(kAttributeOffset[a] * sizeof(float)));
        }
        drawing.attributesFor = 1;
    }
}

// An attribute from the buffer, or one value for every corner (an attribute the list inherits).
void attributeFrom(Attribute a, const float* constant) {
    if (constant == nullptr) {
        if (!drawing.arrayEnabled[a]) {
            emscripten_glEnableVertexAttribArray((GLuint)a);
            drawing.arrayEnabled[a] = 1;
        }
        return;
    }
    if (drawing.arrayEnabled[a]) {
        emscripten_glDisableVertexAttribArray((GLuint)a);
        drawing.arrayEnabled[a] = 0;
    }
    float value[4] = {constant[0], constant[1], constant[2], a == A_NORMAL ? 0.0f : constant[3]};
    if (!drawing.constantKnown[a] || memcmp(drawing.constant[a], value, sizeof value) != 0) {
        emscripten_glVertexAttrib4fv((GLuint)a, value);
        memcpy(drawing.constant[a], value, sizeof value);
        drawing.constantKnown[a] = 1;
    }
}

void writeCorner(float* out, const Vertex& v, const Vertex& provoking, int flat) {
    const Vertex& shaded = flat ? provoking : v;
    memcpy(out, v.position, sizeof v.position);
    memcpy(out + 4, shaded.colour, sizeof v.colour);
    memcpy(out + 8, shaded.normal, sizeof v.normal);
    memcpy(out + 11, v.texCoord, sizeof v.texCoord);
    memcpy(out + 15, shaded.position, sizeof v.position);
}

float* cornerScratch(int corners) {
    if (!reserve((void**)&drawing.corners, &drawing.cornerCapacity, corners * kCornerFloats, sizeof(float))) {
        return nullptr;
    }
    return drawing.corners;
}

} // namespace

// A fresh context: its program and buffers, and nothing known of what WebGL holds.
void drawReady() {
    float* corners = drawing.corners;
    int cornerCapacity = drawing.cornerCapacity;
    Vertex* substituted = drawing.substituted;
    int substitutedCapacity = drawing.substitutedCapacity;
    drawing = {};
    drawing.corners = corners;
    drawing.cornerCapacity = cornerCapacity;
    drawing.substituted = substituted;
    drawing.substitutedCapacity = substitutedCapacity;
    drawing.context = gl.context;
    drawing.current = -1;
    emscripten_glGenBuffers(1, &drawing.streamBuffer);
    emscripten_glActiveTexture(kTexture0);
}

// The most corners a primitive of count vertices can make.
int cornersFor(GLenum mode, int count) {
    (void)mode;
    return count * 3 + 6;
}

// The corners of one OpenGL primitive as WebGL points, lines or triangles; corners may be null
// to count them. Each part takes its provoking vertex (OpenGL 1.1's table of them) under GL_FLAT.
int expand(GLenum mode, const Vertex* v, int n, int flat, float* corners, GLenum* drawMode) {
    int made = 0;
    auto put = [&](int a, int provoking) {
        if (corners != nullptr) {
            writeCorner(corners + made * kCornerFloats, v[a], v[provoking], flat);
        }
        made++;
    };
    auto line = [&](int a, int b, int provoking) {
        put(a, provoking);
        put(b, provoking);
    };
    auto triangle = [&](int a, int b, int c, int provoking) {
        put(a, provoking);
        put(b, provoking);
        put(c, provoking);
    };
    switch (mode) {
    case GL_POINTS:
        *drawMode = GL_POINTS;
        for (int i = 0; i < n; i++) {
            put(i, i);
        }
        break;
    case GL_LINES:
        *drawMode = GL_LINES;
        for (int i = 0; i + 1 < n; i += 2) {
            line(i, i + 1, i + 1);
        }
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        *drawMode = GL_LINES;
        for (int i = 0; i + 1 < n; i++) {
            line(i, i + 1, i + 1);
        }
        if (mode == GL_LINE_LOOP && n >= 2) {
            line(n - 1, 0, 0);
        }
        break;
    case GL_TRIANGLES:
        *drawMode = GL_TRIANGLES;
        for (int i = 0; i + 2 < n; i += 3) {
            triangle(i, i + 1, i + 2, i + 2);
        }
        break;
    case GL_TRIANGLE_STRIP:
        *drawMode = GL_TRIANGLES;
        for (int i = 0; i + 2 < n; i++) {
            if (i % 2 == 0) {
                triangle(i, i + 1, i + 2, i + 2);
            } else {
                triangle(i + 1, i, i + 2, i + 2);
            }
        }
        break;
    case GL_TRIANGLE_FAN:
        *drawMode = GL_TRIANGLES;
        for (int i = 1; i + 1 < n; i++) {
            triangle(0, i, i + 1, i + 1);
        }
        break;
    case GL_QUADS:
        // Split as Mesa splits them: from the first corner to the third when smooth, from the
        // second to the fourth (the provoking one, last in both halves) when flat.
        *drawMode = GL_TRIANGLES;
        for (int i = 0; i + 3 < n; i += 4) {
            if (flat) {
                triangle(i, i + 1, i + 3, i + 3);
                triangle(i + 1, i + 2, i + 3, i + 3);
            } else {
                triangle(i, i + 1, i + 2, i + 3);
                triangle(i, i + 2, i + 3, i + 3);
            }
        }
        break;
    case GL_QUAD_STRIP:
        // Quad j is 2j, 2j + 1, 2j + 3, 2j + 2 in order round it; 2j + 3 provokes.
        *drawMode = GL_TRIANGLES;
        for (int i = 0; i + 3 < n; i += 2) {
            triangle(i, i + 1, i + 3, i + 3);
            triangle(i, i + 3, i + 2, i + 3);
        }
        break;
    case GL_POLYGON:
        *drawMode = GL_TRIANGLES;
        for (int i = 1; i + 1 < n; i++) {
            triangle(0, i, i + 1, 0);
        }
        break;
    default:
        *drawMode = GL_TRIANGLES;
        break;
    }
    return made;
}

// An immediate primitive: its corners streamed to WebGL and drawn now.
void drawVertices(GLenum mode, const Vertex* vertices, int count) {
    float* corners = cornerScratch(cornersFor(mode, count));
    if (corners == nullptr) {
        return;
    }
    GLenum drawMode;
    int made = expand(mode, vertices, count, gl.flat, corners, &drawMode);
    if (made == 0) {
        return;
    }
    sendState(drawMode);
    bindCorners(drawing.streamBuffer);
    emscripten_glBufferData(kArrayBuffer, (ZyrGlesSize)made * kCornerFloats * (ZyrGlesSize)sizeof(float), corners,
                            kStreamDraw);
    for (int a = 0; a < A_COUNT; a++) {
        attributeFrom((Attribute)a, nullptr);
    }
    emscripten_glDrawArrays(drawMode, 0, made);
}

namespace {

int listCornersCurrent(const List& list) { return list.cornersIn != 0 && list.cornersIn == drawing.listFilling; }

// Room for corners more in the lists' buffer. When they do not fit, the buffer is emptied and
// every list puts its corners in again when next drawn, which drops those of deleted lists; it
// grows to twice what the living lists need, so that emptying cannot repeat frame after frame.
int listCornerRoom(int corners) {
    if (drawing.listFilling != 0 && drawing.listUsed + corners <= drawing.listCapacity) {
        return 1;
    }
    long needed = (long)drawing.listUsed - drawing.listFreed + corners;
    long capacity = drawing.listCapacity;
    if (capacity < 2 * needed) {
        capacity = 2 * needed > kMinListCorners ? 2 * needed : kMinListCorners;
    }
    if (capacity > 0x7fffffff / (kCornerFloats * (long)sizeof(float))) {
        setError(GL_OUT_OF_MEMORY);
        return 0;
    }
    if (drawing.listBuffer == 0) {
        emscripten_glGenBuffers(1, &drawing.listBuffer);
    }
    emscripten_glBindBuffer(kArrayBuffer, drawing.listBuffer);
    drawing.boundBuffer = drawing.listBuffer;
    drawing.attributesFor = 0;
    if (capacity != drawing.listCapacity || drawing.listFilling == 0) {
        emscripten_glBufferData(kArrayBuffer, (ZyrGlesSize)capacity * kCornerFloats * (ZyrGlesSize)sizeof(float),
                                nullptr, kStaticDraw);
    }
    drawing.listCapacity = (int)capacity;
    drawing.listUsed = 0;
    drawing.listFreed = 0;
    drawing.listFilling = ++fillings;
    return 1;
}

// A shade model op's effect on flat, as glShadeModel takes it (an unknown mode changes nothing).
int flatAfter(const Op& op, int flat) {
    if (op.code != OP_SHADE_MODEL || (op.e[0] != GL_FLAT && op.e[0] != GL_SMOOTH)) {
        return flat;
    }
    return op.e[0] == GL_FLAT;
}

// A list's corners, both shade models of every primitive, put in the lists' buffer. First come
// the primitives each in the shade model it will likely be drawn with (the model in force now, as
// the list's own glShadeModel calls change it), one after another, so that a list drawn as
// expected is one draw call for each run of primitives of one WebGL mode; then each in the other.
void buildListBuffer(List& list) {
    int total = 0;
    for (int i = 0; i < list.opCount; i++) {
        const Op& op = list.ops[i];
        if (op.code == OP_PRIMITIVE) {
            total += 2 * cornersFor(op.e[0], op.count);
        }
    }
    float* corners = cornerScratch(total > 0 ? total : 1);
    if (corners == nullptr) {
        return;
    }
    int made = 0;
    for (int other = 0; other < 2; other++) {
        int expected = gl.flat;
        for (int i = 0; i < list.opCount; i++) {
            Op& op = list.ops[i];
            expected = flatAfter(op, expected);
            if (op.code == OP_PRIMITIVE) {
                int flat = other ? !expected : expected;
                int n = expand(op.e[0], list.vertices + op.first, op.count, flat, corners + made * kCornerFloats,
                               &op.drawMode[flat]);
                op.corners[flat][0] = made;
                op.corners[flat][1] = n;
                made += n;
            }
        }
    }
    if (!listCornerRoom(made)) {
        return;
    }
    int base = drawing.listUsed;
    for (int i = 0; i < list.opCount; i++) {
        Op& op = list.ops[i];
        if (op.code == OP_PRIMITIVE) {
            op.corners[0][0] += base;
            op.corners[1][0] += base;
        }
    }
    bindCorners(drawing.listBuffer);
    if (made > 0) {
        emscripten_glBufferSubData(kArrayBuffer, (ZyrGlesSize)base * kCornerFloats * (ZyrGlesSize)sizeof(float),
                                   (ZyrGlesSize)made * kCornerFloats * (ZyrGlesSize)sizeof(float), corners);
    }
    list.firstCorner = base;
    list.cornerCount = made;
    list.cornersIn = drawing.listFilling;
    drawing.listUsed += made;
}

int inheritsAll(const Op& op, int k) { return op.inherit[k] == op.count; }
int inheritsSome(const Op& op, int k) { return op.inherit[k] > 0 && op.inherit[k] < op.count; }

// A primitive whose first vertices take the current attributes and the rest their own: drawn
// from its vertices with those put in.
void drawSubstituted(const List& list, const Op& op) {
    if (!reserve((void**)&drawing.substituted, &drawing.substitutedCapacity, op.count, sizeof(Vertex))) {
        return;
    }
    Vertex* v = drawing.substituted;
    memcpy(v, list.vertices + op.first, sizeof(Vertex) * (size_t)op.count);
    for (int i = 0; i < op.count; i++) {
        if (i < op.inherit[0]) {
            memcpy(v[i].colour, gl.colour, sizeof gl.colour);
        }
        if (i < op.inherit[1]) {
            memcpy(v[i].normal, gl.normal, sizeof gl.normal);
        }
        if (i < op.inherit[2]) {
            memcpy(v[i].texCoord, gl.texCoord, sizeof gl.texCoord);
        }
    }
    drawVertices(op.e[0], v, op.count);
}

} // namespace

// The primitive at *index of a list and those right after it that can go in the same draw call;
// *index is left on the last one drawn.
void drawListPrimitives(List& list, int* index) {
    if (!listCornersCurrent(list)) {
        buildListBuffer(list);
        if (!listCornersCurrent(list)) {
            return;
        }
    }
    const Op& op = list.ops[*index];
    if (inheritsSome(op, 0) || inheritsSome(op, 1) || inheritsSome(op, 2)) {
        drawSubstituted(list, op);
        return;
    }
    int flat = gl.flat;
    int first = op.corners[flat][0];
    int count = op.corners[flat][1];
    // Normals and texture coordinates set between two primitives change nothing a primitive
    // draws unless it inherits them, and a shade model only which of its corners it draws: such
    // calls run, and the primitives still share a draw call where those corners follow on.
    int next = *index + 1;
    while (next < list.opCount) {
        int skipped = next;
        int afterFlat = flat;
        while (skipped < list.opCount &&
               (list.ops[skipped].code == OP_NORMAL || list.ops[skipped].code == OP_TEX_COORD ||
                list.ops[skipped].code == OP_SHADE_MODEL)) {
            afterFlat = flatAfter(list.ops[skipped], afterFlat);
            skipped++;
        }
        if (skipped == list.opCount) {
            break;
        }
        const Op& after = list.ops[skipped];
        int normalBetween = 0, texCoordBetween = 0;
        for (int i = next; i < skipped; i++) {
            normalBetween = normalBetween || list.ops[i].code == OP_NORMAL;
            texCoordBetween = texCoordBetween || list.ops[i].code == OP_TEX_COORD;
        }
        if (after.code != OP_PRIMITIVE || after.drawMode[afterFlat] != op.drawMode[flat] ||
            after.corners[afterFlat][0] != first + count || inheritsSome(after, 0) || inheritsSome(after, 1) ||
            inheritsSome(after, 2) || (normalBetween && after.inherit[1] > 0) ||
            (texCoordBetween && after.inherit[2] > 0)) {
            break;
        }
        int same = 1;
        for (int k = 0; k < 3; k++) {
            same = same && inheritsAll(after, k) == inheritsAll(op, k);
        }
        if (!same) {
            break;
        }
        for (int i = next; i < skipped; i++) {
            runOp(list, list.ops[i], &i);
        }
        count += after.corners[afterFlat][1];
        flat = afterFlat;
        *index = skipped;
        next = skipped + 1;
    }
    if (count == 0) {
        return;
    }
    sendState(op.drawMode[flat]);
    bindCorners(drawing.listBuffer);
    attributeFrom(A_POSITION, nullptr);
    attributeFrom(A_COLOUR, inheritsAll(op, 0) ? gl.colour : nullptr);
    float normal[4] = {gl.normal[0], gl.normal[1], gl.normal[2], 0.0f};
    attributeFrom(A_NORMAL, inheritsAll(op, 1) ? normal : nullptr);
    attributeFrom(A_TEX_COORD, inheritsAll(op, 2) ? gl.texCoord : nullptr);
    attributeFrom(A_LIGHT_POSITION, nullptr);
    emscripten_glDrawArrays(op.drawMode[flat], first, count);
}

// A list's corners no longer needed: room the next emptying of the buffer gives back.
void listCornersFreed(List& list) {
    if (listCornersCurrent(list)) {
        drawing.listFreed += list.cornerCount;
    }
    list.cornersIn = 0;
}

} // namespace gl11
