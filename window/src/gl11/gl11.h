// The OpenGL 1.1 subset of zyr's browser platform (gl11.cpp): what the platform tells it.
#ifndef ZYR_WEB_GL_H
#define ZYR_WEB_GL_H

// A new WebGL context is current: the subset starts over with OpenGL's defaults on it.
void zyrWebGlContextReady(void);

// Forgets everything, display lists and textures too, as a program's start does.
void zyrGl11Forget(void);

#endif
