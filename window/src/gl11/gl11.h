// zyr's OpenGL 1.1 subset (the library zyr_gl11): what its user, the browser's zyr or a native
// test over GLES 2, tells it. The OpenGL calls themselves are <GL/gl.h>'s.
#ifndef ZYR_GL11_H
#define ZYR_GL11_H

// A new WebGL (or GLES 2) context is current: the subset starts over with OpenGL's defaults on
// it; the display lists keep what they recorded and make their buffers again, texture names go.
void zyrWebGlContextReady(void);

// The context was lost and is given back, empty: the subset keeps its own state (matrices,
// lights, materials, what it enables) as it was, the lists what they recorded, and makes its
// programs and buffers again; texture names go. What WebGL itself holds (depth test, viewport,
// clear colour) its caller sets again.
void zyrWebGlContextRestored(void);

// Forgets everything, display lists too, as a program's start does.
void zyrGl11Forget(void);

#endif
