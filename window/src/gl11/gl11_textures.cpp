// Textures of OpenGL 1.1 on WebGL 1: the program's texture names kept here (WebGL has no
// default texture and only its own objects), images converted to their internal format and
// packed before WebGL takes them, and sizes that are no power of two refused, since WebGL 1
// samples those as black when they repeat or have mipmaps.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "gl11/gl11_gles.h"
#include "gl11/gl11_state.h"

namespace gl11 {
namespace {

// Takes OpenGL 1.1 texture calls, checks and converts their arguments, and passes them to WebGL
// through the emscripten_gl functions. Calls that may go into a display list are offered to record
// or recordData first. What is not compiled only then runs in an inner function, which
// runTextureOp also calls on replay, so both paths share its checks. The inner functions work on
// the bound entry of gl.textures, a table indexed by texture name that remembers filters, wraps,
// formats and level sizes. The getters and textureReady answer from that table without asking
// WebGL. Converted images pass through one shared scratch buffer.
const GLenum kClampToEdge = 0x812F; // GL_CLAMP_TO_EDGE

// Shared by glTexImage2D and glTexSubImage2D: the next image overwrites it, and reserve gets the
// pointer's address, so no pointer into it should be kept across calls.
unsigned char* pixelScratch;
int pixelScratchCapacity;

// Bytes per texel, as components are unsigned bytes here. The 0 for other formats doubles as the
// test for a format that convert cannot read.
int channelsOf(GLenum format) {
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    case GL_RGBA:
        return 4;
    default:
        return 0;
    }
}

// The base format an internal format names (1 to 4 or a name), or 0.
GLenum baseFormat(GLint internal) {
    switch (internal) {
    case 1:
    case GL_LUMINANCE:
    case GL_LUMINANCE4:
    case GL_LUMINANCE8:
    case GL_LUMINANCE12:
    case GL_LUMINANCE16:
        return GL_LUMINANCE;
    case 2:
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE4_ALPHA4:
    case GL_LUMINANCE6_ALPHA2:
    case GL_LUMINANCE8_ALPHA8:
    case GL_LUMINANCE12_ALPHA4:
    case GL_LUMINANCE12_ALPHA12:
    case GL_LUMINANCE16_ALPHA16:
        return GL_LUMINANCE_ALPHA;
    case 3:
    case GL_RGB:
    case GL_R3_G3_B2:
    case GL_RGB4:
    case GL_RGB5:
    case GL_RGB8:
    case GL_RGB10:
    case GL_RGB12:
    case GL_RGB16:
        return GL_RGB;
    case 4:
    case GL_RGBA:
    case GL_RGBA2:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_RGBA12:
    case GL_RGBA16:
        return GL_RGBA;
    case GL_ALPHA:
    case GL_ALPHA4:
    case GL_ALPHA8:
    case GL_ALPHA12:
    case GL_ALPHA16:
        return GL_ALPHA;
    default:
        return 0;
    }
}

// Clearing the lowest set bit leaves nothing only for a power of two: 64 & 63 is 0, while 96 & 95
// is 64. Zero and negative sizes fail as well.
int powerOfTwo(GLsizei n) { return n > 0 && (n & (n - 1)) == 0; }

// The program's pixels (format, its unpack alignment) as tightly packed texels of base.
int convert(const void* pixels, GLsizei width, GLsizei height, GLenum format, GLenum base, unsigned char* out) {
    int inChannels = channelsOf(format);
    int outChannels = channelsOf(base);
    size_t rowBytes = (size_t)width * inChannels;
    // Rows of the program start at multiples of the unpack alignment. Three RGB texels take 9
    // bytes, and with an alignment of 4 the next row starts at (9 + 3) / 4 * 4 = 12. The output
    // has no such gaps.
    size_t stride = (rowBytes + gl.unpackAlignment - 1) / gl.unpackAlignment * gl.unpackAlignment;
    for (GLsizei y = 0; y < height; y++) {
        const unsigned char* in = (const unsigned char*)pixels + stride * y;
        for (GLsizei x = 0; x < width; x++, in += inChannels) {
            // To RGBA first, as OpenGL converts (luminance copied into red, green and blue), then
            // the components the internal format keeps.
            unsigned char rgba[4] = {0, 0, 0, 255};
            switch (format) {
            // Alpha alone has no colour, so the texel turns black with that alpha.
            case GL_ALPHA:
                rgba[3] = in[0];
                break;
            case GL_LUMINANCE:
                rgba[0] = rgba[1] = rgba[2] = in[0];
                break;
            case GL_LUMINANCE_ALPHA:
                rgba[0] = rgba[1] = rgba[2] = in[0];
                rgba[3] = in[1];
                break;
            // RGB fills three bytes and leaves alpha at 255, which is opaque; RGBA fills all four.
            default:
                memcpy(rgba, in, (size_t)inChannels);
                break;
            }
            switch (base) {
            case GL_ALPHA:
                *out++ = rgba[3];
                break;
            // Luminance is the red component alone, not a weighted sum: an RGB texel of 10, 20, 30
            // is stored as 10.
            case GL_LUMINANCE:
                *out++ = rgba[0];
                break;
            case GL_LUMINANCE_ALPHA:
                *out++ = rgba[0];
                *out++ = rgba[3];
                break;
            // RGB and RGBA are the first three or four bytes of the RGBA texel.
            default:
                memcpy(out, rgba, (size_t)outChannels);
                out += outChannels;
                break;
            }
        }
    }
    return 1;
}

// Looks up a name's entry. With create set, it also grows the table, gives a new entry OpenGL's
// default parameters and makes its WebGL object. Growing may move the table, so a Texture pointer
// or reference from before must not be used after a call that can add a name. Returns null with
// GL_OUT_OF_MEMORY set when the name is too large or memory runs out.
Texture* textureNamed(GLuint name, int create) {
    if (name >= kMaxTextureName) {
        setError(GL_OUT_OF_MEMORY);
        return nullptr;
    }
    if (name >= gl.textureCapacity) {
        if (!create) {
            return nullptr;
        }
        GLuint capacity = gl.textureCapacity ? gl.textureCapacity : 64;
        // Doubles until the name fits as an index: name 100 in an empty table takes 64 to 128.
        // Name 128 would need 256, since the capacity itself is no valid index.
        while (capacity <= name) {
            capacity *= 2;
        }
        // The result goes into a separate variable because a failed realloc leaves the old block
        // allocated, and gl.textures must still point to it.
        void* grown = realloc(gl.textures, sizeof(Texture) * capacity);
        if (grown == nullptr) {
            setError(GL_OUT_OF_MEMORY);
            return nullptr;
        }
        gl.textures = (Texture*)grown;
        // Only the added entries are cleared. Zero means that the name is unused, has no WebGL
        // object and has no image, which the lookups rely on.
        memset(gl.textures + gl.textureCapacity, 0, sizeof(Texture) * (capacity - gl.textureCapacity));
        gl.textureCapacity = capacity;
    }
    Texture* t = &gl.textures[name];
    if (!t->exists && !create) {
        return nullptr;
    }
    // These are OpenGL's initial values. The minifying filter takes mipmaps, so a texture with
    // only level 0 is not ready until the program changes that filter, unless it is 1 x 1.
    if (!t->exists) {
        t->minFilter = GL_NEAREST_MIPMAP_LINEAR;
        t->magFilter = GL_LINEAR;
        t->wrapS = t->wrapT = GL_REPEAT;
    }
    t->exists = 1;
    if (t->object == 0) {
        emscripten_glGenTextures(1, &t->object);
    }
    return t;
}

// Name 0 is an ordinary entry here, so OpenGL's default texture gets its own object and state like
// the others.
Texture* bound() { return textureNamed(gl.boundTexture, 1); }

int checkTarget(GLenum target) {
    if (target == GL_TEXTURE_2D) {
        return 1;
    }
    // These targets are valid in OpenGL 1.1, so they are reported as left out of the subset and
    // not as a wrong enum.
    if (target == GL_TEXTURE_1D || target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D) {
        notInSubset("GL_TEXTURE_1D and the proxy textures");
    } else {
        setError(GL_INVALID_ENUM);
    }
    return 0;
}

// The image of glTexImage2D, checked, converted and packed: 0 when the call is refused.
unsigned char* imageFor(GLint level, GLint internal, GLsizei width, GLsizei height, GLint border, GLenum format,
                        GLenum type, const void* pixels, GLenum* base) {
    *base = baseFormat(internal);
    // Formats that OpenGL 1.1 knows but that are not handled here get the subset message. Anything
    // else is an invalid enum.
    if (*base == 0 || channelsOf(format) == 0) {
        if (format == GL_COLOR_INDEX || format == GL_RED || format == GL_GREEN || format == GL_BLUE ||
            internal == GL_INTENSITY || (internal >= GL_INTENSITY4 && internal <= GL_INTENSITY16)) {
            notInSubset("this texture format");
        } else {
            setError(GL_INVALID_ENUM);
        }
        return nullptr;
    }
    if (type != GL_UNSIGNED_BYTE) {
        notInSubset("a texture of other than unsigned bytes");
        return nullptr;
    }
    if (level < 0 || width < 0 || height < 0 || (border != 0 && border != 1)) {
        setError(GL_INVALID_VALUE);
        return nullptr;
    }
    if (border == 1) {
        notInSubset("a texture border");
        return nullptr;
    }
    // Both sides are tested separately, so 64 x 16 passes. A side of 0 is refused here too.
    if (!powerOfTwo(width) || !powerOfTwo(height)) {
        setError(GL_INVALID_VALUE);
        // The explanation is printed for the first refused texture only, while the error is set
        // each time.
        static int said;
        if (!said) {
            fprintf(stderr,
                    "zyr: glTexImage2D: a %d x %d texture is refused: WebGL 1 draws a texture whose "
                    "sides are no powers of two black when it repeats or has mipmaps\n",
                    width, height);
            said = 1;
        }
        return nullptr;
    }
    // Sized by the format kept, not by the program's: a 4 x 4 RGBA image stored as luminance needs
    // 16 bytes, not 64.
    int bytes = width * height * channelsOf(*base);
    if (!reserve((void**)&pixelScratch, &pixelScratchCapacity, bytes > 0 ? bytes : 1, 1)) {
        return nullptr;
    }
    // Null pixels ask for a texture without contents, usually filled later by glTexSubImage2D. It
    // gets zeros, so the scratch buffer's previous image does not show up in it.
    if (pixels != nullptr) {
        convert(pixels, width, height, format, *base, pixelScratch);
    } else {
        memset(pixelScratch, 0, (size_t)bytes);
    }
    return pixelScratch;
}

// The recorded image: level, width, height, base format, then the packed texels.
struct ImageHeader {
    // The offsets matter only for a sub-image; a whole image has 0 for both.
    GLint level, x, y;
    GLsizei width, height;
    GLenum base;
    // The internal format as the program gave it, kept for level queries and the completeness
    // test. It is 0 for a sub-image, which leaves the level's record alone.
    GLint internal;
};

// Sends packed texels to the bound texture, both for direct calls and on replay. The checks for
// glBegin and for an existing image are made here because they depend on the state when the
// command runs, not when it was recorded.
void upload(const ImageHeader& h, const unsigned char* texels, int sub) {
    if (!gl.inBegin) {
        Texture* t = bound();
        if (t == nullptr) {
            return;
        }
        if (sub) {
            // The format is set with the image of level 0, so 0 means that there is nothing yet to
            // replace a part of.
            if (t->format == 0) {
                setError(GL_INVALID_OPERATION);
                return;
            }
            emscripten_glTexSubImage2D(GL_TEXTURE_2D, h.level, h.x, h.y, h.width, h.height, t->format, GL_UNSIGNED_BYTE,
                                       texels);
            return;
        }
        // WebGL 1 wants the internal format and the format to be the same unsized name, so the
        // base format is given twice and a sized name such as GL_RGB8 never reaches it.
        emscripten_glTexImage2D(GL_TEXTURE_2D, h.level, (GLint)h.base, h.width, h.height, 0, h.base, GL_UNSIGNED_BYTE,
                                texels);
        // The texture's own format and size are those of level 0. textureReady measures the
        // smaller levels against them, and glTexSubImage2D converts to this format.
        if (h.level == 0) {
            t->format = (int)h.base;
            t->width = h.width;
            t->height = h.height;
        }
        // A level beyond the table still goes to WebGL but is not remembered, which keeps the
        // write inside the array.
        if (h.level < kTextureLevels) {
            t->levels[h.level] = {h.width, h.height, h.internal};
        }
    } else {
        setError(GL_INVALID_OPERATION);
    }
}

// While a list is being compiled, header and texels are joined into one block for it, since the
// scratch buffer is overwritten by the next image. A 2 x 2 RGB image adds 12 bytes of texels to
// the header.
void imageCall(int code, const ImageHeader& h, const unsigned char* texels) {
    int bytes = h.width * h.height * channelsOf(h.base);
    if (gl.compiling != 0) {
        int size = (int)sizeof h + bytes;
        unsigned char* block = (unsigned char*)malloc((size_t)size);
        if (block == nullptr) {
            setError(GL_OUT_OF_MEMORY);
            return;
        }
        memcpy(block, &h, sizeof h);
        memcpy(block + sizeof h, texels, (size_t)bytes);
        // The block is freed on the next line, so the list must hold its own copy by the time this
        // returns. Without compileOnly, the image is uploaded now as well.
        int compileOnly = recordData(code, 0, 0, 0, block, size);
        free(block);
        if (compileOnly) {
            return;
        }
    }
    upload(h, texels, code == OP_TEX_SUB_IMAGE);
}

// Sets a parameter in WebGL and remembers it in the table, where the getters and textureReady read
// it.
void texParameter(GLenum target, GLenum name, GLint value) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (!checkTarget(target)) {
        return;
    }
    Texture* t = bound();
    if (t == nullptr) {
        return;
    }
    switch (name) {
    case GL_TEXTURE_MIN_FILTER:
    case GL_TEXTURE_MAG_FILTER:
        emscripten_glTexParameteri(GL_TEXTURE_2D, name, value);
        *(name == GL_TEXTURE_MIN_FILTER ? &t->minFilter : &t->magFilter) = value;
        break;
    case GL_TEXTURE_WRAP_S:
    case GL_TEXTURE_WRAP_T:
        // GL_CLAMP without a border is the edge's texel, bar the border colour's share in GL_LINEAR.
        emscripten_glTexParameteri(GL_TEXTURE_2D, name, value == GL_CLAMP ? (GLint)kClampToEdge : value);
        *(name == GL_TEXTURE_WRAP_S ? &t->wrapS : &t->wrapT) = value;
        break;
    case GL_TEXTURE_PRIORITY:
        break; // WebGL keeps every texture resident
    case GL_TEXTURE_BORDER_COLOR:
        notInSubset("GL_TEXTURE_BORDER_COLOR");
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

// The environment is only stored in gl: OpenGL ES 2, on which WebGL 1 is based, has no fixed
// texture environment to hand it to.
void texEnv(GLenum target, GLenum name, const float* v) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (target != GL_TEXTURE_ENV) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (name == GL_TEXTURE_ENV_MODE) {
        GLenum mode = (GLenum)v[0];
        // The mode is checked before it is stored, so a refused one leaves the previous mode in
        // force.
        if (mode != GL_MODULATE && mode != GL_REPLACE && mode != GL_DECAL && mode != GL_BLEND) {
            setError(GL_INVALID_ENUM);
            return;
        }
        gl.texEnvMode = mode;
    } else if (name == GL_TEXTURE_ENV_COLOR) {
        memcpy(gl.texEnvColour, v, sizeof gl.texEnvColour);
    } else {
        setError(GL_INVALID_ENUM);
    }
}

// Brings the values to a fixed four floats before recording, so replay reads the same size for
// either name. Only the colour has four values to read: glTexEnvf passes the address of a single
// float, and copying four from there would read past it.
void texEnvCall(GLenum target, GLenum name, const float* v) {
    float values[4] = {v[0], 0.0f, 0.0f, 0.0f};
    if (name == GL_TEXTURE_ENV_COLOR) {
        memcpy(values, v, sizeof values);
    }
    if (recordData(OP_TEX_ENV, target, name, 0, values, (int)sizeof values)) {
        return;
    }
    texEnv(target, name, values);
}

} // namespace

void bindTexture(GLuint name) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    // A name that glGenTextures never gave out is created here, as OpenGL 1.1 allows. The bound
    // name changes only once the entry exists, so a failure keeps the previous texture bound.
    Texture* t = textureNamed(name, 1);
    if (t == nullptr) {
        return;
    }
    gl.boundTexture = name;
    emscripten_glBindTexture(GL_TEXTURE_2D, t->object);
}

// Whether the bound texture is complete: an image at level 0 and, where the minifying filter
// takes mipmaps, every level down to 1 x 1, each half the size of the one above (a side of 1
// stays 1) and of level 0's format. OpenGL 1.1 draws with an incomplete texture as if texturing
// were off; WebGL would sample it black.
int textureReady() {
    // Covers the empty table as well, where the bound name 0 equals the capacity 0 and there is no
    // entry to read.
    if (gl.boundTexture >= gl.textureCapacity) {
        return 0;
    }
    const Texture& t = gl.textures[gl.boundTexture];
    if (t.format == 0 || t.width == 0 || t.height == 0) {
        return 0;
    }
    // These two filters read level 0 only, so the smaller levels do not matter.
    if (t.minFilter == GL_NEAREST || t.minFilter == GL_LINEAR) {
        return 1;
    }
    GLsizei width = t.width, height = t.height;
    // An 8 x 2 texture needs 4 x 1, 2 x 1 and 1 x 1 at levels 1 to 3. The loop ends after 1 x 1,
    // and a 1 x 1 texture needs no further level.
    for (int level = 1; width > 1 || height > 1; level++) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        if (level >= kTextureLevels) {
            return 0;
        }
        const TextureLevel& l = t.levels[level];
        // Base formats are compared, so GL_RGB8 at level 0 and GL_RGB5 at level 1 agree. A level
        // never given has width 0 and fails on its size.
        if (l.width != width || l.height != height || baseFormat(l.internal) != (GLenum)t.format) {
            return 0;
        }
    }
    return 1;
}

// The names go with the context (their WebGL objects with it).
void texturesReset() {
    // The capacity goes to 0 with the pointer, because lookups test it before they index the
    // table. The next name used then starts a new table.
    free(gl.textures);
    gl.textures = nullptr;
    gl.textureCapacity = 0;
    gl.boundTexture = 0;
}

// glCopyTexImage2D (sub 0) or glCopyTexSubImage2D (sub 1) with the arguments as recorded.
void copyImage(int sub, const GLint* a) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    Texture* t = bound();
    if (t == nullptr) {
        return;
    }
    // The seven numbers mean different things in the two calls, so each branch reads the array by
    // its own layout.
    if (sub) {
        // level, x offset, y offset, x, y, width, height
        if (t->format == 0) {
            setError(GL_INVALID_OPERATION);
            return;
        }
        emscripten_glCopyTexSubImage2D(GL_TEXTURE_2D, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        return;
    }
    // level, internal format, x, y, width, height, border
    GLenum base = baseFormat(a[1]);
    if (base == 0) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (a[0] < 0 || a[4] < 0 || a[5] < 0 || (a[6] != 0 && a[6] != 1)) {
        setError(GL_INVALID_VALUE);
        return;
    }
    if (a[6] == 1) {
        notInSubset("a texture border");
        return;
    }
    if (!powerOfTwo(a[4]) || !powerOfTwo(a[5])) {
        setError(GL_INVALID_VALUE);
        return;
    }
    // WebGL takes only unsized formats here, hence the base format. The program's internal format
    // is kept in the level's record below.
    emscripten_glCopyTexImage2D(GL_TEXTURE_2D, a[0], base, a[2], a[3], a[4], a[5], 0);
    if (a[0] == 0) {
        t->format = (int)base;
        t->width = a[4];
        t->height = a[5];
    }
    if (a[0] < kTextureLevels) {
        t->levels[a[0]] = {a[4], a[5], a[1]};
    }
}

// Both copy calls have exactly seven arguments, so one fixed block serves them. The pixels are not
// recorded: replay copies what the framebuffer holds at that time.
void copyCall(int code, const GLint* a) {
    if (recordData(code, 0, 0, 0, a, (int)(sizeof(GLint) * 7))) {
        return;
    }
    copyImage(code == OP_COPY_TEX_SUB_IMAGE, a);
}

// Replays one recorded command. It calls the inner functions and not the gl entry points, which
// would offer the command for recording again.
void runTextureOp(const List& list, const Op& op) {
    const unsigned char* data = (const unsigned char*)opData(list, op);
    switch (op.code) {
    case OP_BIND_TEXTURE:
        bindTexture(op.e[0]);
        break;
    case OP_TEX_PARAMETER:
        texParameter(op.e[0], op.e[1], (GLint)op.d[0]);
        break;
    case OP_TEX_ENV:
        texEnv(op.e[0], op.e[1], (const float*)data);
        break;
    case OP_TEX_IMAGE:
    case OP_TEX_SUB_IMAGE: {
        ImageHeader h;
        // The header is copied out, so the recorded bytes need no particular alignment. The texels
        // follow directly after it.
        memcpy(&h, data, sizeof h);
        upload(h, data + sizeof h, op.code == OP_TEX_SUB_IMAGE);
        break;
    }
    case OP_COPY_TEX_IMAGE:
    case OP_COPY_TEX_SUB_IMAGE:
        copyImage(op.code == OP_COPY_TEX_SUB_IMAGE, (const GLint*)data);
        break;
    default:
        break;
    }
}

} // namespace gl11

using namespace gl11;

extern "C" {

// Hands out the lowest unused names, starting at 1 because 0 is the default texture. With 1 and 3
// in use, a count of 3 gives 2, 4 and 5. It runs at once even while a list is compiled, as OpenGL
// leaves this call out of lists.
void glGenTextures(GLsizei count, GLuint* names) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (count < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    GLuint name = 1;
    for (GLsizei i = 0; i < count; i++, name++) {
        // Stops at the capacity, where textureNamed grows the table for the new name.
        while (name < gl.textureCapacity && gl.textures[name].exists) {
            name++;
        }
        // Marks the name as used right away, so a later call does not give it out again even if it
        // was never bound.
        Texture* t = textureNamed(name, 1);
        if (t == nullptr) {
            return;
        }
        names[i] = name;
    }
}

void glDeleteTextures(GLsizei count, const GLuint* names) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (count < 0) {
        setError(GL_INVALID_VALUE);
        return;
    }
    for (GLsizei i = 0; i < count; i++) {
        GLuint name = names[i];
        // Zero and unknown names are skipped silently, as OpenGL asks. This also covers a name
        // listed twice, since its entry was cleared the first time.
        if (name == 0 || name >= gl.textureCapacity || !gl.textures[name].exists) {
            continue;
        }
        // Deleting the bound texture goes back to texture 0, in WebGL as well as in
        // gl.boundTexture.
        if (gl.boundTexture == name) {
            bindTexture(0);
        }
        Texture& t = gl.textures[name];
        if (t.object != 0) {
            emscripten_glDeleteTextures(1, &t.object);
        }
        // Clearing the entry frees the name for glGenTextures and drops the old object and format,
        // so a reused name starts with no image.
        t = {};
    }
}

GLboolean glIsTexture(GLuint name) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return GL_FALSE;
    }
    return name != 0 && name < gl.textureCapacity && gl.textures[name].exists ? GL_TRUE : GL_FALSE;
}

GLboolean glAreTexturesResident(GLsizei count, const GLuint* names, GLboolean* resident) {
    for (GLsizei i = 0; i < count; i++) {
        resident[i] = glIsTexture(names[i]);
    }
    return GL_TRUE;
}

// Priorities are only hints in OpenGL, so ignoring them does not change what is drawn.
void glPrioritizeTextures(GLsizei, const GLuint*, const GLclampf*) {}

void glBindTexture(GLenum target, GLuint name) {
    if (record(OP_BIND_TEXTURE, name)) {
        return;
    }
    if (checkTarget(target)) {
        bindTexture(name);
    }
}

// The image is checked and converted at once, even while a list is compiled, so the list depends
// neither on the program's memory nor on a later unpack alignment.
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const GLvoid* pixels) {
    if (!checkTarget(target)) {
        return;
    }
    GLenum base;
    unsigned char* texels = imageFor(level, internal, width, height, border, format, type, pixels, &base);
    if (texels == nullptr) {
        return;
    }
    ImageHeader h = {level, 0, 0, width, height, base, internal};
    imageCall(OP_TEX_IMAGE, h, texels);
}

void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                     GLenum type, const GLvoid* pixels) {
    if (!checkTarget(target)) {
        return;
    }
    Texture* t = bound();
    if (t == nullptr || t->format == 0) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    // The table's width and height are those of level 0, so only that level is measured here. In a
    // texture 64 wide, x = 60 with width 8 reaches 68 and is refused.
    if (x < 0 || y < 0 || width < 0 || height < 0 || (level == 0 && (x + width > t->width || y + height > t->height))) {
        setError(GL_INVALID_VALUE);
        return;
    }
    if (channelsOf(format) == 0) {
        setError(GL_INVALID_ENUM);
        return;
    }
    if (type != GL_UNSIGNED_BYTE) {
        notInSubset("a texture of other than unsigned bytes");
        return;
    }
    int bytes = width * height * channelsOf((GLenum)t->format);
    if (!reserve((void**)&pixelScratch, &pixelScratchCapacity, bytes > 0 ? bytes : 1, 1)) {
        return;
    }
    // Converted to the texture's format, not the one given, because WebGL 1 requires a sub-image
    // to match the format of its texture.
    convert(pixels, width, height, format, (GLenum)t->format, pixelScratch);
    ImageHeader h = {level, x, y, width, height, (GLenum)t->format, 0};
    imageCall(OP_TEX_SUB_IMAGE, h, pixelScratch);
}

void glTexParameteri(GLenum target, GLenum name, GLint value) {
    if (!record(OP_TEX_PARAMETER, target, name, 0, value)) {
        texParameter(target, name, value);
    }
}

// The enum values passed as floats are small enough to be exact, so the cast gives back the same
// constant.
void glTexParameterf(GLenum target, GLenum name, GLfloat value) { glTexParameteri(target, name, (GLint)value); }

void glTexParameteriv(GLenum target, GLenum name, const GLint* values) {
    if (name == GL_TEXTURE_BORDER_COLOR) {
        notInSubset("GL_TEXTURE_BORDER_COLOR");
        return;
    }
    glTexParameteri(target, name, values[0]);
}

void glTexParameterfv(GLenum target, GLenum name, const GLfloat* values) {
    if (name == GL_TEXTURE_BORDER_COLOR) {
        notInSubset("GL_TEXTURE_BORDER_COLOR");
        return;
    }
    glTexParameteri(target, name, (GLint)values[0]);
}

void glTexEnvfv(GLenum target, GLenum name, const GLfloat* values) { texEnvCall(target, name, values); }

void glTexEnvf(GLenum target, GLenum name, GLfloat value) {
    // The colour needs four values and only one is given here.
    if (name == GL_TEXTURE_ENV_COLOR) {
        setError(GL_INVALID_ENUM);
        return;
    }
    texEnvCall(target, name, &value);
}

void glTexEnvi(GLenum target, GLenum name, GLint value) { glTexEnvf(target, name, (GLfloat)value); }

void glCopyTexImage2D(GLenum target, GLint level, GLenum internal, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLint border) {
    if (checkTarget(target)) {
        const GLint a[7] = {level, (GLint)internal, x, y, width, height, border};
        copyCall(OP_COPY_TEX_IMAGE, a);
    }
}

void glCopyTexSubImage2D(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y, GLsizei width,
                         GLsizei height) {
    if (checkTarget(target)) {
        const GLint a[7] = {level, xOffset, yOffset, x, y, width, height};
        copyCall(OP_COPY_TEX_SUB_IMAGE, a);
    }
}

void glGetTexParameteriv(GLenum target, GLenum name, GLint* values) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (!checkTarget(target)) {
        return;
    }
    const Texture* t = bound();
    if (t == nullptr) {
        return;
    }
    switch (name) {
    case GL_TEXTURE_MIN_FILTER:
        values[0] = t->minFilter;
        break;
    case GL_TEXTURE_MAG_FILTER:
        values[0] = t->magFilter;
        break;
    case GL_TEXTURE_WRAP_S:
        values[0] = t->wrapS;
        break;
    case GL_TEXTURE_WRAP_T:
        values[0] = t->wrapT;
        break;
    case GL_TEXTURE_PRIORITY:
    case GL_TEXTURE_RESIDENT:
        values[0] = 1;
        break;
    // The border colour cannot be set, so its initial value of four zeros is the answer. The
    // caller's array must have room for four.
    case GL_TEXTURE_BORDER_COLOR:
        values[0] = values[1] = values[2] = values[3] = 0;
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

void glGetTexParameterfv(GLenum target, GLenum name, GLfloat* values) {
    GLint v[4] = {0, 0, 0, 0};
    glGetTexParameteriv(target, name, v);
    // Only the border colour has four values; for other names the caller may have given room for
    // one float.
    for (int i = 0; i < (name == GL_TEXTURE_BORDER_COLOR ? 4 : 1); i++) {
        values[i] = (GLfloat)v[i];
    }
}

void glGetTexLevelParameteriv(GLenum target, GLint level, GLenum name, GLint* values) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (!checkTarget(target)) {
        return;
    }
    if (level < 0 || level >= kTextureLevels) {
        setError(GL_INVALID_VALUE);
        return;
    }
    const Texture* t = bound();
    if (t == nullptr) {
        return;
    }
    const TextureLevel& l = t->levels[level];
    // A level without an image has internal format 0, so its base is 0 and the component sizes
    // below come out as 0.
    GLenum base = baseFormat(l.internal);
    int hasColour = base == GL_RGB || base == GL_RGBA;
    int hasAlpha = base == GL_ALPHA || base == GL_LUMINANCE_ALPHA || base == GL_RGBA;
    int hasLuminance = base == GL_LUMINANCE || base == GL_LUMINANCE_ALPHA;
    switch (name) {
    case GL_TEXTURE_WIDTH:
        values[0] = l.width;
        break;
    case GL_TEXTURE_HEIGHT:
        values[0] = l.height;
        break;
    case GL_TEXTURE_COMPONENTS:
        // OpenGL's initial value for a level without an image is 1.
        values[0] = l.width > 0 ? l.internal : 1;
        break;
    case GL_TEXTURE_BORDER:
        values[0] = 0;
        break;
    case GL_TEXTURE_RED_SIZE:
    case GL_TEXTURE_GREEN_SIZE:
    case GL_TEXTURE_BLUE_SIZE:
        // Texels are uploaded as unsigned bytes, so a component that is present has 8 bits
        // whatever size the program asked for: GL_RGB5 reports 8 for red, green and blue.
        values[0] = hasColour ? 8 : 0;
        break;
    case GL_TEXTURE_ALPHA_SIZE:
        values[0] = hasAlpha ? 8 : 0;
        break;
    case GL_TEXTURE_LUMINANCE_SIZE:
        values[0] = hasLuminance ? 8 : 0;
        break;
    case GL_TEXTURE_INTENSITY_SIZE:
        values[0] = 0;
        break;
    default:
        setError(GL_INVALID_ENUM);
    }
}

void glGetTexLevelParameterfv(GLenum target, GLint level, GLenum name, GLfloat* values) {
    GLint v = 0;
    glGetTexLevelParameteriv(target, level, name, &v);
    values[0] = (GLfloat)v;
}

void glGetTexEnvfv(GLenum target, GLenum name, GLfloat* values) {
    if (gl.inBegin) {
        setError(GL_INVALID_OPERATION);
        return;
    }
    if (target != GL_TEXTURE_ENV) {
        setError(GL_INVALID_ENUM);
    } else if (name == GL_TEXTURE_ENV_MODE) {
        values[0] = (GLfloat)gl.texEnvMode;
    } else if (name == GL_TEXTURE_ENV_COLOR) {
        memcpy(values, gl.texEnvColour, sizeof gl.texEnvColour);
    } else {
        setError(GL_INVALID_ENUM);
    }
}

void glGetTexEnviv(GLenum target, GLenum name, GLint* values) {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glGetTexEnvfv(target, name, v);
    if (name == GL_TEXTURE_ENV_COLOR) {
        for (int i = 0; i < 4; i++) {
            // Colours map so that 1.0 becomes the largest integer, 2147483647; the mode below is
            // an enum and is not scaled.
            values[i] = (GLint)(v[i] * 2147483647.0);
        }
    } else if (name == GL_TEXTURE_ENV_MODE) {
        values[0] = (GLint)v[0];
    }
}

void glTexEnviv(GLenum target, GLenum name, const GLint* values) {
    float f[4] = {(float)values[0], 0.0f, 0.0f, 0.0f};
    if (name == GL_TEXTURE_ENV_COLOR) {
        for (int i = 0; i < 4; i++) {
            // OpenGL's mapping of signed integers to colours: 2147483647 gives 4294967295 /
            // 4294967295 = 1.0, and the most negative integer gives -1.0. Computed in double, as a
            // float cannot hold these integers exactly.
            f[i] = (float)((2.0 * values[i] + 1.0) / 4294967295.0);
        }
    }
    texEnvCall(target, name, f);
}

} // extern "C"
