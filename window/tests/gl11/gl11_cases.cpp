// The cases of zyr's OpenGL 1.1 differential test (gl11_diff.h).
#include <GL/gl.h>

#include "gl11_diff.h"

namespace {

void smoothTriangle() {
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.8f, -0.8f, 0.0f);
    glVertex3f(0.8f, -0.6f, 0.0f);
    glVertex3f(0.0f, 0.9f, 0.0f);
    glEnd();
}

const DiffCase cases[] = {
    {"white_triangle", 64, 64, smoothTriangle, 0, 0, "one triangle: the same rasteriser", 0},
};

} // namespace

int main(int argc, char** argv) { return diffMain(argc, argv, cases, (int)(sizeof cases / sizeof cases[0])); }
