// A display list outlives its context: compiled under one GLES 2 context, drawn, the context
// destroyed and another made (as a page's WebGL context is lost and restored), the same list
// draws the same picture under the new one. Given back after a loss (zyrWebGlContextRestored),
// the state set outside any list is the one set before; a new context (zyrWebGlContextReady)
// starts from OpenGL's defaults.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

#include "gl11/gl11.h"

namespace {

// Side of the square pbuffer, used alike for the surface, the viewport and the readback. One frame
// is 32 * 32 * 4 = 4096 bytes, and a buffer given to drawList must hold that many.
const int kSize = 32;

struct Egl {
    EGLDisplay display;
    EGLConfig config;
    EGLSurface surface;
};

bool openEgl(Egl* egl) {
    auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
    if (getPlatformDisplay == nullptr) {
        return false;
    }
    egl->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    const EGLint attributes[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_RED_SIZE, 8, EGL_DEPTH_SIZE, 24,
        EGL_NONE};
    EGLint found = 0;
    if (egl->display == EGL_NO_DISPLAY || !eglInitialize(egl->display, nullptr, nullptr) ||
        !eglChooseConfig(egl->display, attributes, &egl->config, 1, &found) || found != 1 ||
        !eglBindAPI(EGL_OPENGL_ES_API)) {
        return false;
    }
    const EGLint size[] = {EGL_WIDTH, kSize, EGL_HEIGHT, kSize, EGL_NONE};
    egl->surface = eglCreatePbufferSurface(egl->display, egl->config, size);
    return egl->surface != EGL_NO_SURFACE;
}

// Makes the context current on the shared pbuffer and only then calls ready, so that ready runs
// with the new context in place. The context shares no objects with an earlier one, so GL objects
// made under the first are out of reach of the second. Either failure gives EGL_NO_CONTEXT.
EGLContext newContext(const Egl& egl, void (*ready)(void) = zyrWebGlContextReady) {
    const EGLint es2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, es2);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(egl.display, egl.surface, egl.surface, context)) {
        return EGL_NO_CONTEXT;
    }
    ready();
    return context;
}

// Clears before calling the list because both contexts draw into the same pbuffer: without it, the
// first picture could show through and hide that the list drew nothing the second time.
void drawList(GLuint list, unsigned char* pixels) {
    glViewport(0, 0, kSize, kSize);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(list);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// Counts the pixels that differ between two frames.
int differingPixels(const unsigned char* a, const unsigned char* b) {
    int differing = 0;
    for (int i = 0; i < kSize * kSize * 4; i += 4) {
        // Compares the four channels at once, so a pixel that differs in red and in green counts
        // once.
        differing += memcmp(a + i, b + i, 4) != 0 ? 1 : 0;
    }
    return differing;
}

// Lights, a material and a turned view set outside any list, then a list of plain geometry
// drawn under a context made again by ready: the same picture only when ready keeps the state.
int keptState(const Egl& egl, void (*ready)(void), const char* name, bool same) {
    EGLContext first = newContext(egl);
    if (first == EGL_NO_CONTEXT) {
        fprintf(stderr, "no GLES 2 context\n");
        return 1;
    }
    // These calls come before glNewList, so they change the current state and are not recorded.
    // The list holds just a normal and three vertices, and the second picture depends on what
    // ready does with the rest.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat position[4] = {0.5f, 1.0f, 1.0f, 0.0f};
    // OpenGL transforms a light's position by the modelview matrix of the moment. It is set before
    // glRotatef, so the later turn moves the triangle and not the light.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    const GLfloat teal[4] = {0.1f, 0.7f, 0.6f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, teal);
    glShadeModel(GL_FLAT);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex2f(-0.7f, -0.6f);
    glVertex2f(0.7f, -0.6f);
    glVertex2f(0.0f, 0.7f);
    glEnd();
    glEndList();
    static unsigned char before[kSize * kSize * 4], after[kSize * kSize * 4];
    drawList(list, before);
    // EGL puts off destroying a context while it is current, so it is released first. Otherwise
    // the first context would still be alive when the second is made.
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl.display, first);
    EGLContext second = newContext(egl, ready);
    if (second == EGL_NO_CONTEXT) {
        fprintf(stderr, "no second GLES 2 context\n");
        return 1;
    }
    drawList(list, after);
    int differing = differingPixels(before, after);
    // With same true, 0 differing pixels pass and 5 fail. With same false, 0 differing pixels
    // fail, since defaults should have changed the picture.
    int failed = (differing == 0) != same || glGetError() != GL_NO_ERROR ? 1 : 0;
    printf("state set outside the list, context made again by %s: %d pixels differ%s\n", name, differing,
           failed ? " (wrong)" : "");
    glDeleteLists(list, 1);
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl.display, second);
    zyrGl11Forget();
    return failed;
}

} // namespace

int main() {
    Egl egl;
    if (!openEgl(&egl)) {
        fprintf(stderr, "no EGL pbuffer of Mesa's surfaceless platform\n");
        return 1;
    }
    zyrGl11Forget();
    EGLContext first = newContext(egl);
    if (first == EGL_NO_CONTEXT) {
        fprintf(stderr, "no GLES 2 context\n");
        return 1;
    }
    GLuint list = glGenLists(1);
    // Unlike in keptState, lighting, material and shading are recorded inside the list. Calling it
    // sets them again, so it needs none of the first context's state.
    glNewList(list, GL_COMPILE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat gold[4] = {0.9f, 0.7f, 0.1f, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, gold);
    glShadeModel(GL_FLAT);
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0.3f, 0.2f, 1.0f);
    glVertex2f(-0.8f, -0.8f);
    glVertex2f(0.8f, -0.7f);
    glNormal3f(-0.3f, 0.4f, 1.0f);
    glVertex2f(0.6f, 0.8f);
    glVertex2f(-0.7f, 0.6f);
    glEnd();
    glEndList();
    static unsigned char before[kSize * kSize * 4], after[kSize * kSize * 4];
    drawList(list, before);
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl.display, first);

    EGLContext second = newContext(egl);
    if (second == EGL_NO_CONTEXT) {
        fprintf(stderr, "no second GLES 2 context\n");
        return 1;
    }
    int failed = 0;
    // A missing list is noted but does not end the test, so the pixel counts below are still
    // printed.
    if (!glIsList(list)) {
        fprintf(stderr, "the list is gone with its context\n");
        failed = 1;
    }
    drawList(list, after);
    int drawn = 0;
    for (int i = 0; i < kSize * kSize * 4; i += 4) {
        // The clear leaves red and green at 0 and the gold material has both, so either one marks
        // a drawn pixel. Without this count, two empty frames would compare as equal and pass.
        drawn += before[i] != 0 || before[i + 1] != 0 ? 1 : 0;
    }
    int differing = differingPixels(before, after);
    if (drawn == 0 || differing != 0 || glGetError() != GL_NO_ERROR) {
        failed = 1;
    }
    printf("the list drew %d pixels under the first context; under the second %d of them differ\n", drawn, differing);
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl.display, second);
    zyrGl11Forget();
    // Pairs each function with the outcome it must give, so the test also fails if a context meant
    // to start from defaults keeps the old state.
    const struct {
        void (*ready)(void);
        const char* name;
        bool same;
    } readies[] = {{zyrWebGlContextRestored, "zyrWebGlContextRestored", true},
                   {zyrWebGlContextReady, "zyrWebGlContextReady", false}};
    for (const auto& r : readies) {
        // Both rows run even if the first fails, and the result stays 0 or 1 for the exit status.
        failed |= keptState(egl, r.ready, r.name, r.same);
    }
    eglDestroySurface(egl.display, egl.surface);
    eglTerminate(egl.display);
    zyrGl11Forget();
    return failed;
}
